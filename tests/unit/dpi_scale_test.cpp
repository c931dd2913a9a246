// What a dpi asks for: the whole factor of an X desktop, the stretch of Windows.
#include "display/dpi_scale.h"

#include <gtest/gtest.h>

#include "presentation_printing.h"

namespace {

TEST(DpiScale, XftDpiRoundsDownUnlessThreeQuartersOfTheWayToTheNextFactor) {
    const struct {
        double dpi;
        int scale;
    } cases[] = {
        {96, 1},  {120, 1}, {144, 1}, {168, 2}, {192, 2},
        {240, 2}, {264, 3}, {288, 3}, {72, 1},  {1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(scaleForDpi(c.dpi), c.scale);
    }
}

// Windows stretches a program that does not scale itself to the dpi's exact ratio; the
// window is never smaller than that, and whole blocks where the whole factor is as large.
TEST(DpiScale, AWindowsDpiAsksForWholeBlocksOrTheExactStretch) {
    const struct {
        int dpi;
        Presentation presentation;
    } cases[] = {
        {96, {640, 480}},
        {120, {800, 600}},
        {144, {960, 720}},
        {168, {1280, 960}},
        {192, {1280, 960}},
        {288, {1920, 1440}},
        {240, {1600, 1200}},
        {100, {667, 500}},
        {72, {640, 480}},
        {264, {1920, 1440}},
        {99999, wholePresentation(MaxScale)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(presentationForDpi(c.dpi), c.presentation);
    }
    for (int dpi = 96; dpi <= MaxScale * 96; ++dpi) {
        SCOPED_TRACE(dpi);
        const Presentation p = presentationForDpi(dpi);
        const int stretchedWidth = (PageWidth * dpi + 48) / 96;
        const int stretchedHeight = (PageHeight * dpi + 48) / 96;
        EXPECT_GE(p.width, stretchedWidth);
        EXPECT_GE(p.height, stretchedHeight);
        const bool whole = p.width % PageWidth == 0 && p == wholePresentation(p.width / PageWidth);
        EXPECT_TRUE(whole || (p.width == stretchedWidth && p.height == stretchedHeight));
    }
}

}  // namespace
