// The real program in a real X session: its window, how it ends, and that the
// window shows exactly the frames the program composes.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "e2e/composition.h"
#include "e2e/x_session.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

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

// The tool needs no D-Bus service. Without a session bus libdbus would run dbus-launch
// to find or start one, which can leave a bus daemon behind; a stand-in on the PATH
// tells whether anything ran it.
TEST(Window, WithoutASessionBusItStartsNoBusHelper) {
    const fs::path folder =
        fs::path(::testing::TempDir()) / ("tirvane-bus-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path ran = folder / "ran";
    std::ofstream(folder / "dbus-launch") << "#!/bin/sh\ntouch '" << ran.string() << "'\nexit 1\n";
    fs::permissions(folder / "dbus-launch", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    {
        // An entry without '=' removes the variable from the program's environment.
        ProgramRun run("", {"DBUS_SESSION_BUS_ADDRESS",
                            "PATH=" + folder.string() + ":" + (path != nullptr ? path : "")});
        ASSERT_TRUE(run.waitForWindow()) << run.standardError();
        run.tapKey(XK_q);
        EXPECT_EQ(run.waitForExit(exitTimeout), 0);
    }
    EXPECT_FALSE(fs::exists(ran));
    fs::remove_all(folder);
}

}  // namespace
