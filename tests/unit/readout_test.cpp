// The readout drawn glyph by glyph: each glyph a flat colour of its own, drawn into a
// frame of one sentinel colour, so the whole frame shows where every glyph landed and
// that spaces, the extra column after a "1" and unknown characters draw nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frame_harness.h"

namespace {

using harness::glyphColour;

constexpr Pixel sentinel = 0x0F0F0F;

struct Placed {
    char character;
    int x;
};

struct ReadoutCase {
    const char* name;
    const char* text;
    std::vector<Placed> glyphs;
    int end;  // the pen after the last character
};

void PrintTo(const ReadoutCase& c, std::ostream* os) {
    *os << c.name;
}

class DrawReadout : public harness::FrameTest, public ::testing::WithParamInterface<ReadoutCase> {};

int glyphOf(char c) {
    const std::string characters = "0123456789.kM(@%";
    return static_cast<int>(characters.find(c));
}

TEST_P(DrawReadout, GlyphsLandAtTheirPenPositions) {
    const ReadoutCase& c = GetParam();
    fillBox(frameImage, 0, 0, PageWidth - 1, PageHeight - 1, sentinel);
    readoutText = c.text;
    drawReadout();

    std::vector<Pixel> expected(PageWidth * PageHeight, sentinel);
    int lastRight = -1;
    for (const Placed& placed : c.glyphs) {
        const int glyph = glyphOf(placed.character);
        const GlyphCell& cell = glyphCells[static_cast<std::size_t>(glyph)];
        lastRight = placed.x + cell.x2 - cell.x1;
        for (int y = 174; y <= 190; ++y) {
            for (int x = placed.x; x <= lastRight; ++x) {
                expected[static_cast<std::size_t>(y * PageWidth + x)] = glyphColour(glyph);
            }
        }
        if (placed.character == '1') {
            // A "1" advances one column more than it is wide.
            EXPECT_EQ(frameImage->at(placed.x + 8, 180), sentinel) << "after the 1 at " << placed.x;
        }
    }
    EXPECT_EQ(lastRight + 1, c.end) << "the last glyph fills its advance";

    for (int y = 0; y < PageHeight; ++y) {
        for (int x = 0; x < PageWidth; ++x) {
            ASSERT_EQ(frameImage->at(x, y), expected[static_cast<std::size_t>(y * PageWidth + x)])
                << "at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawReadout,
    ::testing::Values(
        ReadoutCase{"StartState",
                    "0 ( @ 5%",
                    {{'0', 213}, {'(', 240}, {'@', 268}, {'5', 297}, {'%', 311}},
                    333},
        ReadoutCase{"KiloWithFraction",
                    "4.7 k( @ 5%",
                    {{'4', 213},
                     {'.', 228},
                     {'7', 232},
                     {'k', 255},
                     {'(', 268},
                     {'@', 296},
                     {'5', 325},
                     {'%', 339}},
                    361},
        ReadoutCase{"OneAndTenPercent",
                    "1 ( @ 10%",
                    {{'1', 213}, {'(', 233}, {'@', 261}, {'1', 290}, {'0', 299}, {'%', 315}},
                    337},
        ReadoutCase{"Hundredths",
                    "0.01 ( @ 10%",
                    {{'0', 213},
                     {'.', 229},
                     {'0', 233},
                     {'1', 249},
                     {'(', 269},
                     {'@', 297},
                     {'1', 326},
                     {'0', 335},
                     {'%', 351}},
                    373},
        ReadoutCase{"Mega",
                    "999 M( @ 10%",
                    {{'9', 213},
                     {'9', 227},
                     {'9', 241},
                     {'M', 266},
                     {'(', 284},
                     {'@', 312},
                     {'1', 341},
                     {'0', 350},
                     {'%', 366}},
                    388},
        // A character without a glyph neither draws nor moves the pen.
        ReadoutCase{"UnknownCharacterSkipped", "1x2%", {{'1', 213}, {'2', 222}, {'%', 235}}, 257}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
