// The window on a desktop that asks for scaling: the drawing area grows by the factor,
// every page pixel is shown as a uniform block that holds exactly the composed frame,
// clicks anywhere in a block act on its page pixel, and the closing wipe still shows.
// The Windows edition, under wine at a dpi that LogPixels sets, is held to the same at
// 200 %, and at 150 % to the exact stretched size and the composed frame brought to it.
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "display/dpi_scale.h"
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
    int windowsDpi = 0;  // the wine desktop's dpi, for the Windows edition alone
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ScaleCase& c, std::ostream* out) {
    *out << c.name;
}

class Scaled : public ::testing::TestWithParam<ScaleCase> {
protected:
    void SetUp() override {
        const ScaleCase& c = GetParam();
        if (c.windowsDpi != 0) {
            if (!programRunsUnderWine()) {
                GTEST_SKIP() << "the Windows edition's dpi is set in its wine prefix";
            }
            windowsDpi.emplace(c.windowsDpi);
        }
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
        if (IsSkipped()) {
            return;
        }
        run.reset();
        windowsDpi.reset();
        Display* display = XSession::get().display();
        XDeleteProperty(display, DefaultRootWindow(display),
                        XInternAtom(display, "RESOURCE_MANAGER", False));
        XSync(display, False);
    }

    // Polls scaled screenshots until one shows `expected` in uniform blocks.
    void expectShown(const std::string& what) {
        const auto deadline = Clock::now() + stretched(3s);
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
    std::optional<WineDesktopDpi> windowsDpi;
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

INSTANTIATE_TEST_SUITE_P(Windows, Scaled,
                         ::testing::Values(ScaleCase{
                             "Dpi192", wineScreenWidth, wineScreenHeight, {}, nullptr, 2, 192}),
                         [](const auto& info) { return std::string(info.param.name); });

// Between whole factors the Windows edition takes the size Windows would stretch it to
// and shows the frames brought to that size; a click at the centre of an item, in window
// pixels, chooses that item, and so does every other item of the three menu pictures,
// each in a column of its own across the window.
TEST(WindowsScale, At144DpiEveryMenuItemTakesAClickAtItsCentre) {
    if (!programRunsUnderWine()) {
        GTEST_SKIP() << "the Windows edition's dpi is set in its wine prefix";
    }
    const WineDesktopDpi dpi(144);
    const Presentation presentation = presentationForDpi(144);
    ProgramRun run;
    ASSERT_TRUE(run.waitForWindow()) << run.standardError();
    EXPECT_EQ(run.size(), (std::pair{presentation.width, presentation.height}));
    resetToStartState();
    Image expected = composeFrame();
    const Rect window = Rect::fromSize(0, 0, presentation.width, presentation.height);
    const auto expectShown = [&](const std::string& what) {
        const Image picture = presentedFrame(expected, presentation);
        Image last(1, 1, 0);
        const auto deadline = Clock::now() + stretched(3s);
        for (;;) {
            if (const auto shot = run.screenshot(presentation.width, presentation.height)) {
                last = *shot;
                if (samePixels(picture, last, window)) {
                    return true;
                }
            }
            if (Clock::now() >= deadline) {
                break;
            }
            std::this_thread::sleep_for(25ms);
        }
        ADD_FAILURE() << what << ": " << describe(comparePictures(picture, last, window));
        return false;
    };
    // The centre of a page box as the window shows it, for the pointer; the frames are
    // replayed with the pointer at the box's centre page pixel.
    const auto centre = [&](const Rect& box) {
        return std::pair{(box.x1 + box.x2 + 1) * presentation.width / (2 * PageWidth),
                         (box.y1 + box.y2 + 1) * presentation.height / (2 * PageHeight)};
    };
    const auto hover = [&](const Rect& box) {
        const auto [x, y] = centre(box);
        run.moveTo(x, y);
        expected = composeFrame((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2, 0);
    };
    // Press and release at once: the program keeps a press it has not seen yet, and each
    // click's frame is waited for on screen before the next.
    const auto click = [&](const Rect& box) {
        const auto [x, y] = centre(box);
        run.instantClick(x, y);
        composeFrame((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2, 1);
        expected = composeFrame((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2, 0);
    };
    ASSERT_TRUE(expectShown("the start frame"));
    for (const int band : {1, 3, 5}) {
        const MenuLayout& layout = *menuLayoutFor(band, ResistorType::CR);
        for (int item = 1; item <= layout.itemCount; ++item) {
            SCOPED_TRACE(testing::Message() << "band " << band << ", item " << item);
            click(swatchBox(band));
            ASSERT_TRUE(expectShown("the menu open"));
            // The click commits the item the program last saw under the pointer.
            hover(layout.itemBox(item));
            ASSERT_TRUE(expectShown("the item under the pointer"));
            click(layout.itemBox(item));
            ASSERT_EQ(bandSelection[band], item);
            ASSERT_TRUE(expectShown("the item chosen"));
        }
    }
}

}  // namespace
