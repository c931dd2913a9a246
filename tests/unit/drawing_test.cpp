// drawImage, fillBox, readPixel, grabRect and clearScreen: MaskColour, clipping, inclusive
// corners and the work page rules.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "display/drawing.h"
#include "display/pixel_rows.h"
#include "drawing_fixture.h"

namespace {

using drawing_fixture::ImagePtr;
using drawing_fixture::makeImage;
using drawing_fixture::PageTest;
using drawing_fixture::pixelsNot;
using drawing_fixture::sentinel;

TEST(DrawImage, MaskColourIsComparedOnTheLow24BitsInEveryMode) {
    struct Case {
        Pixel source;
        DrawMode mode;
        Pixel expected;
    };
    const std::vector<Case> cases = {
        {0xFF00FF, DrawMode::Masked, sentinel},
        {0xFF00FF, DrawMode::Opaque, 0xFF00FF},
        {0xFF00FF, DrawMode::Blend, sentinel},
        {0xAAFF00FF, DrawMode::Masked, sentinel},
        {0xAAFF00FF, DrawMode::Opaque, 0xAAFF00FF},
        {0xFE00FF, DrawMode::Masked, 0xFE00FF},
        {0xFF00FE, DrawMode::Masked, 0xFF00FE},
        {0xAA123456, DrawMode::Masked, 0x123456},
        {0xFE00FF, DrawMode::Blend, blendPixel(0xFE00FF, sentinel, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << std::hex << c.source << " mode " << static_cast<int>(c.mode));
        const ImagePtr target = makeImage(1, 1, sentinel);
        // A top byte only comes in with a picture file, so the source is built directly.
        const Image raw(1, 1, c.source);
        drawImage(target.get(), 0, 0, &raw, c.mode, 128);
        EXPECT_EQ(target->at(0, 0), c.expected);
    }
}

TEST(DrawImage, FreshImageIsInvisibleMaskedAndMaskColourOpaque) {
    const ImagePtr fresh(createImage(3, 2));
    const ImagePtr target = makeImage(4, 3, sentinel);
    drawImage(target.get(), 0, 0, fresh.get(), DrawMode::Masked, 0);
    EXPECT_TRUE(pixelsNot(*target, sentinel).empty());
    drawImage(target.get(), 1, 1, fresh.get(), DrawMode::Opaque, 0);
    EXPECT_EQ(pixelsNot(*target, sentinel),
              (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));
}

TEST_F(PageTest, DrawImageClipsAtThePageBorders) {
    const ImagePtr source = makeImage(20, 20, 0x00AA00);
    struct Case {
        float x;
        float y;
        Rect expected;  // what changes; an empty rectangle for nothing
    };
    const std::vector<Case> cases =
        {
            {630, 470, {630, 470, 639, 479}}, {-5, 0, {0, 0, 14, 19}},
            {640, 0, {0, 0, -1, -1}},         {0, -20, {0, 0, -1, -1}},
            {-2.5F, 1.5F, {0, 2, 16, 21}},  // halves round away from zero: -3 and 2
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.x << ", " << c.y);
        SetUp();
        drawImage(onWorkPage, c.x, c.y, source.get(), DrawMode::Opaque, 0);
        const auto changed = pixelsNot(pageImage(0), sentinel);
        std::set<std::pair<int, int>> expected;
        for (int y = c.expected.y1; y <= c.expected.y2; ++y) {
            for (int x = c.expected.x1; x <= c.expected.x2; ++x) {
                expected.emplace(x, y);
            }
        }
        EXPECT_EQ(changed, expected);
    }
}

TEST(FillBox, InclusiveCornersInEitherOrderAndClipped) {
    const ImagePtr a = makeImage(100, 30, sentinel);
    fillBox(a.get(), 0, 0, 87, 17, 0x00C3A1);
    const auto filled = pixelsNot(*a, sentinel);
    EXPECT_EQ(filled.size(), 88u * 18u);
    EXPECT_TRUE(filled.count({87, 17}) == 1 && filled.count({88, 17}) == 0 &&
                filled.count({87, 18}) == 0);
    const ImagePtr b = makeImage(100, 30, sentinel);
    fillBox(b.get(), 87, 17, 0, 0, 0x00C3A1);
    EXPECT_EQ(pixelsNot(*b, sentinel), filled);

    const ImagePtr c = makeImage(4, 3, sentinel);
    fillBox(c.get(), -10, -10, 1, 100, 0x1);
    EXPECT_EQ(pixelsNot(*c, sentinel).size(), 6u);
    fillBox(c.get(), 4, 0, 9, 2, 0x2);  // wholly outside
    EXPECT_EQ(pixelsNot(*c, sentinel).size(), 6u);
}

TEST_F(PageTest, ReadPixelGrabRectAndClearScreenUseTheWorkPageOnly) {
    fillBox(onWorkPage, 639, 479, 639, 479, 0x010203);
    EXPECT_EQ(readPixel(639, 479), 0x010203u);
    EXPECT_EQ(readPixel(-1, -1), OffPage);
    EXPECT_EQ(readPixel(640, 0), OffPage);
    EXPECT_EQ(readPixel(0, 480), OffPage);

    const ImagePtr small = makeImage(641, 11, 0x777777);
    grabRect(0, 0, 640, 10, small.get());  // reaches off the page: nothing copied
    EXPECT_EQ(small->width(), 641);
    EXPECT_TRUE(pixelsNot(*small, 0x777777).empty());

    const ImagePtr whole(createImage(PageWidth, PageHeight));
    grabRect(639, 479, 0, 0, whole.get());
    EXPECT_EQ(whole->at(639, 479), 0x010203u);
    EXPECT_EQ(whole->at(0, 0), sentinel);

    const ImagePtr tooSmall = makeImage(4, 4, 0x777777);
    grabRect(0, 0, 9, 9, tooSmall.get());  // never written past its pixels
    EXPECT_EQ(tooSmall->width(), 4);

    selectPages(1, 0);
    clearScreen();
    EXPECT_TRUE(pixelsNot(pageImage(1), 0).empty());
    EXPECT_TRUE(pixelsNot(pageImage(0), sentinel).size() == 1u);
    selectPages(0, 0);
}

}  // namespace
