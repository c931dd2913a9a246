// floodFill: walls, regions found before painting, and the same region whatever the colour.
#include <gtest/gtest.h>

#include "display/drawing.h"
#include "display/flood_fill.h"
#include "display/lines.h"
#include "drawing_fixture.h"

namespace {

using drawing_fixture::PageTest;
using drawing_fixture::pixelsNot;
using drawing_fixture::sentinel;

TEST_F(PageTest, FloodFillStopsAtDiagonalWallsAndThePageEdge) {
    // A diagonal wall from the top edge to the bottom edge splits the page in two.
    drawLine(onWorkPage, 100, 0, 579, 479, 0);
    floodFill(10, 400, 0, 0);
    const Image& page = pageImage(0);
    for (int y = 0; y < PageHeight; ++y) {
        const int wall = 100 + y;
        EXPECT_EQ(page.at(0, y), 0u);
        if (wall + 1 < PageWidth) {
            ASSERT_EQ(page.at(wall + 1, y), sentinel) << "the fill leaked through row " << y;
        }
        EXPECT_EQ(page.at(wall - 1 < 0 ? 0 : wall - 1, y), 0u);
    }
}

TEST_F(PageTest, FloodFillFindsTheRegionBeforePainting) {
    // Fill-coloured pixels inside the region neither stop nor redirect the fill: a line
    // of them across the whole page must not keep it from the right-hand part.
    fillBox(onWorkPage, 0, 0, PageWidth - 1, PageHeight - 1, MaskColour);
    drawLine(onWorkPage, 500, 0, 420, 479, 0x00FF00);
    drawLine(onWorkPage, 319, 239, 319, 479, 0);
    floodFill(318, 329, 0x00FF00, 0);
    EXPECT_TRUE(pixelsNot(pageImage(0), 0x00FF00).size() == 241u);  // only the wall stays black
    EXPECT_EQ(pageImage(0).at(639, 479), 0x00FF00u);

    SetUp();
    floodFill(-1, 5, 0, 0);  // off the page
    fillBox(onWorkPage, 5, 5, 5, 5, 0x000001);
    floodFill(5, 5, 0, 0x000001);  // on a border pixel
    EXPECT_EQ(pixelsNot(pageImage(0), sentinel).size(), 1u);
}

TEST_F(PageTest, FloodFillFindsEachRegionAfreshAfterEarlierFills) {
    // The fill keeps its map of found pixels from call to call; a map left unclear would
    // make later fills of the same region stop short.
    drawLine(onWorkPage, 320, 0, 320, 479, 0);
    for (const Pixel colour : {0x0000FFu, 0x00FF00u, 0xFF0000u}) {
        SCOPED_TRACE(::testing::Message() << std::hex << colour);
        floodFill(10, 10, colour, 0);
        floodFill(600, 470, colour + 1, 0);
        const Image& page = pageImage(0);
        for (int y = 0; y < PageHeight; ++y) {
            for (int x = 0; x < PageWidth; ++x) {
                const Pixel expected = x < 320 ? colour : x > 320 ? colour + 1 : 0;
                ASSERT_EQ(page.at(x, y), expected) << x << ", " << y;
            }
        }
    }
}

TEST_F(PageTest, FloodFillReachesTheSameRegionWhateverItsFillColour) {
    // Random walls of lines; a fill whose colour is the border colour must blacken
    // exactly the pixels that a fill of another colour reaches.
    unsigned seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245U + 12345U;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    for (int i = 0; i < 40; ++i) {
        drawLine(onWorkPage, next(800) - 80, next(600) - 60, next(800) - 80, next(600) - 60, 0);
    }
    const Image walls = pageImage(0);
    floodFill(320, 240, 0x0000FF, 0);
    const Image general = pageImage(0);
    drawImage(onWorkPage, 0, 0, &walls, DrawMode::Opaque, 0);
    floodFill(320, 240, 0, 0);
    const Image& inPlace = pageImage(0);
    long reached = 0;
    for (int y = 0; y < PageHeight; ++y) {
        for (int x = 0; x < PageWidth; ++x) {
            const bool generalReached = general.at(x, y) == 0x0000FF;
            const bool inPlaceReached = walls.at(x, y) != 0 && inPlace.at(x, y) == 0;
            ASSERT_EQ(generalReached, inPlaceReached) << x << ", " << y;
            reached += generalReached ? 1 : 0;
        }
    }
    EXPECT_GT(reached, 1000);
}

}  // namespace
