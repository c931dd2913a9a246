// The floor for the program's start-up: the least a program can do to show one
// 640 x 480 picture through SDL2, in a window opened as the program opens its own (the
// same environment and hints), with no pictures to read and nothing to compose. It
// logs its presentation as the program does under TIRVANE_PRESENT_LOG, so the figures
// tool times both the same way. Any key or a close request ends it.
// The program's own main, as in the tool, rather than SDL's replacement on Windows.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "floor_colour.h"

namespace {

void logPresent() {
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
    std::fprintf(stderr, "present %lld.%06lld rows 0-479\n", static_cast<long long>(now / 1000000),
                 static_cast<long long>(now % 1000000));
}

void present(SDL_Window* window, SDL_Surface* surface) {
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGB(surface->format, floorColour >> 16 & 0xFF, floorColour >> 8 & 0xFF,
                            floorColour & 0xFF));
    SDL_UpdateWindowSurface(window);
    logPresent();
}

}  // namespace

int main() {
    SDL_SetMainReady();
#ifdef _WIN32
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "windows");
#else
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Tirvane floor", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr) {
        std::fprintf(stderr, "floor_window: %s\n", SDL_GetError());
        return 1;
    }
    present(window, surface);
    for (;;) {
        SDL_Event event;
        if (SDL_WaitEvent(&event) == 0 || event.type == SDL_QUIT || event.type == SDL_KEYDOWN) {
            break;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            present(window, surface);
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
