// Input the program must survive: storms of every kind of mouse and key event, close
// requests at awkward moments, keys meant for another window.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "e2e/composition.h"
#include "e2e/x_session.h"
#include "model/band_painting.h"
#include "model/band_tables.h"
#include "model/readout.h"
#include "ui/click_handling.h"
#include "ui/colour_menus.h"
#include "ui/resistor_picture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto exitTimeout = 6s;

struct Point {
    int x;
    int y;
};

Point centre(const Rect& box) {
    return {(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
}

TEST(InputStorm, LeavesTheProgramRunningAndItsPictureExact) {
    ProgramRun run;
    ASSERT_TRUE(run.waitForWindow()) << run.standardError();
    const long rssBefore = run.statusKb("VmRSS");

    unsigned seed = 2024;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245U + 12345U;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    long events = 0;
    const auto start = Clock::now();
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 500; ++i) {  // pointer moves all over the window and beyond
            run.moveTo(next(700) - 30, next(540) - 30);
            ++events;
        }
        for (int band = 1; band <= 5; ++band) {  // every control and every menu item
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
                    std::this_thread::sleep_for(1ms);
                    run.pressButton(1, true);
                    run.pressButton(1, false);
                    events += 3;
                }
            }
        }
        for (const Point button :
             {Point{mfrButtonX + 5, mfrButtonY + 5}, Point{crButtonX + 5, crButtonY + 5}}) {
            run.moveTo(button.x, button.y);
            run.pressButton(1, true);
            run.pressButton(1, false);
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
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_TRUE(run.running()) << run.standardError();

    // The storm's quick clicks are real clicks that open menus and switch the type, and
    // on a slow run its last events reach the program late, in one batch with the first
    // clicks below, which then merge with them into one click. Let it all settle first.
    std::this_thread::sleep_for(1500ms);

    // A known state reached by clicks: every band and the type set on purpose.
    resetToStartState();
    composeFrame();
    const auto clickBoth = [&run](Point at) {
        run.click(at.x, at.y);
        composeFrame(at.x, at.y, 1);
        composeFrame(at.x, at.y, 0);
    };
    const auto choose = [&](int band, int item) {
        clickBoth(centre(swatchBox(band)));
        const Point at = centre(menuLayoutFor(band, resistorType)->itemBox(item));
        run.moveTo(at.x, at.y);
        std::this_thread::sleep_for(100ms);
        composeFrame(at.x, at.y, 0);
        clickBoth(at);
    };
    clickBoth({mfrButtonX + 5, mfrButtonY + 5});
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
    const long peak = run.statusKb("VmHWM");
    std::cout << "storm: " << events << " events in " << seconds << " s; RSS " << rssBefore
              << " kB before, " << rssAfter << " kB after, peak " << peak << " kB\n";
    run.tapKey(XK_q);
    EXPECT_EQ(run.waitForExit(exitTimeout), 0);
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
    std::this_thread::sleep_for(300ms);  // the wipe is under way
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
        other.activate();
        for (const unsigned long key : {XK_a, XK_Return, XK_space, XK_Escape}) {
            run.tapKey(key);
        }
        EXPECT_FALSE(run.waitForExit(500ms).has_value());
    }
    run.activate();
    std::this_thread::sleep_for(400ms);
    run.tapKey(XK_a);
    EXPECT_EQ(run.waitForExit(exitTimeout), 0);
}

}  // namespace
