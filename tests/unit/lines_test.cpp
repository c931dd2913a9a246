// drawLine: the pixels of each step and clipping at the border.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "display/lines.h"
#include "drawing_fixture.h"

namespace {

using drawing_fixture::ImagePtr;
using drawing_fixture::makeImage;
using drawing_fixture::PageTest;
using drawing_fixture::pixelsNot;
using drawing_fixture::sentinel;

TEST(DrawLine, BresenhamStepsInBothDirections) {
    const std::vector<std::pair<Rect, std::set<std::pair<int, int>>>> cases = {
        {{0, 0, 4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {{4, 2, 0, 0}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {{0, 0, 2, 4}, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        {{3, 1, 3, 1}, {{3, 1}}},
        {{5, 3, 1, 3}, {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(::testing::Message()
                     << line.x1 << "," << line.y1 << " to " << line.x2 << "," << line.y2);
        const ImagePtr image = makeImage(8, 6, sentinel);
        drawLine(image.get(), line.x1, line.y1, line.x2, line.y2, 0);
        EXPECT_EQ(pixelsNot(*image, sentinel), expected);
    }
}

TEST_F(PageTest, DrawLineClipsAtThePageBorder) {
    drawLine(onWorkPage, 319, 239, 319, 559, 0);
    std::set<std::pair<int, int>> expected;
    for (int y = 239; y <= 479; ++y) {
        expected.emplace(319, y);
    }
    EXPECT_EQ(pixelsNot(pageImage(0), sentinel), expected);

    // A clipped diagonal: the part on the page ends on the border rows and columns.
    SetUp();
    drawLine(onWorkPage, 319, 239, -161, 239 + 480, 0);
    const auto diagonal = pixelsNot(pageImage(0), sentinel);
    EXPECT_EQ(diagonal.count({319, 239}), 1u);
    EXPECT_EQ(diagonal.count({79, 479}), 1u);  // -161 + 240 rows from the centre
    for (const auto& [x, y] : diagonal) {
        EXPECT_EQ(x + y, 319 + 239);
    }

    // Wholly outside on one side: nothing at all.
    SetUp();
    drawLine(onWorkPage, -5, -5, -100, 300, 0);
    drawLine(onWorkPage, 700, 10, 900, 10, 0);
    EXPECT_TRUE(pixelsNot(pageImage(0), sentinel).empty());
}

}  // namespace
