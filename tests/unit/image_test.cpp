// Images and their rows: creation, coordinates, and whole-row copies that skip what a row
// is known to hold yet always come out exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>

#include "display/drawing.h"
#include "display/image.h"
#include "display/lines.h"
#include "drawing_fixture.h"

namespace {

using drawing_fixture::ImagePtr;
using drawing_fixture::makeImage;
using drawing_fixture::PageTest;
using drawing_fixture::pixelsNot;
using drawing_fixture::sentinel;

TEST(CreateImage, SizesAndDefaultFill) {
    EXPECT_EQ(createImage(0, 5), nullptr);
    EXPECT_EQ(createImage(5, -1), nullptr);
    const ImagePtr image(createImage(3, 2));
    EXPECT_TRUE(pixelsNot(*image, MaskColour).empty());
}

TEST(RoundCoordinate, HalvesAwayFromZeroAndPinned) {
    EXPECT_EQ(roundCoordinate(2.5F), 3);
    EXPECT_EQ(roundCoordinate(-2.5F), -3);
    EXPECT_EQ(roundCoordinate(2.49F), 2);
    EXPECT_EQ(roundCoordinate(1e30F), 16777216);
    EXPECT_EQ(roundCoordinate(-1e30F), -16777216);
}

// A frame skips copying rows that it knows to hold already, so every way of writing a
// row must be remembered. Random writes of every kind, with few colours so that equal
// rows of different history are common; every whole-page copy must come out exact and
// the shown page's record must cover every row that changed.
TEST_F(PageTest, WholePageCopiesStayExactWhateverWroteTheRowsBefore) {
    std::mt19937 random(20261216);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const std::array<Pixel, 3> colours = {sentinel, 0x000001, MaskColour};
    const auto colour = [&] { return colours[static_cast<std::size_t>(pick(0, 2))]; };
    std::array<ImagePtr, 3> images = {makeImage(PageWidth, PageHeight, sentinel),
                                      makeImage(PageWidth, PageHeight, sentinel),
                                      makeImage(PageWidth, PageHeight, 0x000001)};
    const ImagePtr small(createImage(40, 7));
    const auto sameAs = [](const Image& a, const Image& b) {
        for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                if (a.at(x, y) != b.at(x, y)) {
                    return ::testing::AssertionFailure() << "differ at " << x << "," << y;
                }
            }
        }
        return ::testing::AssertionSuccess();
    };
    takeShownPageChanges();
    for (int step = 0; step < 600; ++step) {
        Image& target = *images[static_cast<std::size_t>(pick(0, 2))];
        const Image& source = *images[static_cast<std::size_t>(pick(0, 2))];
        const int x = pick(0, PageWidth - 1);
        const int y = pick(0, PageHeight - 1);
        const Image before = pageImage(0);
        const auto overlayMode = [&] {
            return pick(0, 1) == 0 ? DrawMode::Masked : DrawMode::Blend;
        };
        switch (pick(0, 11)) {
            case 0:
                fillBox(&target, x, y, x + pick(0, 200), y + pick(0, 30), colour());
                break;
            case 1:
                // Runs of MaskColour at either end and in the middle of the source rows.
                fillBox(small.get(), pick(0, 39), pick(0, 6), pick(0, 39), pick(0, 6), colour());
                drawImage(&target, pick(-20, PageWidth), y, small.get(),
                          static_cast<DrawMode>(std::array{0, 1, 6}[pick(0, 2)]), 128);
                break;
            case 2:
                target.row(y)[x] = colour();  // as a picture being loaded writes
                break;
            case 3:
                drawLine(&target, x, y, pick(0, PageWidth - 1), pick(0, PageHeight - 1), colour());
                break;
            case 4:
                fillBox(onWorkPage, x, y, x + pick(0, 100), y, colour());
                break;
            case 5:
                grabRect(0, 0, PageWidth - 1, pick(0, 1) == 0 ? PageHeight - 1 : y, &target);
                EXPECT_TRUE(sameAs(target, pageImage(0))) << "step " << step;
                break;
            case 6:
                drawImage(onWorkPage, 0, 0, &source, DrawMode::Opaque, 0);
                EXPECT_TRUE(sameAs(pageImage(0), source)) << "step " << step;
                break;
            case 7:
                drawImage(&target, 0, 0, &source, overlayMode(), 128);
                break;
            case 8:
                drawImage(onWorkPage, 0, 0, &source, overlayMode(), 128);
                break;
            default:
                if (target.height() == PageHeight) {
                    drawImage(&target, 0, 0, &source, DrawMode::Opaque, 0);
                    EXPECT_TRUE(sameAs(target, source)) << "step " << step;
                }
                break;
        }
        const RowBand band = takeShownPageChanges();
        for (int row = 0; row < PageHeight; ++row) {
            const bool changed =
                std::memcmp(before.row(row), pageImage(0).row(row), PageWidth * sizeof(Pixel)) != 0;
            EXPECT_TRUE(!changed || (row >= band.first && row <= band.last))
                << "row " << row << " changed unrecorded at step " << step;
        }
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
}

// An overlay across the page marks only the columns it covers; putting the frame back
// must still restore every pixel it covered, to the first and the last.
TEST_F(PageTest, AFrameDrawnBackAfterAnOverlayRestoresEveryCoveredPixel) {
    const ImagePtr frame = makeImage(PageWidth, PageHeight, sentinel);
    const ImagePtr overlay(createImage(PageWidth, PageHeight));
    fillBox(overlay.get(), 100, 10, 300, 10, 0x000001);
    fillBox(overlay.get(), 0, 20, PageWidth - 1, 20, 0x000001);
    fillBox(overlay.get(), PageWidth - 1, 21, PageWidth - 1, 21, 0x000001);
    for (const DrawMode mode : {DrawMode::Masked, DrawMode::Blend}) {
        drawImage(onWorkPage, 0, 0, frame.get(), DrawMode::Opaque, 0);
        takeShownPageChanges();
        drawImage(onWorkPage, 0, 0, overlay.get(), mode, 128);
        RowBand band = takeShownPageChanges();
        EXPECT_EQ(band.first, 10);
        EXPECT_EQ(band.last, 21);
        drawImage(onWorkPage, 0, 0, frame.get(), DrawMode::Opaque, 0);
        band = takeShownPageChanges();
        EXPECT_EQ(band.first, 10);
        EXPECT_EQ(band.last, 21);
        EXPECT_EQ(pixelsNot(pageImage(0), sentinel).size(), 0U);
    }
}

}  // namespace
