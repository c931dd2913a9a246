// The closing wipe as the window shows it: screenshots taken while it runs must each
// be the last frame or one of the wipe's composed steps, in order, and some from
// mid-sweep.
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

    // Steps are searched from the last one seen, each comparison stopping at its first
    // differing pixel, so that even a slow build keeps up with the wipe.
    std::size_t current = 0;
    bool started = false;
    int midSteps = 0;
    int unexplained = 0;
    int backwards = 0;
    PictureDifference firstMismatch;
    while (run.running()) {
        const auto shot = run.screenshot();
        if (!shot) {
            break;
        }
        if (!started && samePixels(last, *shot, wholePage)) {
            continue;  // the wipe has not begun
        }
        std::size_t found = steps.size();
        for (std::size_t i = current; i < steps.size() && found == steps.size(); ++i) {
            if (samePixels(steps[i], *shot, wholePage)) {
                found = i;
            }
        }
        for (std::size_t i = 0; i < current && found == steps.size(); ++i) {
            if (samePixels(steps[i], *shot, wholePage)) {
                found = i;
                ++backwards;
            }
        }
        if (found == steps.size()) {
            // Each step puts the last frame back before it masks the next sector over it.
            const bool lastFrame = samePixels(last, *shot, wholePage);
            if (!lastFrame && run.running() && unexplained++ == 0) {
                firstMismatch = comparePictures(steps[current], *shot);
            }
            continue;
        }
        if (found >= 2 && found + 2 < steps.size() && (!started || found != current)) {
            ++midSteps;
        }
        started = true;
        current = found;
    }
    EXPECT_EQ(run.waitForExit(5s), 0);
    EXPECT_EQ(unexplained, 0) << "against the step before it: " << describe(firstMismatch);
    EXPECT_EQ(backwards, 0) << "the wipe went back to an earlier step";
    EXPECT_GE(midSteps, 5) << "too few mid-sweep steps were caught on screen";
}

}  // namespace
