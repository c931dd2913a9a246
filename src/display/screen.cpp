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
