// Input the program must survive: storms of every kind of mouse and key event, close
// requests at awkward moments, keys meant for another window, keys sent while the
// window manager still holds the clicks before them.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/composition.h"
#include "e2e/x_session.h"
#include "model/band_tables.h"
#include "ui/band_painting.h"
#include "ui/click_handling.h"
#include "ui/colour_menus.h"
#include "ui/readout.h"
#include "ui/resistor_picture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto exitTimeout = 6s;
constexpr long stormGrowthLimitKb = 4096;

struct Point {
    int x;
    int y;
};

Point centre(const Rect& box) {
    return {(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
}

// A press held until the screen changes, so that a frame sees it, or for a few frames
// when the click changes nothing on screen.
void heldClick(const ProgramRun& run, Point at) {
    run.moveTo(at.x, at.y);
    const auto before = run.screenshot();
    run.pressButton(1, true);
    if (before) {
        run.waitForShot([&](const Image& shot) { return !samePixels(*before, shot, wholePage); },
                        100ms);
    }
    run.pressButton(1, false);
}

// The strip of a menu's glow above the menu picture: the glow covers the swatches, so
// the strip shows whether the menu is open whatever colours the bands have.
Rect glowStrip(const MenuLayout& layout) {
    return Rect::fromSize(layout.glow.x, layout.glow.y, glowWidth, layout.menu.y - layout.glow.y);
}

Rect menuArea(const MenuLayout& layout) {
    const int height = layout.picture == MenuPicture::Digit        ? digitMenuHeight
                       : layout.picture == MenuPicture::Multiplier ? multiplierMenuHeight
                                                                   : toleranceMenuHeight;
    return Rect::fromSize(layout.menu.x, layout.menu.y, menuWidth, height);
}

TEST(InputStorm, LeavesTheProgramRunningItsPictureExactAndItsMemoryFlat) {
    // AddressSanitizer holds freed memory back for reuse up to 256 MB, which would grow
    // with every storm; a small hold keeps the figures about the program.
    std::vector<std::string> environment;
    if (const char* options = std::getenv("ASAN_OPTIONS"); options != nullptr) {
        environment.push_back(std::string("ASAN_OPTIONS=") + options + ":quarantine_size_mb=1");
    }
    ProgramRun run("", environment);
    ASSERT_TRUE(run.waitForWindow()) << run.standardError();

    unsigned seed = 2024;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245U + 12345U;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    long events = 0;
    const auto storm = [&] {
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 500; ++i) {  // pointer moves all over the window and beyond
                run.moveTo(next(700) - 30, next(540) - 30);
                ++events;
            }
            for (int band = 1; band <= 5; ++band) {  // every control and item, pressed briefly
                const Point swatch = centre(swatchBox(band));
                run.moveTo(swatch.x, swatch.y);
                run.pressButton(1, true);
                run.pressButton(1, false);
                for (const MenuLayout& layout : menuLayouts) {
                    if (layout.band != band) {
                        continue;
                    }
                    for (int item = 1; item <= layout.itemCount; ++item) {
                        const Point at = centre(layout.itemBox(item));
                        run.moveTo(at.x, at.y);
                        run.pressButton(1, true);
                        run.pressButton(1, false);
                        events += 3;
                    }
                }
            }
            for (const Point button :
                 {Point{mfrButtonX + 5, mfrButtonY + 5}, Point{crButtonX + 5, crButtonY + 5}}) {
                heldClick(run, button);
                events += 3;
            }
            for (int i = 0; i < 100; ++i) {  // other buttons and wheel steps anywhere
                run.moveTo(next(640), next(480));
                const unsigned button = 2 + static_cast<unsigned>(next(4));  // 2 to 5
                run.pressButton(button, true);
                run.pressButton(button, false);
                events += 3;
            }
            for (const unsigned long key :
                 {XK_Shift_L, XK_Shift_R, XK_Control_L, XK_Control_R, XK_Alt_L, XK_Super_L,
                  XK_Caps_Lock, XK_Caps_Lock, XK_Num_Lock, XK_Num_Lock}) {
                run.pressKey(key, true);
                run.pressKey(key, false);
                events += 2;
            }
        }
        // Every menu item chosen for real: its menu opened afresh, each press held.
        for (const MenuLayout& layout : menuLayouts) {
            heldClick(run, layout.type == ResistorType::MFR ? Point{mfrButtonX + 5, mfrButtonY + 5}
                                                            : Point{crButtonX + 5, crButtonY + 5});
            for (int item = 1; item <= layout.itemCount; ++item) {
                heldClick(run, centre(swatchBox(layout.band)));
                heldClick(run, centre(layout.itemBox(item)));
                events += 6;
            }
        }
    };
    // The first storm brings every picture and path into use; a second of the same kind
    // must then cost no memory that stays.
    storm();
    ASSERT_TRUE(run.running()) << run.standardError();
    const long rssBefore = run.statusKb("VmRSS");
    events = 0;
    const auto start = Clock::now();
    storm();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_TRUE(run.running()) << run.standardError();

    // A known state reached by clicks: the type and every band set on purpose, each click
    // seen on screen in the parts that do not depend on what the storm left.
    resetToStartState();
    composeFrame();
    const auto clickShowing = [&run](Point at, const Rect& area) {
        const Image whileDown = composeFrame(at.x, at.y, 1);
        composeFrame(at.x, at.y, 0);
        return run.clickShowing(at.x, at.y, whileDown, area);
    };
    const auto choose = [&](int band, int item) {
        const MenuLayout& layout = *menuLayoutFor(band, resistorType);
        ASSERT_TRUE(clickShowing(centre(swatchBox(band)), glowStrip(layout)))
            << "band " << band << "'s menu did not open";
        const Point at = centre(layout.itemBox(item));
        run.moveTo(at.x, at.y);
        ASSERT_TRUE(run.waitForArea(composeFrame(at.x, at.y, 0), menuArea(layout), 3s))
            << "band " << band << " item " << item << " was not highlighted";
        ASSERT_TRUE(clickShowing(at, swatchBox(band)))
            << "band " << band << " item " << item << " was not chosen";
    };
    const Point mfr{mfrButtonX + 5, mfrButtonY + 5};
    ASSERT_TRUE(clickShowing(mfr, Rect{mfrButtonX, mfrButtonY, mfrButtonX + radioWidth - 1,
                                       crButtonY + radioHeight - 1}))
        << "the type did not change";
    choose(1, 3);
    choose(2, 2);
    choose(3, 9);
    choose(4, 4);
    choose(5, 2);
    run.moveTo(620, 460);
    const Image expected = composeFrame(620, 460, 0);
    EXPECT_EQ(readoutText, "218 k( @ 2%");  // red, brown, grey, orange
    Image shot(1, 1, 0);
    EXPECT_TRUE(run.waitForPicture(expected, 3s, &shot))
        << describe(comparePictures(expected, shot));

    const long rssAfter = run.statusKb("VmRSS");
    std::cout << "storm: " << events << " events in " << seconds << " s; RSS " << rssBefore
              << " kB before, " << rssAfter << " kB after, peak " << run.statusKb("VmHWM")
              << " kB\n";
#ifndef TIRVANE_PROGRAM_UNDER_THREAD_SANITIZER
    EXPECT_LT(rssAfter - rssBefore, stormGrowthLimitKb) << "memory grew with the second storm";
#else
    // ThreadSanitizer's shadow memory and its records of locks and threads grow with
    // the addresses and the interleavings a run meets, by some megabytes from one storm
    // to the next whatever the program keeps; the release and AddressSanitizer runs of
    // this test hold the program's own memory to the limit.
#endif
    run.tapKey(XK_q);
    EXPECT_EQ(run.waitForExit(exitTimeout), 0);
}

TEST(InputOrder, AKeyNeverModifiesAClickTheWindowManagerStillHolds) {
    ProgramRun run;
    ASSERT_TRUE(run.waitForWindow()) << run.standardError();
    Display* display = XSession::get().display();
    const auto currentDesktop = [display] {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        long desktop = -1;
        if (XGetWindowProperty(display, DefaultRootWindow(display),
                               XInternAtom(display, "_NET_CURRENT_DESKTOP", False), 0, 1, False,
                               AnyPropertyType, &type, &format, &items, &after, &data) == Success &&
            data != nullptr) {
            desktop = *reinterpret_cast<long*>(data);
            XFree(data);
        }
        return desktop;
    };
    const long desktop = currentDesktop();
    // A busy window manager: the press waits in the server until it answers, and the
    // wheel step after it with it.
    const int windowManager = XSession::get().windowManagerPid();
    kill(windowManager, SIGSTOP);
    run.moveTo(320, 240);
    run.pressButton(2, true);
    run.pressButton(2, false);
    run.pressButton(5, true);
    run.pressButton(5, false);
    std::thread answer([windowManager] {
        std::this_thread::sleep_for(300ms);
        kill(windowManager, SIGCONT);
    });
    run.pressKey(XK_Alt_L, true);
    std::this_thread::sleep_for(stretched(500ms));
    run.pressKey(XK_Alt_L, false);
    answer.join();
    std::this_thread::sleep_for(stretched(300ms));
    EXPECT_EQ(currentDesktop(), desktop) << "Alt reached the wheel step sent before it";
    EXPECT_TRUE(run.waitUntilActive()) << "Alt reached the middle click sent before it";
}

TEST(CloseRequests, DuringStartUpTheProgramStillRunsItsWipeAndEndsWithZero) {
    ProgramRun run;
    ASSERT_TRUE(run.waitForWindowToShow());
    run.requestClose();
    EXPECT_EQ(run.waitForExit(exitTimeout), 0);
}

TEST(CloseRequests, ManyInARowAndMoreDuringTheWipeChangeNothing) {
    ProgramRun run;
    ASSERT_TRUE(run.waitForWindow()) << run.standardError();
    const auto start = Clock::now();
    for (int i = 0; i < 50; ++i) {
        run.requestClose();
    }
    // Wait until the wipe is under way.
    resetToStartState();
    const Image last = composeFrame();
    ASSERT_TRUE(
        run.waitForShot([&](const Image& shot) { return !samePixels(last, shot, wholePage); }, 3s));
    for (int i = 0; i < 20; ++i) {
        run.requestClose();
        run.tapKey(XK_x);
    }
    EXPECT_EQ(run.waitForExit(exitTimeout), 0);
    // The wipe is 73 steps of at least 20 ms each; nothing cut it short.
    EXPECT_GE(Clock::now() - start, 1460ms);
}

TEST(Focus, KeysTypedIntoAnotherWindowDoNotReachTheProgram) {
    ProgramRun run;
    ASSERT_TRUE(run.waitForWindow()) << run.standardError();
    {
        OtherWindow other;
        ASSERT_TRUE(other.activate());
        for (const unsigned long key : {XK_a, XK_Return, XK_space, XK_Escape}) {
            run.tapKey(key);
        }
    }
    run.activate();
    ASSERT_TRUE(run.waitUntilActive());
    // Had any key reached it, its frame loop would end before the second click shows.
    EXPECT_TRUE(takesClicks(run)) << "a key typed into another window reached it";
    run.tapKey(XK_a);
    EXPECT_EQ(run.waitForExit(exitTimeout), 0);
}

}  // namespace
