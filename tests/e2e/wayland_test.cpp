// The program on a Wayland compositor at output scale 2: a nested compositor in its own
// window on the X session, the program as its client with no X server to fall back on.
// It must show each page pixel as a uniform 2 x 2 block of exactly the composed frame,
// and a click must act on the page pixel under it.
// GoogleTest before Xlib, whose None and Bool macros would clash with its names.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
// clang-format on
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "e2e/composition.h"
#include "e2e/x_session.h"
#include "model/band_painting.h"
#include "ui/click_handling.h"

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

// Whether `frame`, each pixel a uniform scale x scale block, lies in `shot` at (left, top).
// Pixels within `skip` of the pointer are not compared: the compositor draws its cursor.
bool showsAt(const Image& shot, const Image& frame, int left, int top, int pointerX, int pointerY) {
    constexpr int skip = 40;
    for (int y = 0; y < PageHeight; ++y) {
        for (int x = 0; x < PageWidth; ++x) {
            const int sx = left + x * outputScale;
            const int sy = top + y * outputScale;
            if (sx + skip >= pointerX && sx <= pointerX + skip && sy + skip >= pointerY &&
                sy <= pointerY + skip) {
                continue;
            }
            for (int dy = 0; dy < outputScale; ++dy) {
                for (int dx = 0; dx < outputScale; ++dx) {
                    if (shot.at(sx + dx, sy + dy) != frame.at(x, y)) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

// Where the frame shows on screen: found by a few pixels of it, then checked whole.
std::optional<std::pair<int, int>> findFrame(const Image& shot, const Image& frame, int pointerX,
                                             int pointerY) {
    constexpr std::array<std::pair<int, int>, 5> probes = {
        {{0, 0}, {639, 0}, {320, 100}, {100, 300}, {639, 479}}};
    const int lastLeft = screenWidth - PageWidth * outputScale;
    const int lastTop = screenHeight - PageHeight * outputScale;
    for (int top = 0; top <= lastTop; ++top) {
        for (int left = 0; left <= lastLeft; ++left) {
            bool candidate = true;
            for (const auto& [x, y] : probes) {
                candidate = candidate && shot.at(left + x * outputScale, top + y * outputScale) ==
                                             frame.at(x, y);
            }
            if (candidate && showsAt(shot, frame, left, top, pointerX, pointerY)) {
                return std::make_pair(left, top);
            }
        }
    }
    return std::nullopt;
}

// The compositor's own X window, found by its title.
Window findOutputWindow(Window parent = 0) {
    Display* display = XSession::get().display();
    if (parent == 0) {
        const auto until = Clock::now() + 10s;
        Window found = 0;
        while ((found = findOutputWindow(DefaultRootWindow(display))) == 0 &&
               Clock::now() < until) {
            std::this_thread::sleep_for(50ms);
        }
        return found;
    }
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long length = 0;
        unsigned long after = 0;
        unsigned char* name = nullptr;
        if (XGetWindowProperty(display, children[i], XInternAtom(display, "_NET_WM_NAME", False), 0,
                               64, False, AnyPropertyType, &type, &format, &length, &after,
                               &name) == Success &&
            name != nullptr) {
            if (std::string(reinterpret_cast<char*>(name), length).starts_with("Weston")) {
                found = children[i];
            }
            XFree(name);
        }
        if (found == 0) {
            found = findOutputWindow(children[i]);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

void movePointer(int x, int y) {
    Display* display = XSession::get().display();
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);
}

void pressButton(bool down) {
    Display* display = XSession::get().display();
    XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    XSync(display, False);
}

TEST(Wayland, TheCompositorsScaleShowsCrispBlocksAndClicksActOnPagePixels) {
    if (system("command -v weston >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "weston is not installed (scripts/setup installs it)";
    }
    XSession::useScreen(screenWidth, screenHeight);
    XSession::get();
    const fs::path runtime =
        fs::path(::testing::TempDir()) / ("tirvane-wayland-" + std::to_string(getpid()));
    fs::remove_all(runtime);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    const std::string runtimeDir = "XDG_RUNTIME_DIR=" + runtime.string();
    const std::string socket = "tirvane-e2e";

    // Room for the window and the compositor's panel below its title bar.
    ProgramRun compositor("", {runtimeDir}, "weston",
                          {"--backend=x11-backend.so", "--scale=2", "--width=720", "--height=620",
                           "--socket=" + socket, "--idle-time=0"});
    const auto deadline = Clock::now() + 10s;
    while (!fs::exists(runtime / socket) && Clock::now() < deadline && compositor.running()) {
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(fs::exists(runtime / socket)) << compositor.standardError();
    // The compositor draws the pointer itself, where it last saw it: at the bottom-left
    // corner of its output, which the program's window does not reach.
    const Window output = findOutputWindow();
    ASSERT_NE(output, 0u) << compositor.standardError();
    {
        Display* display = XSession::get().display();
        XWindowAttributes attributes;
        XGetWindowAttributes(display, output, &attributes);
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(display, output, DefaultRootWindow(display), 2, attributes.height - 3,
                              &x, &y, &child);
        movePointer(x, y);
    }

    // Without DISPLAY there is no X server to use: SDL must take its Wayland driver.
    ProgramRun run("", {runtimeDir, "WAYLAND_DISPLAY=" + socket, "DISPLAY"});
    resetToStartState();
    Image expected = composeFrame();

    std::optional<std::pair<int, int>> at;
    int pointerX = -1000;  // nowhere near the frame
    int pointerY = -1000;
    const auto waitForFrame = [&](const std::string& what) {
        const auto until = Clock::now() + 5s;
        std::optional<Image> shot;
        do {
            if ((shot = rootShot())) {
                if (at ? showsAt(*shot, expected, at->first, at->second, pointerX, pointerY)
                       : (at = findFrame(*shot, expected, pointerX, pointerY)).has_value()) {
                    return true;
                }
            }
            std::this_thread::sleep_for(50ms);
        } while (Clock::now() < until && run.running());
        if (shot) {
            writePpm(*shot, ::testing::TempDir() + "wayland-screen.ppm");
        }
        ADD_FAILURE() << what << " not shown in uniform 2 x 2 blocks\n" << run.standardError();
        return false;
    };
    ASSERT_TRUE(waitForFrame("the start frame"));

    const auto click = [&](int x, int y) {
        pointerX = x;
        pointerY = y;
        movePointer(x, y);
        std::this_thread::sleep_for(100ms);
        pressButton(true);
        std::this_thread::sleep_for(100ms);
        pressButton(false);
        std::this_thread::sleep_for(100ms);
    };
    // The compositor gives the keyboard to a window when it is clicked, and a change of
    // activation forgets the buttons: first a click on plain background, as a user would.
    click(at->first + 620 * outputScale, at->second + 470 * outputScale);
    std::this_thread::sleep_for(300ms);
    // The last pixel of the swatch's last block: with the pointer mapped wrongly it
    // would fall outside the swatch.
    const Rect swatch = swatchBox(2);
    click(at->first + swatch.x2 * outputScale + outputScale - 1,
          at->second + swatch.y2 * outputScale + outputScale - 1);
    composeFrame(swatch.x2, swatch.y2, 1);
    expected = composeFrame(swatch.x2, swatch.y2, 0);
    EXPECT_EQ(openMenu, 2);
    EXPECT_TRUE(waitForFrame("band 2's menu open"));
    fs::remove_all(runtime);
}

}  // namespace
