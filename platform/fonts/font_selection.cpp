#include "platform/fonts/font_selection.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>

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

// The pattern Qt's fallbacks ask `config` with for `request`: the family,
// upright, the locale's language, the style's generic family weakly.
Pattern Asked(FcConfig* config, const FontRequest& request) {
    Pattern pattern(FcPatternCreate());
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
    return pattern;
}

using Faces = std::map<std::string, std::vector<FcPattern*>>;

// Every face `config` holds, by its family.
Faces FacesByFamily(FcConfig* config) {
    Faces faces;
    for (const FcSetName name : {FcSetSystem, FcSetApplication}) {
        const FcFontSet* set = FcConfigGetFonts(config, name);
        for (int i = 0; set && i < set->nfont; ++i)
            if (std::string family = FamilyOf(set->fonts[i]); !family.empty())
                faces[std::move(family)].push_back(set->fonts[i]);
    }
    return faces;
}

// The families of every font, best first, as Qt's fallbacks rank them.
std::vector<std::string> Ranked(FcConfig* config, FcPattern* asked) {
    FcResult result = FcResultMatch;
    const FontSet sorted(FcFontSort(config, asked, FcFalse, nullptr, &result));
    std::vector<std::string> order;
    for (int i = 0; sorted && i < sorted->nfont; ++i)
        if (const std::string family = FamilyOf(sorted->fonts[i]);
            !family.empty() && std::find(order.begin(), order.end(), family) == order.end())
            order.push_back(family);
    return order;
}

// The family of the best font for `asked`: the first one ranked, without
// ranking them all. Nothing where it is not a family of `faces`.
std::optional<std::string> Best(FcConfig* config, FcPattern* asked, const Faces& faces) {
    FcResult result = FcResultMatch;
    const Pattern best(FcFontMatch(config, asked, &result));
    if (!best) return std::nullopt;
    std::string family = FamilyOf(best.get());
    if (faces.find(family) == faces.end()) return std::nullopt;
    return family;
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

template <typename Test>
bool AnyFace(const Faces& faces, const std::string& family, const Test& test) {
    const auto found = faces.find(family);
    return found != faces.end() && std::any_of(found->second.begin(), found->second.end(), test);
}

template <typename Test>
bool EveryFace(const Faces& faces, const std::string& family, const Test& test) {
    const auto found = faces.find(family);
    return found == faces.end() || std::all_of(found->second.begin(), found->second.end(), test);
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
    // Line breaks and other control characters are not drawn: no font need have them.
    std::u32string characters;
    std::copy_if(text.begin(), text.end(), std::back_inserter(characters),
                 [](char32_t c) { return c >= 0x20 && !(c >= 0x7F && c < 0xA0); });
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    const Faces faces = FacesByFamily(config);
    std::multimap<std::string, std::string> folded;  // the installed families by their folded names
    for (const auto& [family, _] : faces) folded.emplace(Folded(family), family);
    std::vector<std::string> kept;
    std::vector<FontRequest> asked;
    for (const FontRequest& request : requests) {
        if (request.families.empty() || std::find(asked.begin(), asked.end(), request) != asked.end())
            continue;
        asked.push_back(request);
        const Pattern pattern = Asked(config, request);
        // Ranking every font costs most of the selection: only where the best
        // one alone cannot tell.
        std::optional<std::vector<std::string>> ranked;
        const auto order = [&]() -> const std::vector<std::string>& {
            if (!ranked) ranked = Ranked(config, pattern.get());
            return *ranked;
        };
        // The families asked where installed, and the first ranked with Latin.
        std::vector<std::string> drawing;
        for (const std::string& family : request.families) {
            const auto [first, last] = folded.equal_range(Folded(family));
            for (auto installed = first; installed != last; ++installed) Keep(drawing, installed->second);
        }
        std::optional<std::string> latin = Best(config, pattern.get(), faces);
        if (latin && !AnyFace(faces, *latin, HasLatin)) latin.reset();
        if (!latin) {
            const auto first = std::find_if(order().begin(), order().end(), [&](const std::string& family) {
                return AnyFace(faces, family, HasLatin);
            });
            if (first != order().end()) latin = *first;
        }
        if (latin) Keep(drawing, *latin);
        for (const std::string& family : drawing) Keep(kept, family);
        // A character one of their faces lacks comes from the first family ranked that has it.
        for (const char32_t c : characters) {
            const auto has = [c](FcPattern* face) { return HasCharacter(face, c); };
            if (std::all_of(drawing.begin(), drawing.end(),
                            [&](const std::string& family) { return EveryFace(faces, family, has); }))
                continue;
            const auto first = std::find_if(order().begin(), order().end(), [&](const std::string& family) {
                return AnyFace(faces, family, has);
            });
            if (first != order().end()) Keep(kept, *first);
        }
    }
    return kept;
}

std::string OnlyFamiliesConfig(const std::vector<std::string>& families,
                               const std::vector<std::string>& skippedFolders) {
    std::string text = "<?xml version=\"1.0\"?>\n<fontconfig>\n  <selectfont>\n";
    for (const std::string& family : families) {
        text += "    <acceptfont><pattern><patelt name=\"family\"><string>" + Escaped(family) +
                "</string></patelt></pattern></acceptfont>\n";
    }
    for (const std::string& folder : skippedFolders)
        text += "    <rejectfont><glob>" + Escaped(folder) + "</glob></rejectfont>\n";
    text += "    <rejectfont><pattern/></rejectfont>\n  </selectfont>\n</fontconfig>\n";
    return text;
}

std::vector<std::string> FoldersWithout(FcConfig* config, const std::vector<std::string>& families) {
    std::set<std::string> kept;
    for (const std::string& family : families) kept.insert(Folded(family));
    // A face is accepted for any of its family names, as the selection's patterns match them.
    const auto isKept = [&](FcPattern* font) {
        FcChar8* family = nullptr;
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &family) == FcResultMatch; ++n)
            if (kept.count(Folded(reinterpret_cast<const char*>(family))) != 0) return true;
        return false;
    };
    std::set<std::string> folders, keptFiles;
    for (const FcSetName name : {FcSetSystem, FcSetApplication}) {
        const FcFontSet* set = FcConfigGetFonts(config, name);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            const std::string path = reinterpret_cast<const char*>(file);
            if (isKept(set->fonts[i])) keptFiles.insert(path);
            if (const auto slash = path.rfind('/'); slash != std::string::npos && slash > 0)
                folders.insert(path.substr(0, slash));
        }
    }
    std::vector<std::string> without;
    for (const std::string& folder : folders) {
        // A glob's own wildcards would reach further than the folder.
        if (folder.find_first_of("*?[") != std::string::npos) continue;
        const std::string inside = folder + '/';
        const auto kept = keptFiles.lower_bound(inside);
        if (kept == keptFiles.end() || kept->compare(0, inside.size(), inside) != 0)
            without.push_back(folder);
    }
    return without;
}

FontConfig OnlyFontsDrawnWith(const std::vector<FontRequest>& requests, const std::u32string& text) {
    FontConfig config(FcConfigCreate(), &FcConfigDestroy);
    // The default file as the library would read it, then every font it names.
    if (!config || !FcConfigParseAndLoad(config.get(), nullptr, FcTrue) || !FcConfigBuildFonts(config.get()))
        return {nullptr, &FcConfigDestroy};
    const std::vector<std::string> families = FamiliesDrawnWith(config.get(), requests, text);
    if (families.empty()) return {nullptr, &FcConfigDestroy};
    // Read after everything, the selection applies to every folder's fonts;
    // building them again keeps only the accepted ones, and does not read the
    // folders that have none.
    const std::string only = OnlyFamiliesConfig(families, FoldersWithout(config.get(), families));
    if (!FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(only.c_str()),
                                        FcTrue) ||
        !FcConfigBuildFonts(config.get()))
        return {nullptr, &FcConfigDestroy};
    return config;
}

bool MakeCurrent(FontConfig config) {
    // Fontconfig holds its own reference to the current configuration.
    return config && FcConfigSetCurrent(config.get()) == FcTrue;
}

}  // namespace kubrano
