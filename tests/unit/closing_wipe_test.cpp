// The closing wipe: where the moving edge ends, and what each step leaves in the window.
#include "shell/closing_wipe.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/drawing.h"
#include "shell/image_resources.h"

namespace {

constexpr Pixel black = 0;

TEST(ClosingWipe, EndPointsRoundToNearestWithTheEightDecimalDivisor) {
    struct Case {
        int angle;
        int x;
        int y;
    };
    const std::vector<Case> cases = {
        {360, 319, 559}, {355, 277, 558}, {315, -20, 465}, {270, -161, 239},
        {225, -20, 13},  {180, 319, -81}, {140, 628, -6},  {90, 799, 239},
        {40, 628, 484},  {5, 361, 558},   {0, 319, 559},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        computeWipeEnd(c.angle);
        EXPECT_EQ(wipeEndX, c.x);
        EXPECT_EQ(wipeEndY, c.y);
    }
}

// Runs the wipe's steps over a last frame that holds no black, so every pixel of the
// window is either still the last frame's or swept.
class WipeSteps : public ::testing::Test {
protected:
    void SetUp() override {
        backgroundImage = createImage(PageWidth, PageHeight);
        frameImage = createImage(PageWidth, PageHeight);
        last = std::make_unique<Image>(PageWidth, PageHeight, 0);
        for (int y = 0; y < PageHeight; ++y) {
            for (int x = 0; x < PageWidth; ++x) {
                last->row(y)[x] = 0x010101 + static_cast<Pixel>((x * 7 + y * 13) % 0xFE) * 0x10000;
            }
        }
        selectPages(0, 0);
        drawImage(onWorkPage, 0, 0, last.get(), DrawMode::Opaque, 0);
        grabRect(0, 0, PageWidth - 1, PageHeight - 1, backgroundImage);
    }
    void TearDown() override {
        destroyImage(backgroundImage);
        destroyImage(frameImage);
        backgroundImage = frameImage = nullptr;
    }
    // Black pixels of the window; fails on any pixel that is neither black nor the last frame's.
    long countSwept() const {
        long swept = 0;
        const Image& shown = pageImage(0);
        for (int y = 0; y < PageHeight; ++y) {
            for (int x = 0; x < PageWidth; ++x) {
                const Pixel p = shown.at(x, y);
                if (p == black) {
                    ++swept;
                } else if (p != last->at(x, y)) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") changed at angle "
                                  << wipeAngle;
                    return -1;
                }
            }
        }
        return swept;
    }
    std::unique_ptr<Image> last;
};

TEST_F(WipeSteps, SweepsClockwiseFromAllBlackThroughAThinWedgeBackToAllBlack) {
    constexpr long all = long{PageWidth} * PageHeight;
    long previous = 0;
    for (wipeAngle = wipeStartAngle; wipeAngle >= 0; wipeAngle -= wipeAngleStep) {
        drawWipeStep();
        EXPECT_EQ(workPageNumber(), 0);
        EXPECT_EQ(shownPageNumber(), 0);
        const long swept = countSwept();
        ASSERT_GE(swept, 0);
        if (wipeAngle == 360 || wipeAngle == 0) {
            EXPECT_EQ(swept, all) << "angle " << wipeAngle;
        } else if (wipeAngle == 355) {
            // Between the fixed edge and an edge that meets the bottom row near x 287.
            const Image& shown = pageImage(0);
            EXPECT_EQ(shown.at(300, 479), black);
            EXPECT_EQ(shown.at(319, 300), black);
            EXPECT_NE(shown.at(280, 479), black);
            EXPECT_NE(shown.at(330, 479), black);
            EXPECT_NE(shown.at(100, 100), black);
            EXPECT_LT(swept, all / 50);
        } else {
            EXPECT_GT(swept, previous) << "the sector must grow at angle " << wipeAngle;
            EXPECT_LT(swept, all);
        }
        if (wipeAngle != 360) {
            previous = swept;
        }
        if (wipeAngle == 180) {
            // The left half, and the fixed edge with it.
            EXPECT_EQ(pageImage(0).at(0, 0), black);
            EXPECT_NE(pageImage(0).at(639, 0), black);
        }
    }
}

TEST_F(WipeSteps, TheWholeWipeEndsBlackWithPageZeroWorkAndShown) {
    closingWipe();
    EXPECT_EQ(countSwept(), long{PageWidth} * PageHeight);
    EXPECT_EQ(workPageNumber(), 0);
    EXPECT_EQ(shownPageNumber(), 0);
    EXPECT_EQ(wipeAngle, -wipeAngleStep);
}

}  // namespace
