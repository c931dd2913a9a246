// Measures the real program in a real X session and prints the figures: the time from
// process start to the first frame presented, over several starts taken in turn with a
// bare SDL2 window program (tools/floor_window.cpp) as the floor; CPU and peak memory
// over an idle run and over a run with the pointer moving across an open menu, with the
// presentation passes that sent rows; and the time from a click to its frame. Then the
// same idle and busy runs with the window shown at 1 and at 2, on a screen with room.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <X11/keysym.h>

#include "e2e/composition.h"
#include "e2e/x_session.h"
#include "floor_colour.h"
#include "ui/band_painting.h"
#include "ui/colour_menus.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The moments of the presentation passes that sent rows, from the program's log. A
// pass is logged when the window system has taken its rows, so from then on they show.
std::vector<Clock::time_point> presentations(const std::string& log) {
    std::istringstream lines(log);
    std::string line;
    std::vector<Clock::time_point> passes;
    while (std::getline(lines, line)) {
        double seconds = 0;
        if (std::sscanf(line.c_str(), "present %lf", &seconds) == 1) {
            passes.emplace_back(std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(seconds)));
        }
    }
    return passes;
}

long passesBetween(const std::string& log, Clock::time_point from, Clock::time_point to) {
    const auto passes = presentations(log);
    return std::count_if(passes.begin(), passes.end(),
                         [&](Clock::time_point at) { return at >= from && at < to; });
}

struct Spread {
    double median = -1;
    double best = -1;
    double worst = -1;
    std::size_t count = 0;
};

Spread spreadOf(std::vector<double> values) {
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back(), values.size()};
}

// CPU time in ms that the process's threads have run so far, to the nanosecond the
// scheduler counts: unlike wall time, a busy host adds little to it.
double threadsCpuMs(int pid) {
    std::error_code error;
    double ns = 0;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double runNs = 0;
        if (schedstat >> runNs) {
            ns += runNs;
        }
    }
    return ns / 1e6;
}

// Minor page faults the process has taken so far (field 10 of /proc/<pid>/stat): each
// fresh page of memory it touched, which costs CPU time the floor may not pay.
double minorFaults(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    // The command name may hold spaces; the fields after it are counted from its ')'.
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int n = 3; n <= 10 && fields >> field; ++n) {
    }
    return std::strtod(field.c_str(), nullptr);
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

// Polls the window until it shows the expected frame. Gives the time from process start to
// the presentation pass that put it there, and to the screenshot that saw it (which adds
// the polling's own delay); both negative when it never showed.
std::pair<double, double> firstFrame(ProgramRun& run, const Image& expected) {
    while (run.running() && Clock::now() - run.started() < 10s) {
        if (run.window() == 0) {
            run.waitForWindowToShow(10s);
        }
        const auto shot = run.screenshot();
        const auto seen = Clock::now();
        if (shot && comparePictures(expected, *shot).count == 0) {
            // Nothing changes after the first frame until the pointer moves, so the last
            // pass before the screenshot is the one that brought the frame.
            double presented = -1;
            for (const Clock::time_point at : presentations(run.standardError())) {
                if (at <= seen) {
                    presented = ms(at - run.started());
                }
            }
            return {presented, ms(seen - run.started())};
        }
    }
    return {-1, -1};
}

struct ScaledFigures {
    RunFigures idle{};
    RunFigures hovering{};
    long peakKb = -1;
};

// Idle and busy CPU and peak memory of a window shown at `scale`, on the session's
// current screen.
ScaledFigures scaledFigures(int scale) {
    ProgramRun run("", {"TIRVANE_PRESENT_LOG=1", "TIRVANE_SCALE=" + std::to_string(scale)});
    if (!run.waitForWindow() || run.size().first != PageWidth * scale) {
        std::fprintf(stderr, "the program did not come up at scale %d\n", scale);
        return {};
    }
    run.moveTo(620 * scale, 470 * scale);
    std::this_thread::sleep_for(1s);
    const RunFigures idle = measure(run, 10s, [] { std::this_thread::sleep_for(100ms); });
    const Rect swatch = swatchBox(1);
    run.click((swatch.x1 + swatch.x2) / 2 * scale, (swatch.y1 + swatch.y2) / 2 * scale);
    const MenuLayout* layout = menuLayoutFor(1, ResistorType::CR);
    int step = 0;
    const RunFigures hovering = measure(run, 10s, [&] {
        const Rect item = layout->itemBox(1 + step++ % layout->itemCount);
        run.moveTo(((item.x1 + item.x2) / 2 + step % 30 - 15) * scale,
                   (item.y1 + item.y2) / 2 * scale);
        std::this_thread::sleep_for(10ms);
    });
    const long peakKb = run.statusKb("VmHWM");
    run.tapKey(XK_q);
    run.waitForExit(6s);
    return {idle, hovering, peakKb};
}

// Waits for the start frame, parks the pointer over no control and measures 10 s of
// idling; nothing when the start frame never came.
std::optional<RunFigures> idleAfterStart(ProgramRun& run, const Image& startFrame) {
    if (firstFrame(run, startFrame).first < 0 || !run.waitForWindow()) {
        std::fprintf(stderr, "the program did not show its start frame\n%s",
                     run.standardError().c_str());
        return std::nullopt;
    }
    run.moveTo(620, 470);
    std::this_thread::sleep_for(1s);
    return measure(run, 10s, [] { std::this_thread::sleep_for(100ms); });
}

// The idle figure alone, as scripts/measure_web sets it beside a browser's.
int idleOnly(const Image& startFrame) {
    ProgramRun run("", {"TIRVANE_PRESENT_LOG=1"});
    const std::optional<RunFigures> idle = idleAfterStart(run, startFrame);
    if (!idle) {
        return 1;
    }
    std::printf("idle, %4.1f s               %7.2f %% of one core\n", idle->seconds,
                idle->cpuPercent);
    run.tapKey(XK_q);
    return run.waitForExit(6s) == 0 ? 0 : 1;
}

}  // namespace

// With --idle, only the idle run; with --start-up [pairs], only the start-up pairs with
// the floor, for trying changes.
int main(int argc, char** argv) {
    const bool startUpOnly = argc > 1 && std::string(argv[1]) == "--start-up";
    const int startPairs = startUpOnly && argc > 2 ? std::atoi(argv[2]) : 20;
    resetToStartState();
    const Image startFrame = composeFrame();
    if (argc > 1 && std::string(argv[1]) == "--idle") {
        return idleOnly(startFrame);
    }
    const std::vector<std::string> logging = {"TIRVANE_PRESENT_LOG=1"};

    // Start-up, in pairs with the floor: the same run of the same machine, whose load from
    // other work shifts both alike. The order within a pair alternates, so that neither
    // always starts on a machine the other has just warmed.
    std::vector<double> presentedMs;
    std::vector<double> seenMs;
    std::vector<double> floorMs;
    std::vector<double> pairRatios;
    std::vector<double> cpuMs;
    std::vector<double> floorCpuMs;
    std::vector<double> faults;
    std::vector<double> floorFaults;
    const Image floorFrame(PageWidth, PageHeight, floorColour);
    for (int i = 0; i < startPairs; ++i) {
        double tool = -1;
        double floor = -1;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (i % 2 == 0)) {
                ProgramRun start("", logging);
                const auto [presented, seen] = firstFrame(start, startFrame);
                tool = presented;
                if (presented >= 0) {
                    presentedMs.push_back(presented);
                    seenMs.push_back(seen);
                    cpuMs.push_back(threadsCpuMs(start.pid()));
                    faults.push_back(minorFaults(start.pid()));
                }
            } else {
                ProgramRun start("", logging, TIRVANE_FLOOR_BINARY);
                floor = firstFrame(start, floorFrame).first;
                if (floor >= 0) {
                    floorMs.push_back(floor);
                    floorCpuMs.push_back(threadsCpuMs(start.pid()));
                    floorFaults.push_back(minorFaults(start.pid()));
                }
            }
        }
        if (tool >= 0 && floor > 0) {
            pairRatios.push_back(tool / floor);
        }
    }
    const Spread firstPresented = spreadOf(presentedMs);
    const Spread firstSeen = spreadOf(seenMs);
    const Spread floorPresented = spreadOf(floorMs);
    const Spread ratio = spreadOf(pairRatios);
    std::printf("first frame presented      %7.1f ms median, %.1f-%.1f ms of %zu starts\n",
                firstPresented.median, firstPresented.best, firstPresented.worst,
                firstPresented.count);
    std::printf("  seen by polling the window %5.1f ms median, %.1f ms worst\n", firstSeen.median,
                firstSeen.worst);
    std::printf("  floor (bare SDL2 window)   %5.1f ms median, %.1f-%.1f ms of %zu starts\n",
                floorPresented.median, floorPresented.best, floorPresented.worst,
                floorPresented.count);
    std::printf(
        "  program / floor            %5.2f of the medians; in pairs %.2f median, "
        "%.2f-%.2f of %zu\n",
        floorPresented.median > 0 ? firstPresented.median / floorPresented.median : -1.0,
        ratio.median, ratio.best, ratio.worst, ratio.count);
    const Spread cpu = spreadOf(cpuMs);
    const Spread floorCpu = spreadOf(floorCpuMs);
    std::printf(
        "  CPU to the frame seen      %5.1f ms median, %.1f-%.1f ms; floor %.1f ms, "
        "%.1f-%.1f ms; %.2f of the medians\n",
        cpu.median, cpu.best, cpu.worst, floorCpu.median, floorCpu.best, floorCpu.worst,
        floorCpu.median > 0 ? cpu.median / floorCpu.median : -1.0);
    const Spread fault = spreadOf(faults);
    const Spread floorFault = spreadOf(floorFaults);
    std::printf("  minor page faults by then  %5.0f median, %.0f-%.0f; floor %.0f, %.0f-%.0f\n",
                fault.median, fault.best, fault.worst, floorFault.median, floorFault.best,
                floorFault.worst);
    if (startUpOnly) {
        return 0;
    }
    ProgramRun run("", logging);
    const std::optional<RunFigures> idleFigures = idleAfterStart(run, startFrame);
    if (!idleFigures) {
        return 1;
    }
    const RunFigures idle = *idleFigures;

    // Clicks on a swatch open and close its menu: the time from the press to the pass
    // that presented its frame, checked afterwards on screen. Screenshots are not taken
    // while waiting, since they would load the X server that the program draws through.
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
        std::this_thread::sleep_for(100ms);
        run.pressButton(1, false);
        const auto after = run.screenshot();
        if (!before || !after || comparePictures(*before, *after).count == 0) {
            continue;  // the click showed nothing: no figure for it
        }
        for (const Clock::time_point at : presentations(run.standardError())) {
            if (at > pressed) {
                latencies.push_back(ms(at - pressed));
                break;
            }
        }
        std::this_thread::sleep_for(60ms);
    }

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

    std::printf("idle, %4.1f s               %7.2f %% of one core, %ld passes sent rows\n",
                idle.seconds, idle.cpuPercent, idle.passes);
    std::printf("pointer over a menu, %4.1f s %7.2f %% of one core, %ld passes sent rows\n",
                hovering.seconds, hovering.cpuPercent, hovering.passes);
    const Spread click = spreadOf(latencies);
    std::printf("click to presented frame    %7.1f ms median, %.1f ms worst of %zu\n", click.median,
                click.worst, click.count);
    std::printf("peak resident memory        %7.1f MB\n", static_cast<double>(peakKb) / 1024.0);
    std::printf("exit status                 %7d\n", status.value_or(-1));

    // Scale 1 and 2 side by side, twice over, on a screen where a 1280 x 960 window fits.
    XSession::useScreen(2560, 1600);
    for (int round = 0; round < 2; ++round) {
        const ScaledFigures one = scaledFigures(1);
        const ScaledFigures two = scaledFigures(2);
        std::printf("idle at scale 1 and 2       %7.2f %% and %.2f %% of one core (%.2f x)\n",
                    one.idle.cpuPercent, two.idle.cpuPercent,
                    two.idle.cpuPercent / one.idle.cpuPercent);
        std::printf("over a menu at scale 1, 2   %7.2f %% and %.2f %% of one core (%.2f x)\n",
                    one.hovering.cpuPercent, two.hovering.cpuPercent,
                    two.hovering.cpuPercent / one.hovering.cpuPercent);
        std::printf("peak memory at scale 1, 2   %7.1f MB and %.1f MB\n",
                    static_cast<double>(one.peakKb) / 1024.0,
                    static_cast<double>(two.peakKb) / 1024.0);
    }
    return status == 0 ? 0 : 1;
}
