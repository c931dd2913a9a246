// The input rules, kept apart from any window system: the backend translates its
// events into these calls under the display lock, and the polls read the result.
// The button state is forgotten whenever the window's activation changes or a poll
// finds the pointer outside, so a button held across those never reads as a click.
// A press stays latched until a click poll has seen it: the frame polls only every
// 20 ms, and a tap's press and release often both arrive between two polls. Such a
// tap clicks where it was made, not where the pointer went on to.
#include "display/input_state.h"

#include "display/pages.h"

MouseState mouseState;
std::deque<std::string> keyQueue;

namespace {

void forgetButtons() {
    mouseState.buttons = 0;
    mouseState.unseenPresses = 0;
}

}  // namespace

void feedPointerMoved(int x, int y) {
    mouseState.pointerInside = x >= 0 && x < PageWidth && y >= 0 && y < PageHeight;
    if (mouseState.pointerInside) {
        mouseState.x = x;
        mouseState.y = y;
    }
}

void feedPointerLeft() {
    mouseState.pointerInside = false;
}

void feedButton(int buttonBit, bool down) {
    if (down) {
        if (mouseState.unseenPresses == 0) {
            mouseState.pressX = mouseState.x;
            mouseState.pressY = mouseState.y;
        }
        mouseState.buttons |= buttonBit;
        mouseState.unseenPresses |= buttonBit;
    } else {
        mouseState.buttons &= ~buttonBit;
    }
}

void feedWheel(int steps) {
    mouseState.wheel += steps;
}

void feedActivation(bool active) {
    mouseState.windowActive = active;
    forgetButtons();
}

void feedKey(KeyKind kind, char identity) {
    switch (kind) {
        case KeyKind::Character:
            keyQueue.emplace_back(1, identity);
            break;
        case KeyKind::Special:
            keyQueue.push_back(std::string{specialKeyPrefix, identity});
            break;
        case KeyKind::Modifier:
            break;  // a modifier or lock key alone is no key
    }
}

void feedCloseRequest() {
    keyQueue.push_back(std::string{specialKeyPrefix, closeRequestKey});
}

void readMouse(int& x, int& y, int& wheel, int& buttons, MousePoll poll) {
    if (mouseState.windowActive && !mouseState.pointerInside) {
        forgetButtons();
    }
    if (!mouseState.windowActive || !mouseState.pointerInside) {
        x = y = wheel = buttons = -1;
        return;
    }
    x = mouseState.x;
    y = mouseState.y;
    wheel = mouseState.wheel;
    buttons = mouseState.buttons | mouseState.unseenPresses;
    if (poll == MousePoll::Click) {
        // A button still held clicks where the pointer is now, as a held button does;
        // one already let go clicks where it went down.
        if ((mouseState.unseenPresses & ~mouseState.buttons) != 0) {
            x = mouseState.pressX;
            y = mouseState.pressY;
        }
        mouseState.unseenPresses = 0;
    }
}

std::string takeKey() {
    if (keyQueue.empty()) {
        return {};
    }
    std::string key = std::move(keyQueue.front());
    keyQueue.pop_front();
    return key;
}

void resetInputState() {
    mouseState = {};
    keyQueue.clear();
}
