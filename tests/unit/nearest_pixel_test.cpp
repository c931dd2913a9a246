// Pointer positions in a window of any size mapped back to the page pixel presented there.
#include "display/nearest_pixel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "display/pages.h"

namespace {

TEST(NearestPixel, PointerPositionsMapToThePagePixelUnderTheCentre) {
    const struct {
        int position, window, page, mapped;
    } cases[] = {
        {0, 1280, 640, 0},
        {1, 1280, 640, 0},
        {1278, 1280, 640, 639},
        {1279, 1280, 640, 639},
        {1280, 1280, 640, 640},
        {959, 960, 480, 479},
        {-1, 1280, 640, -1},
        {-2, 1280, 640, -1},
        {-3, 1280, 640, -2},
        {5, 1920, 640, 1},
        {1919, 1920, 640, 639},
        {639, 640, 640, 639},
        {-1, 640, 640, -1},
        {640, 640, 640, 640},
        // 1.5: window pixels 0, 1, 2 present page pixel 0, an even mix of 0 and 1, then 1
        {0, 960, 640, 0},
        {1, 960, 640, 1},
        {2, 960, 640, 1},
        {3, 960, 640, 2},
        {959, 960, 640, 639},
        {960, 960, 640, 640},
        {-1, 960, 640, -1},
        // 1.25: pixels 0 to 4 present 0, a quarter of 0 and the rest of 1, half 1 and 2, ...
        {0, 800, 640, 0},
        {1, 800, 640, 1},
        {2, 800, 640, 2},
        {3, 800, 640, 2},
        {4, 800, 640, 3},
        {799, 800, 640, 639},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " of " << c.window);
        EXPECT_EQ(toPagePosition(c.position, c.window, c.page), c.mapped);
    }
}

// Every window pixel maps to a page pixel that covers at least half of it, in order, and
// every page pixel is reached: a click anywhere on what presents a page pixel acts on it.
TEST(NearestPixel, PointerMappingAgreesWithWhatEachWindowPixelShows) {
    for (const int window : {640, 667, 800, 960, 1067, 1120, 1280, 1600, 1920}) {
        SCOPED_TRACE(window);
        int previous = -1;
        for (int x = 0; x < window; ++x) {
            const int page = toPagePosition(x, window, PageWidth);
            // In units of 1 / window of a page pixel: the window pixel spans PageWidth.
            const long long from = std::max<long long>(1LL * x * PageWidth, 1LL * page * window);
            const long long to =
                std::min<long long>(1LL * (x + 1) * PageWidth, 1LL * (page + 1) * window);
            ASSERT_GE(2 * (to - from), PageWidth) << "at " << x;
            ASSERT_TRUE(page == previous || page == previous + 1) << "at " << x;
            previous = page;
        }
        EXPECT_EQ(previous, PageWidth - 1);
    }
}

}  // namespace
