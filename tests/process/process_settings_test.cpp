#include "platform/process/process_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace kubrano {
namespace {

// The variables the table may set, and the player's own that it reads,
// cleared around each test and put back after.
class ProcessSettingsOn : public ::testing::Test {
protected:
    void SetUp() override {
        for (const ProcessSetting& row : ProcessSettings()) {
            if (row.kind != SettingKind::Environment) continue;
            if (const char* value = std::getenv(row.name)) saved_[row.name] = value;
        }
        for (const char* name : PlayersOwn) {
            if (const char* value = std::getenv(name)) saved_[name] = value;
            unsetenv(name);
        }
        SetAll(std::nullopt);
    }
    void TearDown() override {
        SetAll(std::nullopt);
        for (const char* name : PlayersOwn) unsetenv(name);
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }

    static constexpr const char* PlayersOwn[] = {"QT_QPA_PLATFORMTHEME", "FONTCONFIG_FILE"};

    // Every variable of the table to `value`, or unset.
    static void SetAll(const std::optional<std::string>& value) {
        for (const ProcessSetting& row : ProcessSettings()) {
            if (row.kind != SettingKind::Environment) continue;
            if (value) {
                setenv(row.name, value->c_str(), 1);
            } else {
                unsetenv(row.name);
            }
        }
    }

    static std::optional<std::string> Get(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

private:
    std::map<std::string, std::string> saved_;
};

TEST_F(ProcessSettingsOn, QtsVariablesFollowTheDisplayRoute) {
    const struct {
        FrameRoute route;
        std::optional<std::string> platform;
        std::optional<std::string> noFrames;
    } cases[] = {
        {FrameRoute::AsQtChooses, std::nullopt, std::nullopt},
        {FrameRoute::CompositorFrames, std::nullopt, "1"},
        {FrameRoute::X11Frames, "xcb", std::nullopt},
    };
    for (const auto& c : cases) {
        SetAll(std::nullopt);
        ApplyProcessSettings(c.route);
        EXPECT_EQ(Get("QT_QPA_PLATFORM"), c.platform) << static_cast<int>(c.route);
        EXPECT_EQ(Get("QT_WAYLAND_DISABLE_WINDOWDECORATION"), c.noFrames) << static_cast<int>(c.route);
        EXPECT_EQ(Get("QT_XCB_NO_MITSHM"), "1");
        EXPECT_EQ(Get("PULSE_LATENCY_MSEC"), "40");
        EXPECT_EQ(Get("PULSE_PROP_media.role"), "game");
    }
}

// Whatever the player set stays, even empty; only an empty QT_QPA_PLATFORM,
// which names no platform to Qt either, takes the route's.
TEST_F(ProcessSettingsOn, ThePlayersOwnSettingWins) {
    SetAll("the player's");
    ApplyProcessSettings(FrameRoute::X11Frames);
    for (const ProcessSetting& row : ProcessSettings()) {
        if (row.kind == SettingKind::Environment) {
            EXPECT_EQ(Get(row.name), "the player's") << row.name;
        }
    }

    setenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "", 1);
    setenv("QT_QPA_PLATFORM", "", 1);
    ApplyProcessSettings(FrameRoute::CompositorFrames);
    EXPECT_EQ(Get("QT_WAYLAND_DISABLE_WINDOWDECORATION"), "");
    ApplyProcessSettings(FrameRoute::X11Frames);
    EXPECT_EQ(Get("QT_QPA_PLATFORM"), "xcb");
}

// PipeWire's client gets the icon, id and role that PulseAudio's gets, the player's included.
TEST_F(ProcessSettingsOn, PipeWireGetsTheSameStreamIdentity) {
    setenv("PULSE_PROP_media.role", "music \"loud\"", 1);
    ApplyProcessSettings();
    EXPECT_EQ(Get("PIPEWIRE_PROPS"),
              "{ application.icon-name = \"io.github.kubrano.Kubrano\" application.id = "
              "\"io.github.kubrano.Kubrano\" media.role = \"music \\\"loud\\\"\" }");
}

// Qt's GTK theme is left out, and GTK's look stood in for, only where its
// look is light and the player named no theme of Qt's.
TEST_F(ProcessSettingsOn, GtksLookStandsInForQtsGtkThemeUnlessDarkOrAThemeIsNamed) {
    GtkLook light;
    light.fontName = "Cantarell 11";
    GtkLook dark = light;
    dark.dark = true;
    EXPECT_FALSE(ApplyProcessSettings(FrameRoute::AsQtChooses, std::nullopt));
    EXPECT_FALSE(ApplyProcessSettings(FrameRoute::AsQtChooses, dark));
    const auto stoodIn = ApplyProcessSettings(FrameRoute::X11Frames, light);
    ASSERT_TRUE(stoodIn);
    EXPECT_EQ(stoodIn->fontName, "Cantarell 11");
    for (const char* named : {"gtk3", "", "qt6ct"}) {
        setenv("QT_QPA_PLATFORMTHEME", named, 1);
        EXPECT_FALSE(ApplyProcessSettings(FrameRoute::AsQtChooses, light)) << named;
    }
}

// A fontconfig file of the player's is used as it is, even an empty name;
// without one, the fonts chosen on their own thread are the ones made current.
TEST_F(ProcessSettingsOn, ThePlayersFontconfigFileIsLeftAsItIs) {
    FcConfig* const before = FcConfigGetCurrent();
    for (const char* file : {"/etc/fonts/fonts.conf", ""}) {
        setenv("FONTCONFIG_FILE", file, 1);
        FontSettings fonts({{{"Verdana"}, "sans-serif"}}, U"Score");
        EXPECT_FALSE(fonts.Apply()) << file;
        EXPECT_EQ(FcConfigGetCurrent(), before);
    }
    unsetenv("FONTCONFIG_FILE");
    FontSettings fonts({{{"Verdana"}, "sans-serif"}}, U"Score");
    EXPECT_TRUE(fonts.Apply());
    EXPECT_FALSE(fonts.Apply()) << "made once";
    EXPECT_NE(FcConfigGetCurrent(), before);
    { FontSettings unused({{{"Verdana"}, "sans-serif"}}, U"Score"); }  // waits for its thread
}

// A maintainer reads in the table why each setting is there and what needs it.
TEST(ProcessSettings, EveryRowSaysWhyAndWhatNeedsIt) {
    for (const ProcessSetting& row : ProcessSettings()) {
        EXPECT_GT(std::string(row.why).size(), 10u) << row.name;
        EXPECT_FALSE(std::string(row.neededBy).empty()) << row.name;
    }
}

// A player looks up in the manual page and the README what the game sets in
// the environment; a new row of the table is named there too.
TEST(ProcessSettings, TheManualPageAndTheReadmeNameEveryVariable) {
    for (const char* file : {"dist/kubrano.6", "README.md"}) {
        std::ifstream in(std::string(KUBRANO_SOURCE_DIR) + "/" + file);
        ASSERT_TRUE(in) << file;
        std::ostringstream text;
        text << in.rdbuf();
        for (const ProcessSetting& row : ProcessSettings()) {
            if (row.kind == SettingKind::Environment) {
                EXPECT_NE(text.str().find(row.name), std::string::npos) << row.name << " is not in " << file;
            }
        }
    }
}

}  // namespace
}  // namespace kubrano
