// The real program in a real X session: its window, how it ends, and that the
// window shows exactly the frames the program composes.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "e2e/composition.h"
#include "e2e/x_session.h"

namespace {

using namespace std::chrono_literals;

// The closing wipe alone takes 73 steps of at least 20 ms.
constexpr auto exitTimeout = 6s;

TEST(Window, HasItsTitleAndA640By480DrawingAreaShowingTheStartFrame) {
    ProgramRun run;
    ASSERT_TRUE(run.waitForWindow()) << run.standardError();
    EXPECT_EQ(run.title(), "Tirvane.");
    EXPECT_EQ(run.size(), (std::pair<int, int>{640, 480}));

    resetToStartState();
    const Image expected = composeFrame();
    Image shot(1, 1, 0);
    EXPECT_TRUE(run.waitForPicture(expected, 3s, &shot))
        << describe(comparePictures(expected, shot));
}

TEST(Window, ATypedKeyEndsTheProgramWithStatusZero) {
    ProgramRun run;
    ASSERT_TRUE(run.waitForWindow()) << run.standardError();
    run.tapKey(XK_a);
    EXPECT_EQ(run.waitForExit(exitTimeout), 0);
}

TEST(Window, ModifierAndLockKeysAloneDoNotEndIt) {
    ProgramRun run;
    ASSERT_TRUE(run.waitForWindow()) << run.standardError();
    for (const unsigned long key : {XK_Shift_L, XK_Control_L, XK_Alt_L, XK_Caps_Lock}) {
        run.tapKey(key);
    }
    run.tapKey(XK_Caps_Lock);  // back off, so later keys type as usual
    EXPECT_FALSE(run.waitForExit(500ms).has_value());
    run.tapKey(XK_Return);
    EXPECT_EQ(run.waitForExit(exitTimeout), 0);
}

TEST(Window, TheWindowManagersCloseEndsItWithStatusZero) {
    ProgramRun run;
    ASSERT_TRUE(run.waitForWindow()) << run.standardError();
    run.requestClose();
    EXPECT_EQ(run.waitForExit(exitTimeout), 0);
}

TEST(Window, WithoutADisplayItSaysWhyAndEndsWithStatusOne) {
    ProgramRun run("", {"DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(run.waitForExit(5s), 1);
    const std::string error = run.standardError();
    EXPECT_NE(error.find("cannot open a window"), std::string::npos) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

}  // namespace
