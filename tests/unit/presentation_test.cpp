// Rows brought to the window's size: blocks at whole factors, shares between them, only
// the rows asked for written, and nothing beyond the drawing area.
#include "display/presentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace {

constexpr Pixel S = 0xABCDEF;  // sentinel

TEST(PresentedRows, WidenRowRepeatsEachPixelAndWritesNothingBeyond) {
    const std::array<Pixel, 3> source = {0x111111, 0x222222, 0x333333};
    std::array<Pixel, 8> target{};
    target.fill(0xABCDEF);
    widenRow(source.data(), target.data(), 3, 2);
    EXPECT_EQ(target, (std::array<Pixel, 8>{0x111111, 0x111111, 0x222222, 0x222222, 0x333333,
                                            0x333333, 0xABCDEF, 0xABCDEF}));
    target.fill(0xABCDEF);
    widenRow(source.data(), target.data(), 2, 3);
    EXPECT_EQ(target, (std::array<Pixel, 8>{0x111111, 0x111111, 0x111111, 0x222222, 0x222222,
                                            0x222222, 0xABCDEF, 0xABCDEF}));
    target.fill(0xABCDEF);
    widenRow(source.data(), target.data(), 1, 5);  // beyond the factors with their own loop
    EXPECT_EQ(target, (std::array<Pixel, 8>{0x111111, 0x111111, 0x111111, 0x111111, 0x111111,
                                            0xABCDEF, 0xABCDEF, 0xABCDEF}));
}

// A 3 x 3 page presented at 2 into a target with a spare column per row: page rows 1 and 2
// go to target rows 2 to 5, and the rows above and the spare column stay untouched.
TEST(PresentedRows, CopyScaledRowsWritesBlocksOnlyForTheRowsAsked) {
    Image page(3, 3, 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            page.row(y)[x] = static_cast<Pixel>(0x10 * y + x + 1);
        }
    }
    constexpr int pitchPixels = 7;
    std::array<Pixel, pitchPixels * 6> target{};
    target.fill(S);
    copyScaledRows(page, 1, 2, 2, reinterpret_cast<unsigned char*>(target.data() + 2 * pitchPixels),
                   pitchPixels * static_cast<std::ptrdiff_t>(sizeof(Pixel)));
    const std::array<Pixel, pitchPixels* 6> expected = {
        S,    S,    S,    S,    S,    S,    S,  //
        S,    S,    S,    S,    S,    S,    S,  //
        0x11, 0x11, 0x12, 0x12, 0x13, 0x13, S,  //
        0x11, 0x11, 0x12, 0x12, 0x13, 0x13, S,  //
        0x21, 0x21, 0x22, 0x22, 0x23, 0x23, S,  //
        0x21, 0x21, 0x22, 0x22, 0x23, 0x23, S,  //
    };
    EXPECT_EQ(target, expected);

    target.fill(S);
    copyScaledRows(page, 0, 0, 1, reinterpret_cast<unsigned char*>(target.data()),
                   pitchPixels * static_cast<std::ptrdiff_t>(sizeof(Pixel)));
    EXPECT_EQ((std::array<Pixel, 4>{target[0], target[1], target[2], target[3]}),
              (std::array<Pixel, 4>{0x01, 0x02, 0x03, S}));
    EXPECT_EQ(target[pitchPixels], S);
}

// A 2 x 2 page at 1.5 into 3 x 3 with a spare column: corners keep their page pixel,
// edges mix two evenly, the centre all four; nothing past the area is touched.
TEST(PresentedRows, APresentationBetweenWholeFactorsAveragesThePixelsUnderEachWindowPixel) {
    Image page(2, 2, 0);
    page.row(0)[0] = 0x000000;
    page.row(0)[1] = 0xFF0000;
    page.row(1)[0] = 0x00FF00;
    page.row(1)[1] = 0x0000FF;
    constexpr int pitchPixels = 4;
    std::array<Pixel, pitchPixels * 4> target{};
    target.fill(S);
    copyPresentedRows(page, 0, 1, {3, 3}, reinterpret_cast<unsigned char*>(target.data()),
                      pitchPixels * static_cast<std::ptrdiff_t>(sizeof(Pixel)));
    const std::array<Pixel, pitchPixels* 4> expected = {
        0x000000, 0x800000, 0xFF0000, S,  //
        0x008000, 0x404040, 0x800080, S,  //
        0x00FF00, 0x008080, 0x0000FF, S,  //
        S,        S,        S,        S,  //
    };
    EXPECT_EQ(target, expected);

    // Page row 1 alone is presented by window rows 1 and 2: row 1 mixes it with row 0.
    EXPECT_EQ(presentedRows(1, 1, 2, 3).first, 1);
    EXPECT_EQ(presentedRows(1, 1, 2, 3).last, 2);
    target.fill(S);
    copyPresentedRows(page, 1, 1, {3, 3},
                      reinterpret_cast<unsigned char*>(target.data() + pitchPixels),
                      pitchPixels * static_cast<std::ptrdiff_t>(sizeof(Pixel)));
    const std::array<Pixel, pitchPixels* 4> rowOneOnly = {
        S,        S,        S,        S,  //
        0x008000, 0x404040, 0x800080, S,  //
        0x00FF00, 0x008080, 0x0000FF, S,  //
        S,        S,        S,        S,  //
    };
    EXPECT_EQ(target, rowOneOnly);
}

TEST(PresentedRows, AtOneAndAQuarterFourPixelsBecomeFiveWithSharesInQuarters) {
    Image page(4, 1, 0);
    const std::array<Pixel, 4> blues = {0, 100, 200, 40};
    std::copy(blues.begin(), blues.end(), page.row(0));
    std::array<Pixel, 6> target{};
    target.fill(S);
    copyPresentedRows(page, 0, 0, {5, 1}, reinterpret_cast<unsigned char*>(target.data()),
                      static_cast<std::ptrdiff_t>(sizeof target));
    // 1/4 of 0 and 3/4 of 100; half 100, half 200; 3/4 of 200 and 1/4 of 40.
    EXPECT_EQ(target, (std::array<Pixel, 6>{0, 75, 150, 160, 40, S}));
}

TEST(PresentedRows, PresentedRowsCoverTheWindowRowsThatShowAPageBand) {
    const struct {
        int first, last, pageHeight, windowHeight, windowFirst, windowLast;
    } cases[] = {
        {0, 479, 480, 480, 0, 479},     {10, 12, 480, 960, 20, 25}, {10, 12, 480, 1440, 30, 38},
        {0, 0, 480, 720, 0, 1},         {1, 1, 480, 720, 1, 2},     {2, 3, 480, 720, 3, 5},
        {479, 479, 480, 720, 718, 719}, {1, 1, 480, 600, 1, 2},     {4, 4, 480, 600, 5, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "-" << c.last << " at " << c.windowHeight);
        const RowBand rows = presentedRows(c.first, c.last, c.pageHeight, c.windowHeight);
        EXPECT_EQ(rows.first, c.windowFirst);
        EXPECT_EQ(rows.last, c.windowLast);
    }
}

// Never blurrier than a stretch: a sharp edge anywhere in a row stays sharp but for at
// most one window pixel that mixes its two sides.
TEST(PresentedRows, EveryEdgeIsAtMostOneWindowPixelWide) {
    Image page(PageWidth, 1, 0);
    std::vector<Pixel> presented(1600);
    for (const int width : {667, 800, 960, 1120, 1600}) {
        for (int edge = 1; edge < PageWidth; ++edge) {
            std::fill(page.row(0), page.row(0) + edge, 0x000000);
            std::fill(page.row(0) + edge, page.row(0) + PageWidth, 0xFFFFFF);
            copyPresentedRows(page, 0, 0, {width, 1},
                              reinterpret_cast<unsigned char*>(presented.data()), 0);
            const auto mixed =
                std::count_if(presented.begin(), presented.begin() + width,
                              [](Pixel p) { return p != 0x000000 && p != 0xFFFFFF; });
            ASSERT_LE(mixed, 1) << "edge at " << edge << ", width " << width;
        }
    }
}

TEST(PresentedRows, AWholeFactorGivesBlocksAndAnAreaBelowThePageGetsNothing) {
    Image page(2, 1, 0);
    page.row(0)[0] = 0x111111;
    page.row(0)[1] = 0x222222;
    std::array<Pixel, 10> target{};
    target.fill(S);
    const auto pitch = static_cast<std::ptrdiff_t>(5 * sizeof(Pixel));
    copyPresentedRows(page, 0, 0, {4, 2}, reinterpret_cast<unsigned char*>(target.data()), pitch);
    EXPECT_EQ(target, (std::array<Pixel, 10>{0x111111, 0x111111, 0x222222, 0x222222, S,  //
                                             0x111111, 0x111111, 0x222222, 0x222222, S}));
    target.fill(S);
    copyPresentedRows(page, 0, 0, {1, 1}, reinterpret_cast<unsigned char*>(target.data()), pitch);
    EXPECT_EQ(target, (std::array<Pixel, 10>{S, S, S, S, S, S, S, S, S, S}));
}

}  // namespace
