// The real program in a real X session: its window, how it ends, and that the
// window shows exactly the frames the program composes.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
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
    EXPECT_TRUE(takesClicks(run)) << "a modifier or lock key ended the frame loop";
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

// Counts the connections made to a Unix socket at `path`, closing each at once so that
// a client waiting for an answer gives up rather than hangs.
class SocketWatch {
public:
    explicit SocketWatch(const std::string& path) {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        listening_ = fd_ >= 0 &&
                     bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                     listen(fd_, 8) == 0;
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd waiting{fd_, POLLIN, 0};
                if (poll(&waiting, 1, 20) == 1) {
                    const int client = accept(fd_, nullptr, nullptr);
                    if (client >= 0) {
                        close(client);
                        ++connections_;
                    }
                }
            }
        });
    }
    ~SocketWatch() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    SocketWatch(const SocketWatch&) = delete;
    SocketWatch& operator=(const SocketWatch&) = delete;
    bool listening() const { return listening_; }
    int connections() const { return connections_; }

private:
    int fd_ = -1;
    bool listening_ = false;
    std::atomic<bool> stop_ = false;
    std::atomic<int> connections_ = 0;
    std::thread thread_;
};

// The tool needs no D-Bus service. Without a session bus named, libdbus looks for one
// at $XDG_RUNTIME_DIR/bus, and failing that runs dbus-launch to find or start one,
// which can leave a bus daemon behind. A socket where the bus would be tells whether
// the program looks at all, whether or not this machine has a dbus-launch.
TEST(Window, WithoutASessionBusItLooksForNone) {
    const fs::path folder =
        fs::path(::testing::TempDir()) / ("tirvane-bus-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        const SocketWatch bus((folder / "bus").string());
        ASSERT_TRUE(bus.listening());
        // An entry without '=' removes the variable from the program's environment.
        ProgramRun run("", {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR=" + folder.string()});
        ASSERT_TRUE(run.waitForWindow()) << run.standardError();
        run.tapKey(XK_q);
        EXPECT_EQ(run.waitForExit(exitTimeout), 0);
        EXPECT_EQ(bus.connections(), 0) << "it connected to the session bus socket";
    }
    fs::remove_all(folder);
}

}  // namespace
