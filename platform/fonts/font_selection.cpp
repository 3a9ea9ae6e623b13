#include "platform/fonts/font_selection.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

namespace kubrano {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

std::string Folded(const std::string& name) {
    std::string folded;
    for (const unsigned char c : name)
        if (c != ' ') folded += static_cast<char>(std::tolower(c));
    return folded;
}

std::string FamilyOf(FcPattern* font) {
    FcChar8* family = nullptr;
    return FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch
               ? std::string(reinterpret_cast<const char*>(family))
               : std::string();
}

// Every font of `config`, best first, for `request` as Qt's fallbacks ask:
// the family, upright, the locale's language, the style's generic family weakly.
FontSet Ranked(FcConfig* config, const FontRequest& request) {
    const Pattern pattern(FcPatternCreate());
    const std::string family = request.families.empty() ? std::string() : request.families.front();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    const Pattern defaults(FcPatternCreate());
    FcDefaultSubstitute(defaults.get());
    FcChar8* language = nullptr;
    if (FcPatternGetString(defaults.get(), FC_LANG, 0, &language) == FcResultMatch)
        FcPatternAddString(pattern.get(), FC_LANG, language);
    if (!request.generic.empty()) {
        FcValue generic{};
        generic.type = FcTypeString;
        generic.u.s = reinterpret_cast<const FcChar8*>(request.generic.c_str());
        FcPatternAddWeak(pattern.get(), FC_FAMILY, generic, FcTrue);
    }
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultMatch;
    return FontSet(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
}

// Qt counts a family as Latin when any of its faces speaks English.
bool HasLatin(FcPattern* font) {
    FcLangSet* languages = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &languages) == FcResultMatch &&
           FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("en")) != FcLangDifferentLang;
}

bool HasCharacter(FcPattern* font, char32_t c) {
    FcCharSet* characters = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch &&
           FcCharSetHasChar(characters, c);
}

void Keep(std::vector<std::string>& kept, const std::string& family) {
    if (!family.empty() && std::find(kept.begin(), kept.end(), family) == kept.end()) kept.push_back(family);
}

std::string Escaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace

std::vector<std::string> FamiliesDrawnWith(FcConfig* config, const std::vector<FontRequest>& requests,
                                           const std::u32string& text) {
    std::u32string characters = text;
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    std::vector<std::string> kept;
    std::vector<FontRequest> asked;
    for (const FontRequest& request : requests) {
        if (request.families.empty() || std::find(asked.begin(), asked.end(), request) != asked.end())
            continue;
        asked.push_back(request);
        const FontSet ranked = Ranked(config, request);
        if (!ranked) continue;
        // The ranked faces by family, in the order of each family's best face.
        std::vector<std::string> order;
        std::map<std::string, std::vector<FcPattern*>> faces;
        for (int i = 0; i < ranked->nfont; ++i) {
            const std::string family = FamilyOf(ranked->fonts[i]);
            if (family.empty()) continue;
            if (faces.find(family) == faces.end()) order.push_back(family);
            faces[family].push_back(ranked->fonts[i]);
        }
        std::vector<std::string> drawing;
        for (const std::string& family : order) {
            const std::string folded = Folded(family);
            if (std::any_of(request.families.begin(), request.families.end(),
                            [&](const std::string& asked) { return Folded(asked) == folded; }))
                drawing.push_back(family);
        }
        const auto latin = std::find_if(order.begin(), order.end(), [&](const std::string& family) {
            return std::any_of(faces[family].begin(), faces[family].end(), HasLatin);
        });
        if (latin != order.end()) drawing.push_back(*latin);
        for (const std::string& family : drawing) Keep(kept, family);
        // A character one of their faces lacks comes from the first family ranked that has it.
        std::u32string lacking;
        for (const char32_t c : characters) {
            const bool everyFaceHasIt =
                std::all_of(drawing.begin(), drawing.end(), [&](const std::string& family) {
                    return std::all_of(faces[family].begin(), faces[family].end(),
                                       [&](FcPattern* face) { return HasCharacter(face, c); });
                });
            if (!everyFaceHasIt) lacking += c;
        }
        for (const char32_t c : lacking) {
            for (const std::string& family : order) {
                if (std::any_of(faces[family].begin(), faces[family].end(),
                                [&](FcPattern* face) { return HasCharacter(face, c); })) {
                    Keep(kept, family);
                    break;
                }
            }
        }
    }
    return kept;
}

std::string OnlyFamiliesConfig(const std::vector<std::string>& families) {
    std::string text = "<?xml version=\"1.0\"?>\n<fontconfig>\n  <selectfont>\n";
    for (const std::string& family : families) {
        text += "    <acceptfont><pattern><patelt name=\"family\"><string>" + Escaped(family) +
                "</string></patelt></pattern></acceptfont>\n";
    }
    text += "    <rejectfont><pattern/></rejectfont>\n  </selectfont>\n</fontconfig>\n";
    return text;
}

bool UseOnlyFontsDrawnWith(const std::vector<FontRequest>& requests, const std::u32string& text) {
    const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcConfigCreate(), &FcConfigDestroy);
    // The default file as the library would read it, then every font it names.
    if (!config || !FcConfigParseAndLoad(config.get(), nullptr, FcTrue) || !FcConfigBuildFonts(config.get()))
        return false;
    const std::vector<std::string> families = FamiliesDrawnWith(config.get(), requests, text);
    if (families.empty()) return false;
    // Read after everything, the selection applies to every folder's fonts;
    // building them again keeps only the accepted ones.
    const std::string only = OnlyFamiliesConfig(families);
    if (!FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(only.c_str()),
                                        FcTrue) ||
        !FcConfigBuildFonts(config.get()))
        return false;
    return FcConfigSetCurrent(config.get()) == FcTrue;
}

}  // namespace kubrano
