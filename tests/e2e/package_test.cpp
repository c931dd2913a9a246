// The packaged program as a desktop starts it: through the installed launcher, from a
// directory that holds no pictures. scripts/test_package names the launcher of the
// package it has just built; without one there is nothing to start.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "e2e/composition.h"
#include "e2e/x_session.h"

namespace {

using namespace std::chrono_literals;

// The closing wipe alone takes 73 steps of at least 20 ms.
constexpr auto exitTimeout = 6s;

TEST(Package, TheLauncherStartsTheProgramWithItsPicturesFromAnyDirectory) {
    const char* launcher = std::getenv("TIRVANE_PACKAGE_LAUNCHER");
    if (launcher == nullptr || *launcher == '\0') {
        GTEST_SKIP() << "TIRVANE_PACKAGE_LAUNCHER names no launcher";
    }
    // The root holds no Resources/: the start frame can only come from the package's own.
    ProgramRun run("/", {}, launcher);
    ASSERT_TRUE(run.waitForWindow()) << run.standardError();
    EXPECT_EQ(run.title(), "Tirvane.");

    resetToStartState();
    const Image expected = composeFrame();
    Image shot(1, 1, 0);
    EXPECT_TRUE(run.waitForPicture(expected, 3s, &shot))
        << describe(comparePictures(expected, shot));

    run.tapKey(XK_a);
    EXPECT_EQ(run.waitForExit(exitTimeout), 0) << run.standardError();
}

}  // namespace
