// The closing wipe as the window shows it: screenshots taken while it runs must each
// be the last frame or one of the wipe's composed steps, and some from mid-sweep.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>

#include "e2e/composition.h"
#include "e2e/x_session.h"

namespace {

using namespace std::chrono_literals;

TEST(ClosingWipe, TheWindowShowsTheComposedStepsFromTheLastFrame) {
    resetToStartState();
    const Image last = composeFrame();
    const std::vector<Image> steps = composeWipe(last);
    ASSERT_EQ(steps.size(), 73u);

    ProgramRun run;
    ASSERT_TRUE(run.waitForWindow()) << run.standardError();
    ASSERT_TRUE(run.waitForPicture(last, 3s));
    run.tapKey(XK_space);

    std::vector<bool> seen(steps.size(), false);
    int unexplained = 0;
    PictureDifference firstMismatch;
    while (run.running()) {
        const auto shot = run.screenshot();
        if (!shot) {
            break;
        }
        bool explained = comparePictures(last, *shot).count == 0;
        for (std::size_t i = 0; i < steps.size() && !explained; ++i) {
            if (comparePictures(steps[i], *shot).count == 0) {
                seen[i] = true;
                explained = true;
            }
        }
        if (!explained && run.running()) {
            if (unexplained++ == 0) {
                firstMismatch = comparePictures(steps[36], *shot);
            }
        }
    }
    EXPECT_EQ(run.waitForExit(5s), 0);
    EXPECT_EQ(unexplained, 0) << "against the mid step: " << describe(firstMismatch);
    int midSteps = 0;
    for (std::size_t i = 2; i + 2 < steps.size(); ++i) {
        midSteps += seen[i] ? 1 : 0;
    }
    EXPECT_GE(midSteps, 5) << "too few mid-sweep steps were caught on screen";
}

}  // namespace
