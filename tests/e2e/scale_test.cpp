// The window on a desktop that asks for scaling: the drawing area grows by the factor,
// every page pixel is shown as a uniform block that holds exactly the composed frame,
// clicks anywhere in a block act on its page pixel, and the closing wipe still shows.
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/composition.h"
#include "e2e/wipe_checks.h"
#include "e2e/x_session.h"
#include "model/band_tables.h"
#include "ui/band_painting.h"
#include "ui/click_handling.h"
#include "ui/colour_menus.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Every scale-th pixel of a scaled screenshot, and whether every block is uniform.
struct Sampled {
    Image picture{PageWidth, PageHeight, 0};
    long mixedBlocks = 0;
    int firstMixedX = -1;
    int firstMixedY = -1;
};

Sampled sample(const Image& shot, int scale) {
    Sampled result;
    for (int y = 0; y < PageHeight; ++y) {
        Pixel* row = result.picture.row(y);
        for (int x = 0; x < PageWidth; ++x) {
            const Pixel corner = shot.at(x * scale, y * scale);
            row[x] = corner;
            bool uniform = true;
            for (int dy = 0; dy < scale && uniform; ++dy) {
                const Pixel* shotRow = shot.row(y * scale + dy) + x * scale;
                for (int dx = 0; dx < scale; ++dx) {
                    uniform = uniform && shotRow[dx] == corner;
                }
            }
            if (!uniform && result.mixedBlocks++ == 0) {
                result.firstMixedX = x;
                result.firstMixedY = y;
            }
        }
    }
    return result;
}

struct ScaleCase {
    const char* name;
    int screenWidth;
    int screenHeight;
    std::vector<std::string> environment;
    const char* resources;  // the root window's X resources, or nullptr
    int scale;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << c.name;
}

class Scaled : public ::testing::TestWithParam<ScaleCase> {
protected:
    void SetUp() override {
        const ScaleCase& c = GetParam();
        XSession::useScreen(c.screenWidth, c.screenHeight);
        Display* display = XSession::get().display();
        // As xrdb leaves them: the server keeps them since it never resets.
        const Atom resourceManager = XInternAtom(display, "RESOURCE_MANAGER", False);
        if (c.resources != nullptr) {
            XChangeProperty(display, DefaultRootWindow(display), resourceManager, XA_STRING, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(c.resources),
                            static_cast<int>(std::string(c.resources).size()));
        } else {
            XDeleteProperty(display, DefaultRootWindow(display), resourceManager);
        }
        XSync(display, False);
        scale = c.scale;
        std::vector<std::string> environment = c.environment;
        environment.push_back(pageLogEnvironment);  // for the wipe's checks
        run = std::make_unique<ProgramRun>("", environment);
        ASSERT_TRUE(run->waitForWindow()) << run->standardError();
        resetToStartState();
        expected = composeFrame();
    }
    void TearDown() override {
        run.reset();
        Display* display = XSession::get().display();
        XDeleteProperty(display, DefaultRootWindow(display),
                        XInternAtom(display, "RESOURCE_MANAGER", False));
        XSync(display, False);
    }

    // Polls scaled screenshots until one shows `expected` in uniform blocks.
    void expectShown(const std::string& what) {
        const auto deadline = Clock::now() + 3s;
        Sampled last;
        for (;;) {
            if (const auto shot = run->screenshot(scale)) {
                last = sample(*shot, scale);
                if (last.mixedBlocks == 0 && comparePictures(expected, last.picture).count == 0) {
                    return;
                }
            }
            if (Clock::now() >= deadline) {
                break;
            }
            std::this_thread::sleep_for(25ms);
        }
        ADD_FAILURE() << what << ": " << last.mixedBlocks << " blocks not uniform, first at ("
                      << last.firstMixedX << ", " << last.firstMixedY << "); "
                      << describe(comparePictures(expected, last.picture));
    }
    // A click at pixel k of page pixel (x, y)'s block, and the same click at (x, y) replayed.
    void click(int x, int y, int k) {
        run->click(scale * x + k, scale * y + k);
        composeFrame(x, y, 1);
        expected = composeFrame(x, y, 0);
    }
    void hover(int x, int y, int k) {
        run->moveTo(scale * x + k, scale * y + k);
        expected = composeFrame(x, y, 0);
    }

    int scale = 1;
    std::unique_ptr<ProgramRun> run;
    Image expected{1, 1, 0};
};

TEST_P(Scaled, ShowsEachPagePixelAsABlockAndMapsClicksBack) {
    EXPECT_EQ(run->size(), (std::pair<int, int>{PageWidth * scale, PageHeight * scale}));
    expectShown("the start frame");

    // The last pixel of the swatch's last block: one pixel further would be outside it.
    const Rect swatch = swatchBox(2);
    click(swatch.x2, swatch.y2, scale - 1);
    EXPECT_EQ(openMenu, 2);
    expectShown("band 2's menu open");

    // The bottom edge of an item: rounding instead of flooring would hover the next one.
    const Rect yellow = menuLayoutFor(2, ResistorType::CR)->itemBox(5);
    hover(yellow.x2, yellow.y2, scale - 1);
    EXPECT_EQ(bandSelection[2], 5);
    expectShown("the yellow item hovered at its bottom-right pixel");

    click(yellow.x1, yellow.y1, 0);
    EXPECT_EQ(bandColour[2], 0xFCD11Cu);
    expectShown("band 2 yellow");
}

// The same checks as the unscaled wipe's (wipe_checks.h), with every screenshot's
// blocks uniform besides: the log names pages, whatever the scale.
TEST_P(Scaled, TheClosingWipeShowsItsSteps) {
    const std::vector<Image> steps = composeWipe(expected);
    expectShown("the start frame");
    run->tapKey(XK_space);

    WipeOnScreen screen(expected, steps);
    long mixedBlocks = 0;
    while (run->running()) {
        const auto shot = run->screenshot(scale);
        // A screenshot of a window that is going away may show anything.
        if (!shot || !run->running()) {
            break;
        }
        const Sampled sampled = sample(*shot, scale);
        mixedBlocks += sampled.mixedBlocks;
        screen.look(sampled.picture);
    }
    EXPECT_EQ(run->waitForExit(5s), 0);
    EXPECT_EQ(mixedBlocks, 0);
    screen.expectInOrder();
    expectWipeLogged(run->standardError(), expected, steps);
}

// The screens are large enough for the window at the factor asked for, but for the last
// case, where 3 would need 1920 x 1440 and only 2 fits.
INSTANTIATE_TEST_SUITE_P(
    Desktop, Scaled,
    ::testing::Values(ScaleCase{"XftDpi192", 2560, 1600, {}, "Xft.dpi:\t192\n", 2},
                      ScaleCase{"GdkScale3", 2560, 1600, {"GDK_SCALE=3"}, nullptr, 3},
                      ScaleCase{"TirvaneScale3OnAScreenWithRoomFor2",
                                2000,
                                1200,
                                {"TIRVANE_SCALE=3"},
                                "Xft.dpi:\t96\n",
                                2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
