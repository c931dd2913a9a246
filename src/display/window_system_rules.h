// Between the SDL backend and the rules of the window system that serves it, X11 or
// Windows: each of x11_window_rules.cpp and win32_window_rules.cpp gives all of these,
// and a build links the one for its system. Only the backend's files include this.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

// Set when another program destroyed the window: nothing can be presented any more, and
// the next pass asks the program to end, as if the window had been closed. Atomic, since
// an X error about the window may reach whichever thread talks to X, such as the program
// thread pushing a wake-up, which holds displayLock. Owned by sdl_window.cpp.
extern std::atomic<bool> windowGone;

// The variable's text, or nothing when it is not set.
inline std::optional<std::string_view> environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string_view>(value) : std::nullopt;
}

// Before SDL starts: the environment the window system's libraries read.
void prepareEnvironment();
// Which of SDL's drivers may serve the window.
const char* windowDrivers();
// Whether SDL is to run on its Wayland driver.
bool waylandExpected();
// Why SDL could not start on this system's display.
std::string describeDisplayFailure();
// Right after SDL starts, before any event: what the system's rules need to hear of.
void watchWindowSystemEvents();
// Attaches the system's rules to the still hidden window and sizes it for its scale.
void followWindowSystemRules(SDL_Window* window);
// Once a pass: the window takes a new scale the system asked for; true when its size
// was set anew.
bool followScaleChanges(SDL_Window* window);
// Whether a window system message says another program destroyed the window.
bool destroyedByAnother(const SDL_SysWMmsg& message);
