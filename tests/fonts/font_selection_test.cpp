// The fonts kept for Qt's font database, on a fixture of fontconfig's own:
// four DejaVu files of the game's own font package, two generic families.

#include "platform/fonts/font_selection.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kubrano {
namespace {

// Checks the choice of font families against fontconfig in two ways. The fixture writes a small
// configuration of four known files, so its tests can state exact families, files and rendering
// settings. The tests on the installed fonts have no fixed answer: they compare FamiliesDrawnWith
// with RankingEveryFont, a slower reckoning of the same selection, and compare the fonts loaded
// with and without the skipped folders. One test makes a configuration current for the whole
// process and then queries fontconfig through null, which means the current configuration.
constexpr const char* Folder = "/usr/share/fonts/truetype/dejavu";

// Antialiasing off and full hinting: rendering settings the kept fonts must still get.
std::string FixtureConfig(const std::string& cache) {
    // The cache goes into the test's own temporary directory, so scanning the folder does not
    // depend on caches elsewhere.
    std::string text = "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" + std::string(Folder) +
                       "</dir>\n  <cachedir>" + cache + "</cachedir>\n  <selectfont>\n";
    for (const char* file :
         {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSansMono.ttf"})
        text += "    <acceptfont><glob>" + std::string(Folder) + "/" + file + "</glob></acceptfont>\n";
    // An acceptfont match wins over a rejectfont one, so the four files above survive this glob
    // while the folder's other fonts drop out.
    text += "    <rejectfont><glob>*</glob></rejectfont>\n  </selectfont>\n";
    // Each alias puts a real family ahead of its generic name. A request for Verdana with
    // sans-serif as generic thus arrives at DejaVu Sans, though Verdana is not installed.
    for (const auto& [generic, family] :
         {std::pair{"sans-serif", "DejaVu Sans"}, {"monospace", "DejaVu Sans Mono"}})
        text += std::string("  <alias><family>") + generic + "</family><prefer><family>" + family +
                "</family></prefer></alias>\n";
    // Edits with target font apply to the font already chosen, so they show up in a match result
    // without influencing which font wins.
    text +=
        "  <match target=\"font\"><edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit>\n"
        "    <edit name=\"hintstyle\" "
        "mode=\"assign\"><const>hintfull</const></edit></match>\n</fontconfig>\n";
    return text;
}

// Gives each test a directory and a configuration of its own. The configuration is handed over
// explicitly and is not made current here.
class FontSelection : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests may rely on a
        // loaded configuration.
        ASSERT_TRUE(dir_.isValid());
        file_ = dir_.path().toStdString() + "/fonts.conf";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // fontconfig parses it.
        std::ofstream(file_) << FixtureConfig(dir_.path().toStdString() + "/cache");
        config_.reset(FcConfigCreate());
        ASSERT_TRUE(
            FcConfigParseAndLoad(config_.get(), reinterpret_cast<const FcChar8*>(file_.c_str()), FcTrue));
        // Must follow the parsing, which supplies the folders and the accept and reject rules this
        // scan works with.
        ASSERT_TRUE(FcConfigBuildFonts(config_.get()));
    }
    std::vector<std::string> Kept(const std::vector<FontRequest>& requests, const std::u32string& text) {
        return FamiliesDrawnWith(config_.get(), requests, text);
    }

    QTemporaryDir dir_;
    std::string file_;
    // Declared last and so destroyed first, while the directory still exists. It starts null
    // because SetUp can fail before filling it, and a null pointer never reaches the deleter.
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config_{nullptr, &FcConfigDestroy};
};

TEST_F(FontSelection, KeepsTheFamiliesQtWouldDrawWithAndTheFallbackForAMissingCharacter) {
    const struct {
        std::vector<FontRequest> requests;
        std::u32string text;
        std::vector<std::string> kept;
    } cases[] = {
        // Not installed: the generic family's first, as Qt's fallbacks go.
        {{{{"Verdana"}, "sans-serif"}}, U"Score 000000", {"DejaVu Sans"}},
        // Installed: itself; a later family of the font only where installed.
        {{{{"DejaVu Serif", "Verdana", "DejaVu Sans"}, ""}},
         U"Weiterspielen?",
         {"DejaVu Serif", "DejaVu Sans"}},
        // The chess king is not in DejaVu Serif: the first family ranked that has it.
        {{{{"DejaVu Serif"}, "monospace"}}, U"Zug \u2654", {"DejaVu Serif", "DejaVu Sans Mono"}},
        // Several requests, the same one twice.
        {{{{"Verdana"}, "sans-serif"}, {{"Verdana"}, "sans-serif"}, {{"Sans Serif"}, "monospace"}},
         U"Strg+H",
         {"DejaVu Sans", "DejaVu Sans Mono"}},
    };
    // The kept families are compared in order, not as a set. The message names the first family of
    // the first request, so each case needs at least one of both.
    for (const auto& c : cases)
        EXPECT_EQ(Kept(c.requests, c.text), c.kept) << c.requests.front().families.front();
}

// The selection as it reads, by ranking every font the way Qt's fallbacks
// do: what the program's shortcut (the best font alone, a full ranking only
// where that cannot tell) must come to on every font set.
std::vector<std::string> RankingEveryFont(FcConfig* config, const std::vector<FontRequest>& requests,
                                          const std::u32string& text) {
    // A font may carry several family names; the first one stands for it. A font with none is
    // grouped under the empty name.
    const auto familyOf = [](FcPattern* font) {
        FcChar8* family = nullptr;
        return FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch
                   ? std::string(reinterpret_cast<const char*>(family))
                   : std::string();
    };
    // Ignores case and spaces when comparing names: "DejaVu Sans" and "dejavusans" both become
    // "dejavusans". The unsigned char keeps tolower defined for bytes above 127.
    const auto folded = [](const std::string& name) {
        std::string f;
        for (const unsigned char c : name)
            if (c != ' ') f += static_cast<char>(std::tolower(c));
        return f;
    };
    std::vector<std::string> kept;
    const auto keep = [&](const std::string& family) {
        if (std::find(kept.begin(), kept.end(), family) == kept.end()) kept.push_back(family);
    };
    for (const FontRequest& request : requests) {
        FcPattern* pattern = FcPatternCreate();
        // Only the first family steers the ranking, so a request must name at least one. The
        // others matter further down, where installed families are picked by name.
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.families[0].c_str()));
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        // An empty pattern run through the defaults yields the default language. It is added
        // before the configuration's rules run, so that rules testing the language see it.
        FcPattern* defaults = FcPatternCreate();
        FcDefaultSubstitute(defaults);
        FcChar8* language = nullptr;
        if (FcPatternGetString(defaults, FC_LANG, 0, &language) == FcResultMatch)
            FcPatternAddString(pattern, FC_LANG, language);
        // Appended after the named family and bound weakly, so a match on the generic name counts
        // for less than one on the requested family.
        if (!request.generic.empty()) {
            FcValue generic{};
            generic.type = FcTypeString;
            generic.u.s = reinterpret_cast<const FcChar8*>(request.generic.c_str());
            FcPatternAddWeak(pattern, FC_FAMILY, generic, FcTrue);
        }
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcPatternDestroy(defaults);
        FcResult result = FcResultMatch;
        // Without trimming, fonts that add no new characters stay in the list, so every face of a
        // family can be examined below. The set is the caller's to destroy.
        FcFontSet* ranked = FcFontSort(config, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy(pattern);
        // Families stand in the order of their best-ranked face, while faces collects all faces of
        // each. The pointers belong to the ranked set and are good only until it is destroyed.
        std::vector<std::string> order;
        std::map<std::string, std::vector<FcPattern*>> faces;
        for (int i = 0; ranked && i < ranked->nfont; ++i) {
            const std::string family = familyOf(ranked->fonts[i]);
            if (faces.find(family) == faces.end()) order.push_back(family);
            faces[family].push_back(ranked->fonts[i]);
        }
        const auto any = [&](const std::string& family, const auto& test) {
            return std::any_of(faces[family].begin(), faces[family].end(), test);
        };
        const auto latin = [](FcPattern* face) {
            FcLangSet* languages = nullptr;
            return FcPatternGetLangSet(face, FC_LANG, 0, &languages) == FcResultMatch &&
                   FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("en")) != FcLangDifferentLang;
        };
        // The outer loop runs over the ranking, so requested families that are installed enter in
        // ranked order, not in the order requested.
        std::vector<std::string> drawing;
        for (const std::string& family : order)
            for (const std::string& name : request.families)
                if (folded(name) == folded(family) &&
                    std::find(drawing.begin(), drawing.end(), family) == drawing.end())
                    drawing.push_back(family);
        for (const std::string& family : order)
            if (any(family, latin)) {
                // This family may already be in the list by name; the repetition is harmless
                // because keep drops duplicates.
                drawing.push_back(family);
                break;
            }
        for (const std::string& family : drawing) keep(family);
        for (const char32_t c : text) {
            const auto has = [c](FcPattern* face) {
                FcCharSet* characters = nullptr;
                return FcPatternGetCharSet(face, FC_CHARSET, 0, &characters) == FcResultMatch &&
                       FcCharSetHasChar(characters, c);
            };
            // A character needs no fallback only if every face of every drawing family has it; one
            // bold face without it is enough to go on. With no drawing family at all the test is
            // true, and no fallback is sought.
            if (std::all_of(drawing.begin(), drawing.end(), [&](const std::string& family) {
                    return std::all_of(faces[family].begin(), faces[family].end(), has);
                }))
                continue;
            for (const std::string& family : order)
                if (any(family, has)) {
                    // The first family with the character in any face may be one already kept, in
                    // which case nothing is added.
                    keep(family);
                    break;
                }
        }
        if (ranked) FcFontSetDestroy(ranked);
    }
    // Sorting discards the ranking, so callers must sort the list they compare with this one.
    std::sort(kept.begin(), kept.end());
    return kept;
}

// The system's and the user's configuration with every font it names; null where it cannot be read.
FontConfig SystemFonts() {
    FontConfig config(FcConfigCreate(), &FcConfigDestroy);
    // A null file name loads fontconfig's default configuration. The fonts can be built only once
    // that has succeeded, hence the order of the conditions.
    if (!config || !FcConfigParseAndLoad(config.get(), nullptr, FcTrue) || !FcConfigBuildFonts(config.get()))
        return {nullptr, &FcConfigDestroy};
    return config;
}

// The font files of `set`, sorted.
std::vector<std::string> FilesOf(const FcFontSet* set) {
    std::vector<std::string> files;
    // A null set gives an empty list, and a font without a file name is left out.
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files.push_back(reinterpret_cast<const char*>(file));
    }
    std::sort(files.begin(), files.end());
    return files;
}

// On the fonts installed here (a desktop's, where the tests' dependencies are
// installed), asked as the program and others would ask.
TEST(FontSelectionOnThisMachine, TheBestFontAloneKeepsWhatRankingEveryFontWould) {
    const FontConfig config = SystemFonts();
    ASSERT_TRUE(config);
    const std::vector<FontRequest> requests[] = {
        {{{"Verdana", "DejaVu Sans"}, "sans-serif"}, {{"Sans"}, ""}},
        {{{"Cantarell"}, ""}, {{"Noto Sans CJK JP"}, "sans-serif"}},
        {{{"Monospace"}, "monospace"}, {{"Nimbus Roman"}, "serif"}},
        {{{"DejaVu Serif", "Noto Sans"}, ""}, {{"No Such Family"}, ""}},
    };
    const std::u32string texts[] = {
        U"Score Lines 0123456789 Weiterspielen? Strg+H F12 OK",
        U"\u00e4\u00f6\u00fc\u00df \u2654 \u6f22\u5b57 \u0416",  // German, a chess king, CJK, Cyrillic
    };
    // Four sets of requests with two texts each make eight comparisons.
    for (const auto& asked : requests) {
        for (const std::u32string& text : texts) {
            std::vector<std::string> kept = FamiliesDrawnWith(config.get(), asked, text);
            std::sort(kept.begin(), kept.end());
            EXPECT_EQ(kept, RankingEveryFont(config.get(), asked, text)) << asked.front().families.front();
        }
    }
}

// Skipping the folders without a kept face changes nothing but the reading.
TEST(FontSelectionOnThisMachine, FoldersWithoutAKeptFaceAreSkippedAndTheSameFontsKept) {
    // Lists the files left when the rules are loaded on top of the system's configuration. The
    // checks are EXPECT because ASSERT cannot be used in a function returning a value.
    const auto made = [](const std::string& rules) {
        std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcConfigCreate(), &FcConfigDestroy);
        EXPECT_TRUE(FcConfigParseAndLoad(config.get(), nullptr, FcTrue));
        // The rules have to be in place before the fonts are built, since they decide which
        // folders and fonts are taken in.
        EXPECT_TRUE(FcConfigParseAndLoadFromMemory(config.get(),
                                                   reinterpret_cast<const FcChar8*>(rules.c_str()), FcTrue));
        EXPECT_TRUE(FcConfigBuildFonts(config.get()));
        // The font set belongs to the configuration, which ends with this call; FilesOf copies the
        // names out first.
        return FilesOf(FcConfigGetFonts(config.get(), FcSetSystem));
    };
    const FontConfig config = SystemFonts();
    ASSERT_TRUE(config);
    const std::vector<std::string> families = FamiliesDrawnWith(
        config.get(), {{{"Verdana", "DejaVu Sans"}, "sans-serif"}, {{"Sans"}, ""}}, U"Score");
    const std::vector<std::string> skipped = FoldersWithout(config.get(), families);
    EXPECT_FALSE(skipped.empty()) << "the desktop's fonts lie in several folders";
    const std::vector<std::string> kept = made(OnlyFamiliesConfig(families, skipped));
    // Two empty lists would also be equal, so the comparison below means something only if fonts
    // were kept.
    EXPECT_FALSE(kept.empty());
    EXPECT_EQ(kept, made(OnlyFamiliesConfig(families)));
}

TEST(FontConfigText, AcceptsOnlyTheFamiliesNamedWrittenSafely) {
    const std::string text = OnlyFamiliesConfig({"DejaVu Sans", "A&B <\"x\">"});
    EXPECT_NE(text.find("<string>DejaVu Sans</string>"), std::string::npos);
    EXPECT_NE(text.find("<string>A&amp;B &lt;&quot;x&quot;&gt;</string>"), std::string::npos);
    // An empty pattern matches every font, so whatever is not accepted by family is rejected.
    EXPECT_NE(text.find("<rejectfont><pattern/></rejectfont>"), std::string::npos);
    EXPECT_NE(
        OnlyFamiliesConfig({"DejaVu Sans"}, {"/fonts/a&b"}).find("<rejectfont><glob>/fonts/a&amp;b</glob>"),
        std::string::npos);
}

// The configuration made current: the kept fonts only, with the rendering
// settings of the files it was read from.
TEST_F(FontSelection, TheConfigurationMadeHoldsOnlyTheKeptFontsWithTheirRenderingSettings) {
    const char* before = std::getenv("FONTCONFIG_FILE");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards the pointer serves
    // only to tell an unset variable from an empty one.
    const std::string saved = before ? before : "";
    setenv("FONTCONFIG_FILE", file_.c_str(), 1);
    ASSERT_TRUE(MakeCurrent(OnlyFontsDrawnWith({{{"Verdana"}, "sans-serif"}}, U"Score")));
    before ? setenv("FONTCONFIG_FILE", saved.c_str(), 1) : unsetenv("FONTCONFIG_FILE");

    // A pattern without properties matches every font, so the listing shows all that the current
    // configuration holds.
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> all(FcPatternCreate(), &FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> family(
        FcObjectSetBuild(FC_FILE, nullptr), &FcObjectSetDestroy);
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> listed(
        FcFontList(nullptr, all.get(), family.get()), &FcFontSetDestroy);
    // Verdana leads through sans-serif to DejaVu Sans, whose regular and bold files both stay,
    // while Serif and Sans Mono are gone. The bold file sorts first because a hyphen comes before
    // a full stop.
    EXPECT_EQ(FilesOf(listed.get()), (std::vector<std::string>{std::string(Folder) + "/DejaVuSans-Bold.ttf",
                                               std::string(Folder) + "/DejaVuSans.ttf"}));

    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> asked(
        FcNameParse(reinterpret_cast<const FcChar8*>("Verdana:bold")), &FcPatternDestroy);
    FcConfigSubstitute(nullptr, asked.get(), FcMatchPattern);
    FcDefaultSubstitute(asked.get());
    FcResult result = FcResultMatch;
    // A match, unlike the listing above, returns the font with the configuration's font edits
    // applied, which is what the checks below need.
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> font(
        FcFontMatch(nullptr, asked.get(), &result), &FcPatternDestroy);
    ASSERT_TRUE(font);
    // Both variables start with values the checks would refuse, so a property that was never
    // filled in cannot pass.
    FcBool antialias = FcTrue;
    int hinting = -1;
    EXPECT_EQ(FcPatternGetBool(font.get(), FC_ANTIALIAS, 0, &antialias), FcResultMatch);
    EXPECT_FALSE(antialias);
    EXPECT_EQ(FcPatternGetInteger(font.get(), FC_HINT_STYLE, 0, &hinting), FcResultMatch);
    EXPECT_EQ(hinting, FC_HINT_FULL);
}

}  // namespace
}  // namespace kubrano
