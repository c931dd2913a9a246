// Times the program's own frame steps in a loop, the same code built natively and for the
// browser (scripts/measure_web runs both in turn and prints their ratio): a frame of an
// unchanged state, a frame with a menu open and an item hovered, and one step of the
// closing wipe. Prints one line per case: "timing NAME MEDIAN BEST WORST", microseconds
// per iteration over repetitions of a fixed number of iterations, then "timing done".
// Runs from the folder that holds Resources/ (in the browser, the packed copy).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

#include "display/drawing.h"
#include "display/input_state.h"
#include "display/pages.h"
#include "display/screen.h"
#include "model/band_tables.h"
#include "shell/closing_wipe.h"
#include "shell/image_resources.h"
#include "shell/program_flow.h"
#include "ui/click_handling.h"
#include "ui/colour_menus.h"

#if defined(__EMSCRIPTEN__)
// The browser build keeps its wait in the page's backend, which this page does without;
// nothing timed here waits.
void sleepMs(int /*ms*/) {}
#endif

namespace {

using Clock = std::chrono::steady_clock;

// A browser's clock may count in steps of 0.1 ms, so each repetition runs long enough
// for that to stay below one per cent.
constexpr int iterations = 200;
constexpr int repetitions = 11;
constexpr int warmUp = 50;

template <typename Work>
void timeCase(const char* name, Work work) {
    for (int i = 0; i < warmUp; ++i) {
        work(i);
    }
    std::vector<double> perIteration;
    for (int r = 0; r < repetitions; ++r) {
        const auto from = Clock::now();
        for (int i = 0; i < iterations; ++i) {
            work(i);
        }
        const std::chrono::duration<double, std::micro> took = Clock::now() - from;
        perIteration.push_back(took.count() / iterations);
    }
    std::sort(perIteration.begin(), perIteration.end());
    std::printf("timing %s %.2f %.2f %.2f\n", name, perIteration[perIteration.size() / 2],
                perIteration.front(), perIteration.back());
}

void pointerAt(int x, int y) {
    const std::lock_guard lock(displayLock);
    resetInputState();
    feedActivation(true);
    feedPointerMoved(x, y);
}

}  // namespace

int main() {
    setStartSelection();
    loadImageResources();
    setStartState();

    timeCase("steady", [](int) { runFrame(); });

    // Band 2's menu open with the yellow item under the pointer.
    openMenu = 2;
    const Rect item = menuLayoutFor(2, resistorType)->itemBox(5);
    pointerAt((item.x1 + item.x2) / 2, (item.y1 + item.y2) / 2);
    timeCase("hovered", [](int) { runFrame(); });

    // The wipe from the last frame, each step at the next angle, round and round.
    grabRect(0, 0, PageWidth - 1, PageHeight - 1, backgroundImage);
    timeCase("wipe_step", [](int i) {
        const int steps = wipeStartAngle / wipeAngleStep + 1;
        wipeAngle = wipeStartAngle - (i % steps) * wipeAngleStep;
        drawWipeStep();
    });
    std::printf("timing done\n");
    std::fflush(stdout);
    return 0;
}
