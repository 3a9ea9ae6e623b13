// Which screens the surfaces can show exactly, and which Qt can paint on at all.

#include <gtest/gtest.h>

#include "shell/draw/pixel_format.h"

namespace kubrano {
namespace {

struct Screen {
    const char* name;
    PixelFormat format;
    bool holdsRawPixels;
    bool paints;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class ScreenFormats : public ::testing::TestWithParam<Screen> {};

TEST_P(ScreenFormats, DecideSurfacesAndPainting) {
    EXPECT_EQ(HoldsRawPixels(GetParam().format), GetParam().holdsRawPixels);
    EXPECT_EQ(PaintsAtAll(GetParam().format), GetParam().paints);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScreenFormats,
    ::testing::Values(Screen{"TrueColour24", {24, 8, 8, 8}, true, true},
                      Screen{"Deep30", {30, 10, 10, 10}, true, true},
                      Screen{"Exactly565", {16, 5, 6, 5}, true, true},
                      // Paints, but the raw green has one bit more than the screen.
                      Screen{"Fifteen555", {15, 5, 5, 5}, false, true},
                      Screen{"ColourIndexed8", {8, 0, 0, 0}, false, false},
                      Screen{"TrueColour332", {8, 3, 3, 2}, false, false},
                      // A 16-bit pixel that gives green fewer bits than the raw one.
                      Screen{"Sixteen655", {16, 6, 5, 5}, false, true},
                      // Platforms that do not say (offscreen, some Wayland) are trusted.
                      Screen{"NothingKnown", {}, true, true},
                      Screen{"DepthOnly24", {24, -1, -1, -1}, true, true},
                      Screen{"DepthOnly8", {8, -1, -1, -1}, false, false}),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kubrano
