// The closing wipe as the program puts it on the window: its presentation log must show
// every composed step left on show for its wait, in order, and the window given the
// last frame or steps in order, ending black; screenshots taken meanwhile must each be
// the last frame or a step, in order. How many steps the screenshots or the passes
// catch depends on the machine's load, so nothing counts them (wipe_checks.h).
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>

#include "e2e/composition.h"
#include "e2e/wipe_checks.h"
#include "e2e/x_session.h"

namespace {

using namespace std::chrono_literals;

TEST(ClosingWipe, TheWindowShowsTheComposedStepsFromTheLastFrame) {
    resetToStartState();
    const Image last = composeFrame();
    const std::vector<Image> steps = composeWipe(last);
    ASSERT_EQ(steps.size(), 73u);

    ProgramRun run("", {pageLogEnvironment});
    ASSERT_TRUE(run.waitForWindow()) << run.standardError();
    ASSERT_TRUE(run.waitForPicture(last, 3s));
    run.tapKey(XK_space);

    WipeOnScreen screen(last, steps);
    while (run.running()) {
        const auto shot = run.screenshot();
        // A screenshot of a window that is going away may show anything.
        if (!shot || !run.running()) {
            break;
        }
        screen.look(*shot);
    }
    EXPECT_EQ(run.waitForExit(5s), 0);
    screen.expectInOrder();
    expectWipeLogged(run.standardError(), last, steps);
}

}  // namespace
