// The Windows rules of the SDL window: it is sized for the dpi of its monitor, and again
// whenever Windows moves it to a monitor of another dpi, and the program runs from the
// folder of its executable. The executable's manifest makes the program aware of each
// monitor's dpi, so Windows neither stretches nor blurs the window, and SDL counts its
// size and the pointer in the screen's own pixels. Only Windows builds link this file.
#include <filesystem>
#include <string>
#include <system_error>

#include "display/image.h"
#include "display/presentation.h"
#include "display/scale_signals.h"
#include "display/window_placement.h"
#include "display/window_system_rules.h"

namespace {

// Both came with Windows 10 version 1607 and are looked up, so the program still starts
// on an older system, which gets the desktop's one dpi and the frame at that dpi.
using DpiForWindowFunction = UINT(WINAPI*)(HWND);
using FrameForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

template <typename Function>
Function user32Function(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// The dpi of the last WM_DPICHANGED not yet followed, else 0. Set by the event filter,
// which SDL calls inside the window procedure, and so like its reader on the display
// thread.
int changedDpi = 0;

// SDL hands every window message to the program as an event; only a change of the
// monitor's dpi is wanted, and the rest are dropped here, before they reach the queue.
// SDL has then already moved the window to the rectangle Windows suggested, at its
// size in pixels; followScaleChanges gives it the size of the new scale. Events of
// every other type pass, whichever thread pushes them.
int SDLCALL noteDpiChange(void* /*userdata*/, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT) {
        return 1;
    }
    const SDL_SysWMmsg& message = *event->syswm.msg;
    if (message.subsystem == SDL_SYSWM_WINDOWS && message.msg.win.msg == WM_DPICHANGED) {
        changedDpi = LOWORD(message.msg.win.wParam);
    }
    return 0;
}

HWND windowHandle(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_WINDOWS) {
        return info.info.win.window;
    }
    return nullptr;
}

int monitorDpi(HWND hwnd) {
    static const auto dpiForWindow = user32Function<DpiForWindowFunction>("GetDpiForWindow");
    if (dpiForWindow != nullptr) {
        return static_cast<int>(dpiForWindow(hwnd));
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// The frame around the client area at a dpi, as the offsets of its outer edges: left
// and top negative, right and bottom positive. Its title bar and borders grow with the dpi.
RECT frameAt(HWND hwnd, int dpi) {
    static const auto frameForDpi = user32Function<FrameForDpiFunction>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, 0, 0};
    const auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    const auto extendedStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    if (frameForDpi != nullptr) {
        frameForDpi(&frame, style, FALSE, extendedStyle, static_cast<UINT>(dpi));
    } else {
        AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);
    }
    return frame;
}

// Sizes the window for a dpi, as far as the work area of its monitor allows with the
// frame at that dpi, and puts it inside that work area: centred at start, after a change
// of monitor moved as little as it takes from where Windows suggested.
void applyMonitorScale(SDL_Window* window, int dpi, bool centred) {
    HWND hwnd = windowHandle(window);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT outer{};
    if (hwnd == nullptr || dpi <= 0 ||
        GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor) == 0 ||
        GetWindowRect(hwnd, &outer) == 0) {
        return;
    }
    ScaleSignals signals;
    signals.tirvaneScale = environmentText("TIRVANE_SCALE");
    signals.windowsDpi = dpi;
    const RECT frame = frameAt(hwnd, dpi);
    const int frameWidth = frame.right - frame.left;
    const int frameHeight = frame.bottom - frame.top;
    const Rect work{monitor.rcWork.left, monitor.rcWork.top, monitor.rcWork.right - 1,
                    monitor.rcWork.bottom - 1};
    const Presentation fitting = fitPresentation(choosePresentation(signals), work.width(),
                                                 work.height(), frameWidth, frameHeight);
    const int width = fitting.width + frameWidth;
    const int height = fitting.height + frameHeight;
    const Rect wanted = centred
                            ? Rect::fromSize(work.x1 + (work.width() - width) / 2,
                                             work.y1 + (work.height() - height) / 2, width, height)
                            : Rect::fromSize(outer.left, outer.top, width, height);
    const Rect placed = placeInside(wanted, work);
    SDL_SetWindowSize(window, fitting.width, fitting.height);
    // SDL places the client area; the frame lies around it.
    SDL_SetWindowPosition(window, placed.x1 - frame.left, placed.y1 - frame.top);
}

}  // namespace

// Sizes the still hidden window for the dpi of the monitor it opens on, and from now
// on hears of changes of that dpi.
void followWindowSystemRules(SDL_Window* window) {
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    applyMonitorScale(window, monitorDpi(windowHandle(window)), true);
}

// After WM_DPICHANGED: the window takes the new scale; true when its size was set anew.
bool followScaleChanges(SDL_Window* window) {
    if (changedDpi == 0) {
        return false;
    }
    applyMonitorScale(window, changedDpi, false);
    changedDpi = 0;
    return true;
}

// The pictures lie in Resources/ beside the executable, and a double-click or a shortcut
// may start it anywhere: the folder of the executable becomes the working directory.
void prepareEnvironment() {
    if (char* base = SDL_GetBasePath()) {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::path(reinterpret_cast<const char8_t*>(base)),
                                      ignored);
        SDL_free(base);
    }
}

// SDL's one driver for a Windows desktop.
const char* windowDrivers() {
    return "windows";
}

bool waylandExpected() {
    return false;
}

std::string describeDisplayFailure() {
    return SDL_GetError();
}

// Before any event, since setting a filter empties SDL's queue.
void watchWindowSystemEvents() {
    SDL_SetEventFilter(noteDpiChange, nullptr);
}

// Only the X11 rules watch for a window destroyed by another program.
bool destroyedByAnother(const SDL_SysWMmsg& /*message*/) {
    return false;
}
