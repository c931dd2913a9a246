// Measures the Windows edition under wine in a real X session and prints its figures:
// the time from starting `wine64 tirvane.exe` to the start frame on screen, over starts
// taken in turn with a bare SDL2 Windows program (tools/floor_window.cpp) as the floor;
// then the CPU an idle window costs, wine's server included, against the Linux build in
// the same session. Both times are seen by polling the window: the program's own clock
// under wine is not the one of this machine.
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/composition.h"
#include "e2e/x_session.h"
#include "floor_colour.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string setting(const char* name, const std::string& otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0 ? value : otherwise;
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The time from process start until the window shows `expected`; negative when it never does.
double firstSeen(ProgramRun& run, const Image& expected) {
    if (!run.waitForWindowToShow(20s)) {
        return -1;
    }
    while (run.running() && Clock::now() - run.started() < 20s) {
        const auto shot = run.screenshot();
        const auto seen = Clock::now();
        if (shot && comparePictures(expected, *shot).count == 0) {
            return ms(seen - run.started());
        }
        std::this_thread::sleep_for(2ms);
    }
    return -1;
}

// User plus system CPU of every running wine server, in ms: the server does part of the
// work of every wine program.
double wineServerCpuMs() {
    double total = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (!(comm >> name) || !name.starts_with("wineserver")) {
            continue;
        }
        std::ifstream statFile(entry.path() / "stat");
        const std::string text((std::istreambuf_iterator<char>(statFile)),
                               std::istreambuf_iterator<char>());
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14 || i == 15) {  // utime, stime
                total += std::strtod(field.c_str(), nullptr) * 1000.0 /
                         static_cast<double>(sysconf(_SC_CLK_TCK));
            }
        }
    }
    return total;
}

struct Idle {
    double programPercent = -1;
    double serverPercent = -1;
};

// CPU over 10 s of a window showing its start frame, the pointer resting on it.
Idle idleCost(const std::string& program, const std::vector<std::string>& arguments) {
    ProgramRun run("", {}, program, arguments);
    if (!run.waitForWindow(20s)) {
        std::fprintf(stderr, "%s did not come up\n%s", program.c_str(),
                     run.standardError().c_str());
        return {};
    }
    run.moveTo(620, 470);
    std::this_thread::sleep_for(2s);
    const auto cpuBefore = run.cpuTime();
    const double serverBefore = wineServerCpuMs();
    const auto from = Clock::now();
    std::this_thread::sleep_for(10s);
    const double length = ms(Clock::now() - from);
    const Idle idle{100.0 * static_cast<double>((run.cpuTime() - cpuBefore).count()) / length,
                    100.0 * (wineServerCpuMs() - serverBefore) / length};
    run.tapKey(XK_q);
    run.waitForExit(10s);
    return idle;
}

}  // namespace

int main() {
    const std::string wine = setting("TIRVANE_WINE", "/usr/lib/wine/wine64");
    const std::string folder =
        setting("TIRVANE_WINDOWS_BUILD", std::string(TIRVANE_SOURCE_DIR) + "/build/windows");
    const std::string program = folder + "/tirvane.exe";
    const std::string floorProgram = folder + "/tests/tirvane_floor_window.exe";

    resetToStartState();
    const Image startFrame = composeFrame();
    const Image floorFrame(PageWidth, PageHeight, floorColour);

    // In pairs, the order alternating, so neither always starts on a machine the other
    // has just warmed.
    constexpr int startPairs = 10;
    std::vector<double> toolMs;
    std::vector<double> floorMs;
    std::vector<double> ratios;
    for (int i = 0; i < startPairs; ++i) {
        double tool = -1;
        double floor = -1;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (i % 2 == 0)) {
                ProgramRun run("", {}, wine, {program});
                tool = firstSeen(run, startFrame);
                run.tapKey(XK_q);
                run.waitForExit(10s);
            } else {
                ProgramRun run("", {}, wine, {floorProgram});
                floor = firstSeen(run, floorFrame);
                run.tapKey(XK_q);
                run.waitForExit(10s);
            }
        }
        if (tool >= 0) {
            toolMs.push_back(tool);
        }
        if (floor >= 0) {
            floorMs.push_back(floor);
        }
        if (tool >= 0 && floor > 0) {
            ratios.push_back(tool / floor);
        }
    }
    std::printf("under wine, start frame seen  %7.1f ms median of %zu starts\n", median(toolMs),
                toolMs.size());
    std::printf("  floor (bare SDL2 window)    %7.1f ms median of %zu starts\n", median(floorMs),
                floorMs.size());
    std::printf("  program / floor             %7.2f median of %zu pairs\n", median(ratios),
                ratios.size());

    const Idle underWine = idleCost(wine, {program});
    const Idle linux = idleCost("", {});
    std::printf("idle under wine, 10 s         %7.2f %% of one core, wine server %.2f %%\n",
                underWine.programPercent, underWine.serverPercent);
    std::printf("idle, Linux build, 10 s       %7.2f %% of one core\n", linux.programPercent);
    return toolMs.empty() || floorMs.empty() ? 1 : 0;
}
