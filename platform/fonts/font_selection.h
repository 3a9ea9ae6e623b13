#pragma once
// Only the fonts the program draws with, for Qt's font database.
//
// Qt 6.4 reads every face fontconfig lists into its font database before
// the first text is drawn: on a desktop's thousands of faces most of its
// start-up and megabytes, for a program that draws with two families. Asked
// as Qt asks it, fontconfig tells which families Qt would draw the program's
// texts with, and a configuration that accepts only those, on top of the
// system's and the user's files with their rendering settings, gives Qt the
// same fonts, the same glyphs and the same rendering.

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>
#include <vector>

namespace kubrano {

// A font as Qt asks fontconfig for it: its families, and the generic family
// of its style hint ("sans-serif", "serif", "monospace"; empty for none).
// Qt draws with the first family or the font fontconfig gives for it; the
// others count only where installed.
struct FontRequest {
    std::vector<std::string> families;
    std::string generic;
    bool operator==(const FontRequest&) const = default;
};

// The families Qt would draw `text` (UTF-32) with for these requests, from
// every font `config` holds: for each request, the first family fontconfig
// ranks that has Latin (as Qt chooses), the families asked where installed,
// and for each character drawn that a face of those lacks, the first family
// ranked that has it (Qt's glyph fallback). Fontconfig ranks every font only
// where its best font for the request cannot tell: that ranking costs more
// than everything else the selection does.
std::vector<std::string> FamiliesDrawnWith(FcConfig* config, const std::vector<FontRequest>& requests,
                                           const std::u32string& text);

// A configuration, read after the system's, that accepts only fonts of
// `families`, and reads nothing of the folders named.
std::string OnlyFamiliesConfig(const std::vector<std::string>& families,
                               const std::vector<std::string>& skippedFolders = {});

// The folders of `config`'s fonts that hold no face of `families`, nor any
// folder that does.
std::vector<std::string> FoldersWithout(FcConfig* config, const std::vector<std::string>& families);

using FontConfig = std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)>;

// The default configuration (the system's and the user's files) with only
// the fonts FamiliesDrawnWith gives; null where that cannot be made. Touches
// no configuration but its own: it may be made on a thread of its own.
FontConfig OnlyFontsDrawnWith(const std::vector<FontRequest>& requests, const std::u32string& text);

// Makes `config` fontconfig's current configuration; false, changing
// nothing, for none. Before Qt reads its fonts.
bool MakeCurrent(FontConfig config);

}  // namespace kubrano
