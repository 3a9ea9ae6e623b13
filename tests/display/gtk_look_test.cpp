// GTK's look as the program reads it in place of Qt's GTK theme: the desktop's
// XSETTINGS, GTK's settings files, and which desktops Qt gives that theme.

#include "platform/display/gtk_look.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "platform/display/xsettings.h"
#include "tests/environment_table.h"

namespace kubrano {
namespace {

// An _XSETTINGS_SETTINGS property in either byte order.
class Property {
public:
    // The byte order is fixed from the start, since each number is encoded as it is appended.
    // Text, Integer and Colour add one setting each, count it and return the object so that calls
    // chain; Bytes puts the header before them.
    explicit Property(bool bigEndian) : bigEndian_(bigEndian) {}
    Property& Text(const std::string& name, const std::string& value) {
        Head(1, name);
        Number(static_cast<std::uint32_t>(value.size()), 4);
        Padded(value);
        ++count_;
        return *this;
    }
    // The value follows the head directly, with no length before it. A negative one would be
    // written in two's complement.
    Property& Integer(const std::string& name, std::int32_t value) {
        Head(0, name);
        Number(static_cast<std::uint32_t>(value), 4);
        ++count_;
        return *this;
    }
    // A colour's value is four 16-bit channels, 8 bytes with no length. Their content does not
    // matter here, but a reader has to step over exactly that many to find the next setting.
    Property& Colour(const std::string& name) {
        Head(2, name);
        body_.append(8, '\x7f');
        ++count_;
        return *this;
    }
    // The header is made last, when the count is known, by a second Property so that its numbers
    // get the same byte order. It takes 12 bytes: the order mark, three unused bytes, the serial
    // and the count. The count therefore starts at offset 8 and the first setting's type is at
    // offset 12, which the test of malformed properties relies on.
    std::string Bytes() const {
        Property head(bigEndian_);
        head.body_ += static_cast<char>(bigEndian_ ? 1 : 0);
        head.body_.append(3, '\0');
        head.Number(7, 4);  // serial
        head.Number(count_, 4);
        return head.body_ + body_;
    }

private:
    void Head(int type, const std::string& name) {
        body_ += static_cast<char>(type);
        body_ += '\0';
        // A name's length takes 2 bytes, a text value's takes 4. Both give the length without the
        // padding.
        Number(static_cast<std::uint32_t>(name.size()), 2);
        Padded(name);
        Number(1, 4);  // last change
    }
    // Fills up to a multiple of four: "Xft/DPI" has 7 characters and gets one zero byte,
    // "Gtk/FontName" has 12 and gets none. The outer remainder turns a padding of 4 into 0.
    void Padded(const std::string& text) {
        body_ += text;
        body_.append((4 - text.size() % 4) % 4, '\0');
    }
    void Number(std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            // For 98304, which is 0x00018000, big-endian shifts run 24, 16, 8, 0 and give 00 01 80
            // 00; little-endian ones run 0, 8, 16, 24 and give 00 80 01 00.
            const int shift = 8 * (bigEndian_ ? size - 1 - i : i);
            body_ += static_cast<char>((value >> shift) & 0xff);
        }
    }
    bool bigEndian_;
    std::string body_;
    std::uint32_t count_ = 0;
};

TEST(XSettings, ReadsStringsAndIntegersInEitherByteOrderAndSkipsColours) {
    for (const bool bigEndian : {false, true}) {
        // The colour stands between the others, so that skipping it by a wrong length would spoil
        // the settings after it.
        const XSettings settings = ParseXSettings(Property(bigEndian)
                                                      .Text("Gtk/FontName", "Cantarell 11")
                                                      .Colour("Gtk/ColorScheme")
                                                      .Integer("Xft/DPI", 98304)
                                                      .Text("Net/ThemeName", "Adwaita")
                                                      .Bytes());
        // Asserted and not just expected, because the next line dereferences the pointer.
        ASSERT_NE(XSettingText(settings, "Gtk/FontName"), nullptr) << bigEndian;
        EXPECT_EQ(*XSettingText(settings, "Gtk/FontName"), "Cantarell 11");
        EXPECT_EQ(*XSettingText(settings, "Net/ThemeName"), "Adwaita");
        EXPECT_EQ(std::get<std::int32_t>(settings.at("Xft/DPI")), 98304);
        EXPECT_EQ(settings.count("Gtk/ColorScheme"), 0u);
        EXPECT_EQ(XSettingText(settings, "Xft/DPI"), nullptr);  // not a string
    }
}

// A manager's property cut short, or lying about its lengths, gives what came before the fault.
TEST(XSettings, AMalformedPropertyGivesTheSettingsBeforeTheFault) {
    const std::string whole =
        Property(false).Text("Gtk/FontName", "Cantarell 11").Text("Net/ThemeName", "X").Bytes();
    // Each cut leaves out at least the last byte. The value "X" ends in three bytes of padding, so
    // a setting that lacks only padding must be dropped too.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const XSettings settings = ParseXSettings(whole.substr(0, cut));
        EXPECT_EQ(settings.count("Net/ThemeName"), 0u) << cut;
        // Whether the font is there depends on the cut, but where it is, it must be whole.
        if (const std::string* font = XSettingText(settings, "Gtk/FontName")) {
            EXPECT_EQ(*font, "Cantarell 11");
        }
    }
    std::string unknownType = Property(false).Text("Gtk/FontName", "Cantarell 11").Bytes();
    // This is the first setting's type, for which 0, 1 and 2 are known. The size of an unknown
    // type's value cannot be told, so reading has to stop there.
    unknownType[12] = 9;
    EXPECT_TRUE(ParseXSettings(unknownType).empty());
    std::string hugeCount = Property(false).Bytes();
    // The lowest byte of the little-endian count: the property now claims 255 settings and holds
    // none.
    hugeCount[8] = '\xff';
    EXPECT_TRUE(ParseXSettings(hugeCount).empty());
}

TEST(GtkTheme, IsQtsChoiceOnGtkDesktopsWhereInstalled) {
    // XDG_CURRENT_DESKTOP may be a list split at colons, where one GTK desktop is enough.
    // DESKTOP_SESSION, of which a path's last part counts, decides only where the first is unset:
    // KDE with a "gnome" session does not get the theme.
    const struct {
        EnvironmentTable environment;
        bool installed;
        bool chosen;
    } cases[] = {
        {{{"XDG_CURRENT_DESKTOP", "GNOME"}}, true, true},
        {{{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}}, true, true},
        {{{"XDG_CURRENT_DESKTOP", "X-Cinnamon"}}, true, true},
        {{{"XDG_CURRENT_DESKTOP", "XFCE"}}, true, true},
        {{{"XDG_CURRENT_DESKTOP", "GNOME"}}, false, false},
        {{{"XDG_CURRENT_DESKTOP", "KDE"}}, true, false},
        {{{"XDG_CURRENT_DESKTOP", "sway"}}, true, false},
        {{}, true, false},
        {{{"DESKTOP_SESSION", "/usr/share/xsessions/gnome"}}, true, true},
        {{{"XDG_CURRENT_DESKTOP", "KDE"}, {"DESKTOP_SESSION", "gnome"}}, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QtChoosesGtkTheme(LookupIn(c.environment), c.installed), c.chosen)
            << (c.environment.empty() ? std::string("no desktop") : c.environment.begin()->second);
    }
}

class GtkSettings : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const std::filesystem::path file = std::filesystem::path(dir_.path().toStdString()) / name;
        // The stream is a temporary that ends with this statement, so the text is written out and
        // the file closed before the path is returned.
        std::ofstream(file) << text;
        return file;
    }
    // Keeps a GTK_THEME set where the tests run from changing their results.
    inline static const EnvironmentLookup NoVariables = LookupIn({});

private:
    QTemporaryDir dir_;
};

// The desktop's XSETTINGS over the user's file over the system's over GTK's defaults.
TEST_F(GtkSettings, TheDesktopsSettingsWinOverTheFilesAndTheLaterFileOverTheEarlier) {
    const auto system =
        Write("system.ini", "[Settings]\ngtk-font-name = Noto Sans 9\ngtk-icon-theme-name=Papirus\n");
    // The font under [Other] must be ignored, as only the [Settings] group counts.
    const auto user = Write(
        "user.ini", "# mine\n[Other]\ngtk-font-name = Wrong 1\n[Settings]\ngtk-font-name=DejaVu Serif 11\n");
    EXPECT_EQ(ReadGtkLook({}, {}, NoVariables).fontName, "Sans 10");
    EXPECT_EQ(ReadGtkLook({}, {}, NoVariables).iconTheme, "Adwaita");
    // The user's file replaces the font but names no icon theme, so the system's Papirus stays.
    // The file that does not exist is passed over.
    const GtkLook files = ReadGtkLook({}, {system, user, "/nonexistent/settings.ini"}, NoVariables);
    EXPECT_EQ(files.fontName, "DejaVu Serif 11");
    EXPECT_EQ(files.iconTheme, "Papirus");
    const XSettings desktop{{"Gtk/FontName", std::string("Cantarell 11")},
                            {"Net/IconThemeName", std::string("Yaru")}};
    const GtkLook both = ReadGtkLook(desktop, {system, user}, NoVariables);
    EXPECT_EQ(both.fontName, "Cantarell 11");
    EXPECT_EQ(both.iconTheme, "Yaru");
}

// As Qt's GTK theme decides it: GTK_THEME alone, else the preference, else the theme's name.
TEST_F(GtkSettings, ADarkThemeIsToldAsQtsGtkThemeTellsIt) {
    const auto preferDark = Write("dark.ini", "[Settings]\ngtk-application-prefer-dark-theme=true\n");
    const auto darkName = Write("name.ini", "[Settings]\ngtk-theme-name=Arc-Dark\n");
    const auto lightName = Write("light.ini", "[Settings]\ngtk-theme-name=Adwaita\n");
    const auto gtkTheme = [](const char* value) { return LookupIn({{"GTK_THEME", value}}); };
    const XSettings darkDesktop{{"Net/ThemeName", std::string("Adwaita-dark")}};
    EXPECT_FALSE(ReadGtkLook({}, {}, NoVariables).dark);
    EXPECT_FALSE(ReadGtkLook({}, {lightName}, NoVariables).dark);
    EXPECT_TRUE(ReadGtkLook({}, {preferDark}, NoVariables).dark);
    EXPECT_TRUE(ReadGtkLook({}, {darkName}, NoVariables).dark);
    // The desktop's dark theme name wins over the light one in the file.
    EXPECT_TRUE(ReadGtkLook(darkDesktop, {lightName}, NoVariables).dark);
    EXPECT_TRUE(ReadGtkLook({}, {}, gtkTheme("Adwaita:dark")).dark);
    // A GTK_THEME without the dark variant overrules both a dark desktop theme and the preference
    // for dark.
    EXPECT_FALSE(ReadGtkLook(darkDesktop, {preferDark}, gtkTheme("Adwaita")).dark);
}

TEST(GtkSettingsFiles, AreReadInGtksOrderTheUsersLast) {
    // XDG_CONFIG_DIRS names the most important directory first, while in reading the later file
    // wins, so its entries are taken in reverse: /second before /first. The user's directory is
    // found under HOME, as XDG_CONFIG_HOME is not set.
    const auto lookup = LookupIn({{"XDG_CONFIG_DIRS", "/first:/second"}, {"HOME", "/home/player"}});
    const std::vector<std::filesystem::path> expected{
        "/usr/share/gtk-3.0/settings.ini", "/etc/gtk-3.0/settings.ini", "/second/gtk-3.0/settings.ini",
        "/first/gtk-3.0/settings.ini", "/home/player/.config/gtk-3.0/settings.ini"};
    EXPECT_EQ(GtkSettingsFiles(lookup), expected);
}

}  // namespace
}  // namespace kubrano
