// The program on a Wayland compositor at output scale 2: a nested compositor in its own
// window on the X session, the program as its client with no X server to fall back on.
// It must show each page pixel as a uniform 2 x 2 block of exactly the composed frame,
// but where the compositor draws its pointer.
// Clicks are not checked here: the nested compositor's X backend at times takes no
// pointer input from XTest at all, so a click test would fail for its sake, not ours.
// GoogleTest before Xlib, whose None and Bool macros would clash with its names.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "e2e/composition.h"
#include "e2e/x_session.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int outputScale = 2;
constexpr int screenWidth = 1800;
constexpr int screenHeight = 1400;

std::optional<Image> rootShot() {
    Display* display = XSession::get().display();
    XImage* shot = XGetImage(display, DefaultRootWindow(display), 0, 0, screenWidth, screenHeight,
                             AllPlanes, ZPixmap);
    if (shot == nullptr) {
        return std::nullopt;
    }
    Image image(screenWidth, screenHeight, 0);
    for (int y = 0; y < screenHeight; ++y) {
        Pixel* row = image.row(y);
        for (int x = 0; x < screenWidth; ++x) {
            row[x] = static_cast<Pixel>(XGetPixel(shot, x, y)) & RgbBits;
        }
    }
    XDestroyImage(shot);
    return image;
}

// The compositor draws its pointer into the picture, wherever it last saw it; what
// differs may lie within a box of this many page pixels a side, and nowhere else.
constexpr int pointerBox = 32;

// Whether `frame`, each pixel a uniform scale x scale block, lies in `shot` at (left, top).
bool showsAt(const Image& shot, const Image& frame, int left, int top) {
    Rect differing{PageWidth, PageHeight, -1, -1};
    for (int y = 0; y < PageHeight; ++y) {
        for (int x = 0; x < PageWidth; ++x) {
            bool same = true;
            for (int dy = 0; dy < outputScale; ++dy) {
                for (int dx = 0; dx < outputScale; ++dx) {
                    same = same && shot.at(left + x * outputScale + dx,
                                           top + y * outputScale + dy) == frame.at(x, y);
                }
            }
            if (!same) {
                differing = {std::min(differing.x1, x), std::min(differing.y1, y),
                             std::max(differing.x2, x), std::max(differing.y2, y)};
                if (differing.width() > pointerBox || differing.height() > pointerBox) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Whether the frame shows anywhere on screen: found by a few of its pixels (one of which
// the pointer may hide), then checked whole.
bool showsAnywhere(const Image& shot, const Image& frame) {
    constexpr std::array<std::pair<int, int>, 6> probes = {
        {{0, 0}, {639, 0}, {320, 100}, {100, 300}, {639, 479}, {0, 479}}};
    for (int top = 0; top <= screenHeight - PageHeight * outputScale; ++top) {
        for (int left = 0; left <= screenWidth - PageWidth * outputScale; ++left) {
            int misses = 0;
            for (const auto& [x, y] : probes) {
                misses += shot.at(left + x * outputScale, top + y * outputScale) == frame.at(x, y)
                              ? 0
                              : 1;
                if (misses > 1) {
                    break;
                }
            }
            if (misses <= 1 && showsAt(shot, frame, left, top)) {
                return true;
            }
        }
    }
    return false;
}

TEST(Wayland, TheCompositorsScaleShowsThePageInCrispBlocks) {
    if (system("command -v weston >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "weston is not installed (scripts/setup installs it)";
    }
    XSession::useScreen(screenWidth, screenHeight);
    const fs::path runtime =
        fs::path(::testing::TempDir()) / ("tirvane-wayland-" + std::to_string(getpid()));
    fs::remove_all(runtime);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const std::string runtimeDir = "XDG_RUNTIME_DIR=" + runtime.string();
    const std::string socket = "tirvane-e2e";

    ProgramRun compositor("", {runtimeDir}, "weston",
                          {"--backend=x11-backend.so", "--scale=2", "--width=720", "--height=620",
                           "--socket=" + socket, "--idle-time=0"});
    const auto deadline = Clock::now() + stretched(10s);
    while (!fs::exists(runtime / socket) && Clock::now() < deadline && compositor.running()) {
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(fs::exists(runtime / socket)) << compositor.standardError();

    // Without DISPLAY there is no X server to use: SDL must take its Wayland driver.
    ProgramRun run("", {runtimeDir, "WAYLAND_DISPLAY=" + socket, "DISPLAY"});
    resetToStartState();

    const Image expected = composeFrame();
    // A generous bound, since the loop ends as soon as the frame shows: a sanitizer
    // build starting under a nested compositor on a busy machine can take many seconds.
    const auto until = Clock::now() + stretched(10s);
    std::optional<Image> shot;
    bool shown = false;
    while (!shown && Clock::now() < until && run.running()) {
        std::this_thread::sleep_for(50ms);
        shot = rootShot();
        shown = shot && showsAnywhere(*shot, expected);
    }
    EXPECT_TRUE(shown) << "the start frame is not shown in uniform 2 x 2 blocks\n"
                       << run.standardError();
    if (!shown && shot) {
        writePpm(*shot, ::testing::TempDir() + "wayland-screen.ppm");
    }
    fs::remove_all(runtime);
}

}  // namespace
