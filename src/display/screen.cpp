// The polls and the wait. They never touch the window system: the backend keeps
// the input state current under displayLock, and these read it under the same lock.
#include "display/screen.h"

#include <chrono>
#include <thread>

#include "display/input_state.h"

std::mutex displayLock;

void pollMouse(int& x, int& y, int& wheel, int& buttons) {
    const std::lock_guard lock(displayLock);
    readMouse(x, y, wheel, buttons, MousePoll::Click);
}

void pollMouseForHover(int& x, int& y, int& wheel, int& buttons) {
    const std::lock_guard lock(displayLock);
    readMouse(x, y, wheel, buttons, MousePoll::Hover);
}

std::string pollKey() {
    const std::lock_guard lock(displayLock);
    return takeKey();
}

// In a browser the wait is where the page gets its turn, so web_window.cpp has it.
#if !defined(__EMSCRIPTEN__)
namespace {
void (*waitWatcher)() = nullptr;
}  // namespace

void setWaitWatcher(void (*watcher)()) {
    waitWatcher = watcher;
}

void sleepMs(int ms) {
    if (waitWatcher != nullptr) {
        waitWatcher();
    }
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}
#endif

#if defined(__EMSCRIPTEN__)
// Browser builds without the page, the unit tests under node and the frame-timing page,
// have nowhere to put the words; in the tool the web backend's definition replaces this.
__attribute__((weak)) void showPageWords(const std::string& /*words*/) {}
__attribute__((weak)) void playPointerSteps(std::vector<PointerStep> /*steps*/) {}
#endif
