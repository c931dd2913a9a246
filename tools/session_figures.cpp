// Measures the real program in a real X session and prints the figures: time from
// process start to the first frame on screen, CPU and peak memory over an idle run and
// over a run with the pointer moving across an open menu, the presentation passes that
// sent rows, and the time from a click to its effect on screen.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <X11/keysym.h>

#include "e2e/composition.h"
#include "e2e/x_session.h"
#include "model/band_painting.h"
#include "ui/colour_menus.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Presentation passes that sent rows within [from, to), from the program's log.
long passesBetween(const std::string& log, Clock::time_point from, Clock::time_point to) {
    std::istringstream lines(log);
    std::string line;
    long passes = 0;
    while (std::getline(lines, line)) {
        double seconds = 0;
        if (std::sscanf(line.c_str(), "present %lf", &seconds) != 1) {
            continue;
        }
        const Clock::time_point at{
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))};
        passes += at >= from && at < to ? 1 : 0;
    }
    return passes;
}

struct RunFigures {
    double cpuPercent;
    long passes;
    double seconds;
};

template <typename Activity>
RunFigures measure(ProgramRun& run, std::chrono::seconds length, Activity activity) {
    const auto cpuBefore = run.cpuTime();
    const auto from = Clock::now();
    while (Clock::now() - from < length) {
        activity();
    }
    const auto to = Clock::now();
    const auto cpu = run.cpuTime() - cpuBefore;
    return {100.0 * static_cast<double>(cpu.count()) / ms(to - from),
            passesBetween(run.standardError(), from, to), ms(to - from) / 1000.0};
}

}  // namespace

int main() {
    resetToStartState();
    const Image startFrame = composeFrame();

    ProgramRun run("", {"TIRVANE_PRESENT_LOG=1"});
    double firstFrameMs = -1;
    while (run.running() && Clock::now() - run.started() < 10s) {
        if (run.window() == 0) {
            run.waitForWindowToShow(10s);
        }
        const auto shot = run.screenshot();
        if (shot && comparePictures(startFrame, *shot).count == 0) {
            firstFrameMs = ms(Clock::now() - run.started());
            break;
        }
    }
    if (firstFrameMs < 0 || !run.waitForWindow()) {
        std::fprintf(stderr, "the program did not show its start frame\n%s",
                     run.standardError().c_str());
        return 1;
    }
    run.moveTo(620, 470);
    std::this_thread::sleep_for(1s);

    const RunFigures idle = measure(run, 10s, [] { std::this_thread::sleep_for(100ms); });

    // Clicks on a swatch open and close its menu; time until the window shows it.
    std::vector<double> latencies;
    const Rect swatch = swatchBox(1);
    const int sx = (swatch.x1 + swatch.x2) / 2;
    const int sy = (swatch.y1 + swatch.y2) / 2;
    for (int i = 0; i < 20; ++i) {
        const bool opening = i % 2 == 0;
        run.moveTo(opening ? sx : 620, opening ? sy : 470);
        std::this_thread::sleep_for(60ms);
        const auto before = run.screenshot();
        const auto pressed = Clock::now();
        run.pressButton(1, true);
        while (Clock::now() - pressed < 1s) {
            const auto shot = run.screenshot();
            if (shot && before && comparePictures(*before, *shot).count != 0) {
                latencies.push_back(ms(Clock::now() - pressed));
                break;
            }
        }
        run.pressButton(1, false);
        std::this_thread::sleep_for(60ms);
    }
    std::sort(latencies.begin(), latencies.end());

    // A menu open, the pointer moving over its items all the time.
    run.click(sx, sy);
    const MenuLayout* layout = menuLayoutFor(1, ResistorType::CR);
    int step = 0;
    const RunFigures hovering = measure(run, 10s, [&] {
        const Rect item = layout->itemBox(1 + step++ % layout->itemCount);
        run.moveTo((item.x1 + item.x2) / 2 + step % 30 - 15, (item.y1 + item.y2) / 2);
        std::this_thread::sleep_for(10ms);
    });

    const long peakKb = run.statusKb("VmHWM");
    run.tapKey(XK_q);
    const auto status = run.waitForExit(6s);

    std::printf("first frame on screen      %7.1f ms after process start\n", firstFrameMs);
    std::printf("idle, %4.1f s               %7.2f %% of one core, %ld passes sent rows\n",
                idle.seconds, idle.cpuPercent, idle.passes);
    std::printf("pointer over a menu, %4.1f s %7.2f %% of one core, %ld passes sent rows\n",
                hovering.seconds, hovering.cpuPercent, hovering.passes);
    if (!latencies.empty()) {
        std::printf("click to screen             %7.1f ms median, %.1f ms worst of %zu\n",
                    latencies[latencies.size() / 2], latencies.back(), latencies.size());
    }
    std::printf("peak resident memory        %7.1f MB\n", static_cast<double>(peakKb) / 1024.0);
    std::printf("exit status                 %7d\n", status.value_or(-1));
    return status == 0 ? 0 : 1;
}
