// The window fitted to the work area with its frame, and placed inside it.
#include "display/window_placement.h"

#include <gtest/gtest.h>

#include <array>

#include "presentation_printing.h"

namespace {

TEST(WindowPlacement, ShrinksUntilTheFramedWindowFitsTheWorkArea) {
    const struct {
        int scale, workWidth, workHeight, frameWidth, frameHeight, fitting;
    } cases[] = {
        {4, 1920, 1080, 0, 0, 2},   // 2560 x 1920 and 1920 x 1440 are too tall
        {2, 1280, 960, 0, 0, 2},    // exactly fits
        {2, 1280, 960, 2, 0, 1},    // the frame's two pixels do not
        {2, 1280, 1024, 0, 65, 1},  // nor its title bar
        {3, 3840, 2160, 16, 48, 3}, {1, 320, 240, 0, 0, 1},  // never below 1
        {2, 0, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " in " << c.workWidth << "x" << c.workHeight);
        EXPECT_EQ(fitScale(c.scale, c.workWidth, c.workHeight, c.frameWidth, c.frameHeight),
                  c.fitting);
    }
}

TEST(WindowPlacement, FitsAPresentationOrFallsToAWholeFactorThatFits) {
    const struct {
        Presentation wanted;
        int workWidth, workHeight, frameWidth, frameHeight;
        Presentation fitting;
    } cases[] = {
        {{960, 720}, 1920, 1040, 16, 39, {960, 720}},     // fits as it is
        {{960, 720}, 960, 759, 0, 39, {960, 720}},        // exactly
        {{960, 720}, 960, 758, 0, 39, {640, 480}},        // one pixel short: not 2
        {{1920, 1440}, 1920, 1040, 16, 39, {1280, 960}},  // 3 is too tall, 2 fits
        {{1600, 1200}, 2560, 1200, 16, 39, {1280, 960}},  // 2.5 falls to 2, not 3
        {{1280, 960}, 1280, 1024, 16, 39, {640, 480}},    // never below the page
        {{640, 480}, 320, 240, 0, 0, {640, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.wanted.width << " in " << c.workWidth << "x" << c.workHeight);
        EXPECT_EQ(fitPresentation(c.wanted, c.workWidth, c.workHeight, c.frameWidth, c.frameHeight),
                  c.fitting);
    }
}

TEST(WindowPlacement, PlacesAWindowInsideTheWorkArea) {
    const Rect work{-1920, 0, -1, 1039};  // a monitor left of the primary one
    const struct {
        const char* name;
        Rect window;
        Rect placed;
    } cases[] = {
        {"inside stays", Rect::fromSize(-1800, 100, 1000, 800),
         Rect::fromSize(-1800, 100, 1000, 800)},
        {"past the right edge", Rect::fromSize(-500, 100, 1000, 800),
         Rect::fromSize(-1000, 100, 1000, 800)},
        {"past the bottom", Rect::fromSize(-1800, 900, 1000, 800),
         Rect::fromSize(-1800, 240, 1000, 800)},
        {"past the left and top", Rect::fromSize(-2000, -30, 1000, 800),
         Rect::fromSize(-1920, 0, 1000, 800)},
        {"at the far corner", Rect::fromSize(-1000, 240, 1000, 800),
         Rect::fromSize(-1000, 240, 1000, 800)},
        {"wider and taller", Rect::fromSize(-1000, 500, 2000, 1100),
         Rect::fromSize(-1920, 0, 2000, 1100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect placed = placeInside(c.window, work);
        EXPECT_EQ((std::array{placed.x1, placed.y1, placed.x2, placed.y2}),
                  (std::array{c.placed.x1, c.placed.y1, c.placed.x2, c.placed.y2}));
    }
}

}  // namespace
