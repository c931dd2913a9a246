// The open menu's picture and its hover tracking, through whole frames. A hovered item
// shows as the highlight blended over exactly its 88 x 18 box and nothing else; the
// reference is the same frame with the pointer away from the menu.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "display/pixel_rows.h"
#include "frame_harness.h"

namespace {

using harness::Point;

constexpr auto CR = ResistorType::CR;
constexpr auto MFR = ResistorType::MFR;

std::vector<Pixel> snapshot(const Image* image) {
    std::vector<Pixel> pixels;
    for (int y = 0; y < image->height(); ++y) {
        pixels.insert(pixels.end(), image->row(y), image->row(y) + image->width());
    }
    return pixels;
}

struct HoverCase {
    const char* name;
    int menu;
    ResistorType type;
    Point pointer;
    int startSelection;
    int hoveredItem;  // 0: none
    Rect hoveredBox;  // where the highlight must lie
};

void PrintTo(const HoverCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuHover : public harness::FrameTest, public ::testing::WithParamInterface<HoverCase> {
protected:
    std::vector<Pixel> frameWithPointer(Point at) {
        harness::setMouse(at, 0);
        harness::composeFrame();
        return snapshot(frameImage);
    }
};

TEST_P(MenuHover, HighlightsAndSelectsOnlyTheItemUnderThePointer) {
    const HoverCase& c = GetParam();
    resistorType = c.type;
    openMenu = c.menu;
    bandSelection[c.menu] = c.startSelection;
    const std::vector<Pixel> reference = frameWithPointer(harness::nowhere);
    ASSERT_EQ(bandSelection[c.menu], c.startSelection);

    const std::vector<Pixel> hovered = frameWithPointer(c.pointer);
    EXPECT_EQ(bandSelection[c.menu], c.hoveredItem != 0 ? c.hoveredItem : c.startSelection);
    EXPECT_EQ(openMenu, c.menu);
    for (int y = 0; y < PageHeight; ++y) {
        for (int x = 0; x < PageWidth; ++x) {
            const auto at = static_cast<std::size_t>(y * PageWidth + x);
            const bool lit = c.hoveredItem != 0 && c.hoveredBox.contains(x, y);
            const Pixel expected =
                lit ? blendPixel(itemHighlightColour, reference[at], 128) : reference[at];
            ASSERT_EQ(hovered[at], expected) << "at (" << x << ", " << y << ")";
        }
    }
}

// Item boxes as the menus lay them out: x of the menu, column rows, 88 x 18.
constexpr Rect box(int x, int y) {
    return {x, y, x + 87, y + 17};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuHover,
    ::testing::Values(HoverCase{"TopLeftCorner", 1, CR, {26, 354}, 1, 5, box(26, 354)},
                      HoverCase{"BottomRightCorner", 1, CR, {113, 371}, 1, 5, box(26, 354)},
                      HoverCase{"RightOfBox", 1, CR, {114, 354}, 1, 0, {}},
                      HoverCase{"LeftOfBox", 1, CR, {25, 354}, 1, 0, {}},
                      // Row 335 lies between items 3 and 4, row 444 between items 9 and 10.
                      HoverCase{"GapBelowItem3", 1, CR, {60, 335}, 10, 0, {}},
                      HoverCase{"GapBelowItem9", 2, MFR, {200, 444}, 1, 0, {}},
                      HoverCase{"BelowItem2IsItem3", 2, CR, {151, 317}, 1, 3, box(151, 317)},
                      HoverCase{"LastRowOfItem10", 1, CR, {26, 462}, 1, 10, box(26, 445)},
                      HoverCase{"BelowItem10", 1, CR, {26, 463}, 1, 0, {}},
                      HoverCase{"MenuAboveItem1", 1, CR, {60, 280}, 1, 0, {}},
                      HoverCase{"GlowAboveMenu", 1, CR, {60, 250}, 1, 0, {}},
                      HoverCase{"Band3CrHasNineItems", 3, CR, {276, 445}, 1, 0, {}},
                      HoverCase{"Band3CrItem9", 3, CR, {363, 443}, 1, 9, box(276, 426)},
                      HoverCase{"Band3MfrHasTenItems", 3, MFR, {276, 445}, 1, 10, box(276, 445)},
                      HoverCase{"Band3CrGapBelowItem3", 3, CR, {300, 335}, 9, 0, {}},
                      HoverCase{"Band4MfrItem2", 4, MFR, {401, 299}, 1, 2, box(401, 299)},
                      // Band 4 has no menu in CR: nothing is drawn and hovering changes nothing.
                      HoverCase{"Band4CrNothing", 4, CR, {401, 299}, 1, 0, {}},
                      // The tolerance menu steps by 18 from row 279.
                      HoverCase{"ToleranceItem4LastRow", 5, CR, {526, 350}, 1, 4, box(526, 333)},
                      HoverCase{"ToleranceBelowItem4", 5, MFR, {526, 351}, 1, 0, {}},
                      HoverCase{"ToleranceItem1", 5, CR, {613, 279}, 3, 1, box(526, 279)}),
    [](const auto& info) { return std::string(info.param.name); });

struct MenuPlace {
    const char* name;
    int menu;
    ResistorType type;
    int glowX;  // the menu lies 16 to the right of the glow and 32 below it
    Pixel menuColour;
    int menuHeight;
};

void PrintTo(const MenuPlace& c, std::ostream* os) {
    *os << c.name;
}

class MenuPicture : public harness::FrameTest, public ::testing::WithParamInterface<MenuPlace> {};

TEST_P(MenuPicture, GlowThenMenuOverIt) {
    const MenuPlace& c = GetParam();
    resistorType = c.type;
    openMenu = c.menu;
    harness::setMouse(harness::nowhere, 0);
    harness::composeFrame();

    const int menuX = c.glowX + 16;
    const int menuBottom = 278 + c.menuHeight - 1;
    const auto pixel = [](int x, int y) { return frameImage->at(x, y); };
    EXPECT_EQ(pixel(c.glowX, 246), harness::glowColour);
    EXPECT_EQ(pixel(c.glowX + 119, 281), harness::glowColour);
    EXPECT_NE(pixel(c.glowX - 1, 246), harness::glowColour);
    EXPECT_NE(pixel(c.glowX + 120, 246), harness::glowColour);
    EXPECT_NE(pixel(c.glowX, 245), harness::glowColour);
    // The menu lies on top where the two overlap, rows 278 to 281.
    EXPECT_EQ(pixel(menuX, 278), c.menuColour);
    EXPECT_EQ(pixel(menuX + 87, 281), c.menuColour);
    EXPECT_EQ(pixel(menuX + 87, menuBottom), c.menuColour);
    EXPECT_NE(pixel(menuX + 88, 300), c.menuColour);
    EXPECT_NE(pixel(menuX, menuBottom + 1), c.menuColour);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuPicture,
    ::testing::Values(MenuPlace{"Band1", 1, CR, 10, harness::digitMenuColour, 189},
                      MenuPlace{"Band2", 2, MFR, 135, harness::digitMenuColour, 189},
                      MenuPlace{"Band3Cr", 3, CR, 260, harness::multiplierMenuColour, 168},
                      MenuPlace{"Band3Mfr", 3, MFR, 260, harness::digitMenuColour, 189},
                      MenuPlace{"Band4Mfr", 4, MFR, 385, harness::multiplierMenuColour, 168},
                      MenuPlace{"Band5", 5, CR, 510, harness::toleranceMenuColour, 75}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
