// The floor for the program's start-up: the least a program can do to show one
// 640 x 480 picture through SDL2, in a window opened as the program opens its own (the
// same environment and hints), with no pictures to read and nothing to compose. It
// logs its presentation as the program does under TIRVANE_PRESENT_LOG, so the figures
// tool times both the same way. Any key or a close request ends it.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// tools/session_figures.cpp waits for the window to show this colour.
constexpr Uint32 floorColour = 0x336699;

void logPresent() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "present %lld.%06ld rows 0-479\n", static_cast<long long>(now.tv_sec),
                 now.tv_nsec / 1000);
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
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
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
