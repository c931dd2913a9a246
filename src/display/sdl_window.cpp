// The window backend: the only code that talks to SDL, all of it on one display
// thread of its own. Every pass it drains the window system's events, feeds them to
// the input rules and copies the changed rows of the shown page into the window,
// holding the display lock only for the in-memory part, never across a call that
// may wait on the window system. It also keeps the rules of each window system: on
// X11 its errors, a window destroyed by another program and the desktop's scale, on
// Windows the scale of the window's monitor, read again when the window moves to
// a monitor of another scale.
#include <SDL.h>
#include <SDL_syswm.h>

#if TIRVANE_WITH_X11
#include <X11/Xlib.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "display/input_state.h"
#include "display/nearest_pixel.h"
#include "display/pages.h"
#include "display/presentation.h"
#include "display/scale_signals.h"
#include "display/screen.h"
#include "display/window_placement.h"
#include "display/xsettings.h"

namespace {

constexpr Uint32 passPauseMs = 10;
// With nothing to show and no input, a pass has nothing to do: the thread sleeps longer,
// since both a change of the shown page and input wake it at once.
constexpr Uint32 idlePassMs = 100;

std::thread displayThread;
std::atomic<bool> keepPresenting{false};

// Set from TIRVANE_PRESENT_LOG: every pass that sends rows says when and which, on
// stderr, for the scripts that measure start-up, latency and idle cost.
bool logPresentation = false;
// Set when TIRVANE_PRESENT_LOG is "pages": each such pass also names, by its checksum,
// the page the window shows after it, and each wait of the program the page it leaves
// on show, when that differs from the last wait's. The tests hold that record against
// the composed frames; the checksums cost a pass and a wait a read of the whole page.
bool logPages = false;

// Set when another program destroyed the window: nothing can be presented any more, and
// the next pass asks the program to end, as if the window had been closed. Atomic, since
// an X error about the window may reach whichever thread talks to X, such as the program
// thread pushing a wake-up, which holds displayLock.
std::atomic<bool> windowGone{false};

// The window's surface and the size it shows the page at, taken anew whenever the
// window's size changes. The pointer arrives in window pixels on X11 and Windows and
// is mapped back over the same area; a Wayland compositor scales the window itself
// and reports page positions, so there the area is the page's.
SDL_Surface* surface = nullptr;
Presentation presentation;
Presentation pointerArea;

// Pushed when a change reaches the shown page, so that the display thread, waiting in
// SDL for events, presents it at once instead of at its next timed pass.
Uint32 wakeEventType = 0;

long long microsecondsNow() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A line of the presentation log: what happened, on the monotonic clock, the rows and,
// when the log names pages, the page then on show. Each line is one write.
void logEvent(const char* what, const RowBand& band, std::optional<std::uint64_t> page = {}) {
    const long long now = microsecondsNow();
    if (page) {
        std::fprintf(stderr, "%s %lld.%06lld rows %d-%d page %016llx\n", what, now / 1000000,
                     now % 1000000, band.first, band.last, static_cast<unsigned long long>(*page));
    } else {
        std::fprintf(stderr, "%s %lld.%06lld rows %d-%d\n", what, now / 1000000, now % 1000000,
                     band.first, band.last);
    }
}

// The wait watcher of a log that names pages: the page the coming wait leaves on show,
// unless the last wait left the same. On the program's thread.
void logWaitPage() {
    static std::optional<std::uint64_t> lastLogged;
    std::uint64_t page = 0;
    {
        const std::lock_guard lock(displayLock);
        page = pictureChecksum(pageImage(shownPageNumber()));
    }
    if (page != lastLogged) {
        lastLogged = page;
        const long long now = microsecondsNow();
        std::fprintf(stderr, "wait %lld.%06lld page %016llx\n", now / 1000000, now % 1000000,
                     static_cast<unsigned long long>(page));
    }
}

// Written by setTitle under displayLock; applied by the display thread.
std::string pendingTitle;
bool titlePending = false;

bool isModifierOrLock(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_MODE:
        case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR:
        case SDLK_SCROLLLOCK:
            return true;
        default:
            return false;
    }
}

// The character that names a key without one of its own.
char specialKeyIdentity(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
            return 'H';
        case SDLK_DOWN:
            return 'P';
        case SDLK_LEFT:
            return 'K';
        case SDLK_RIGHT:
            return 'M';
        case SDLK_HOME:
            return 'G';
        case SDLK_END:
            return 'O';
        case SDLK_PAGEUP:
            return 'I';
        case SDLK_PAGEDOWN:
            return 'Q';
        case SDLK_INSERT:
            return 'R';
        default:
            break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<char>('a' + (key - SDLK_F1));
    }
    return '?';
}

void feedKeyDown(SDL_Keycode key) {
    if (isModifierOrLock(key)) {
        feedKey(KeyKind::Modifier, 0);
    } else if (key == SDLK_DELETE) {
        feedKey(KeyKind::Special, 'S');
    } else if ((key & SDLK_SCANCODE_MASK) != 0 || key == SDLK_UNKNOWN) {
        feedKey(KeyKind::Special, specialKeyIdentity(key));
    } else {
        // Keys that type a character carry it as their key code; beyond ASCII the
        // character is not needed, only that a key came.
        feedKey(KeyKind::Character, key < 0x80 ? static_cast<char>(key) : '?');
    }
}

int buttonBit(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return primaryButton;
        case SDL_BUTTON_RIGHT:
            return secondaryButton;
        case SDL_BUTTON_MIDDLE:
            return middleButton;
        default:
            return 0;
    }
}

std::optional<std::string_view> environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string_view>(value) : std::nullopt;
}

// Without a window the program can show nothing and read no key, so it ends here,
// whatever start-up step the program thread is at; exit() would wait for this thread.
[[noreturn]] void failToOpen(const std::string& reason) {
    std::fprintf(stderr, "tirvane: cannot open a window: %s\n", reason.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

#if TIRVANE_WITH_X11

// The X window of the program, for telling errors and events about it from others.
Window programWindow = 0;

// The window manager's frame is only known once the window is shown, so the fit leaves
// room for the borders and title bar of common themes.
constexpr int frameAllowanceWidth = 16;
constexpr int frameAllowanceHeight = 48;
// More than any settings manager writes; a longer blob is cut and so ignored.
constexpr long maxSettingsBytes = 1 << 16;

bool destroyedByAnother(const SDL_SysWMmsg& message) {
    return message.subsystem == SDL_SYSWM_X11 && message.msg.x11.event.type == DestroyNotify &&
           message.msg.x11.event.xdestroywindow.window == programWindow;
}

std::string describeDisplayFailure() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0) {
        return "no display to show it on (DISPLAY is not set)";
    }
    return std::string("display ") + display + " cannot be used: " + SDL_GetError();
}

// A protocol error is no reason to end: Xlib's default would exit() from this thread.
// Our own window destroyed by another program is the desktop closing it, which the next
// pass turns into a close request; any other error is only reported.
int onProtocolError(Display* /*display*/, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->resourceid == programWindow) {
        windowGone = true;
        return 0;
    }
    static bool reported = false;
    if (!reported) {
        std::fprintf(stderr, "tirvane: the display reported error %d on request %d\n",
                     error->error_code, error->request_code);
        reported = true;
    }
    return 0;
}

// The connection to the X server is gone: nothing can be shown or read any more. Xlib
// would end the process from this thread with exit(), whose clean-up then waits for
// this very thread; ending at once is the only sound way out.
int onDisplayLost(Display* /*display*/) {
    static constexpr char message[] = "tirvane: lost the connection to the display; ending\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(1);
}

// The X connection and the program's X window; nullptr on another window system.
Display* attachToX(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        programWindow = info.info.x11.window;
        return info.info.x11.display;
    }
    return nullptr;
}

// The Gdk/WindowScalingFactor of the screen's XSETTINGS manager, when one runs.
std::optional<int> xsettingsScalingFactor(Display* xDisplay) {
    const std::string selectionName = "_XSETTINGS_S" + std::to_string(DefaultScreen(xDisplay));
    // Without the selection's atom no manager has ever run on this server.
    const Atom selection = XInternAtom(xDisplay, selectionName.c_str(), True);
    const Window manager = selection != None ? XGetSelectionOwner(xDisplay, selection) : None;
    if (manager == None) {
        return std::nullopt;
    }
    const Atom settings = XInternAtom(xDisplay, "_XSETTINGS_SETTINGS", False);
    Atom type = None;
    int format = 0;
    unsigned long bytes = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // Should the manager go away meanwhile, the error is reported and no factor read.
    if (XGetWindowProperty(xDisplay, manager, settings, 0, maxSettingsBytes / 4, False, settings,
                           &type, &format, &bytes, &after, &data) != Success ||
        data == nullptr) {
        return std::nullopt;
    }
    std::optional<int> factor;
    if (format == 8) {
        factor = readWindowScalingFactor({data, bytes});
    }
    XFree(data);
    return factor;
}

// The scale the desktop asks for, read once; the X properties only when neither
// variable decides.
Presentation desktopScale(Display* xDisplay) {
    ScaleSignals signals;
    signals.tirvaneScale = environmentText("TIRVANE_SCALE");
    signals.gdkScale = environmentText("GDK_SCALE");
    const bool decided = (signals.tirvaneScale && readTirvaneScale(*signals.tirvaneScale)) ||
                         (signals.gdkScale && readGdkScale(*signals.gdkScale));
    if (!decided) {
        signals.windowScalingFactor = xsettingsScalingFactor(xDisplay);
        // Xlib read the root window's resources when it connected.
        if (const char* resources = XResourceManagerString(xDisplay)) {
            signals.resources = resources;
        }
    }
    return choosePresentation(signals);
}

// Sizes the still hidden window for the desktop's scale, as far as the work area allows.
void applyDesktopScale(SDL_Window* window, Display* xDisplay) {
    const Presentation wanted = desktopScale(xDisplay);
    if (wanted == Presentation{}) {
        return;
    }
    SDL_Rect work{};
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &work) != 0) {
        return;
    }
    const Presentation fitting =
        fitPresentation(wanted, work.w, work.h, frameAllowanceWidth, frameAllowanceHeight);
    if (fitting != Presentation{}) {
        SDL_SetWindowSize(window, fitting.width, fitting.height);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

// Whether SDL is to run on its Wayland driver: asked for by name, or no X server to use.
bool waylandExpected() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && *driver != 0) {
        return std::string_view(driver).starts_with("wayland");
    }
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x == nullptr || *x == 0) && wayland != nullptr && *wayland != 0;
}

// Which of SDL's drivers may serve the window: only those that give a desktop window, since
// SDL would otherwise fall back to an off-screen driver and the program would run on,
// showing nothing to anyone.
const char* windowDrivers() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland != nullptr && *wayland != 0 ? "x11,wayland" : "x11";
}

// Attaches the X11 rules to the still hidden window, when X11 serves it.
void followWindowSystemRules(SDL_Window* window) {
    Display* xDisplay = attachToX(window);
    if (xDisplay != nullptr) {
        XSetIOErrorHandler(onDisplayLost);
        XSetErrorHandler(onProtocolError);
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);  // to learn of the window's destruction
        applyDesktopScale(window, xDisplay);
    }
}

// An X11 window keeps the size it was given at start.
bool followScaleChanges(SDL_Window* /*window*/) {
    return false;
}

// Keys are read as key codes, never as composed text, so the locale's compose table, whose
// parsing is three quarters of the work of opening the window, is not loaded. Nothing here
// needs D-Bus (the screen saver is left alone, keys are not composed), yet SDL connects to
// the session bus. Without one, libdbus would run dbus-launch on every start, which can
// leave a bus daemon behind after the tool has ended.
void prepareEnvironment() {
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

#else  // Windows

bool destroyedByAnother(const SDL_SysWMmsg& /*message*/) {
    return false;
}

std::string describeDisplayFailure() {
    return SDL_GetError();
}

bool waylandExpected() {
    return false;
}

const char* windowDrivers() {
    return "windows";
}

// The executable's manifest makes the program aware of each monitor's dpi, so Windows
// neither stretches nor blurs the window: it is sized here for the monitor's dpi, and
// SDL counts its size and the pointer in the screen's own pixels.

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

#endif

// Called with displayLock held.
void feedEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            feedPointerMoved(toPagePosition(event.motion.x, pointerArea.width, PageWidth),
                             toPagePosition(event.motion.y, pointerArea.height, PageHeight));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            feedPointerMoved(toPagePosition(event.button.x, pointerArea.width, PageWidth),
                             toPagePosition(event.button.y, pointerArea.height, PageHeight));
            feedButton(buttonBit(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
            // A finger that lifts has left: touch has no hover, so no item stays lit.
            if (event.type == SDL_MOUSEBUTTONUP && event.button.which == SDL_TOUCH_MOUSEID) {
                feedPointerLeft();
            }
            break;
        case SDL_MOUSEWHEEL:
            feedWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                      : event.wheel.y);
            break;
        case SDL_KEYDOWN:
            feedKeyDown(event.key.keysym.sym);
            break;
        case SDL_SYSWMEVENT:
            if (destroyedByAnother(*event.syswm.msg)) {
                windowGone = true;
            }
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    feedActivation(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    feedActivation(false);
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    feedPointerLeft();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    feedCloseRequest();  // the window stays open until the program ends
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    requestFullRepaint();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

// Copies rows of the shown page into the window surface at the presentation's size;
// displayLock held. `rows` are the surface rows that show them.
void copyRows(const RowBand& band, const RowBand& rows) {
    if (presentation.width < PageWidth || presentation.height < PageHeight) {
        return;  // a surface smaller than the page would be written past its end
    }
    const Image& page = pageImage(shownPageNumber());
    auto* target = static_cast<Uint8*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(rows.first) * surface->pitch;
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        copyPresentedRows(page, band.first, band.last, presentation, target, surface->pitch);
        return;
    }
    // Any other surface format is converted, when scaled from a presented copy of the band.
    const int count = rows.last - rows.first + 1;
    const int pitch = presentation.width * static_cast<int>(sizeof(Pixel));
    const Pixel* source = page.row(band.first);
    static std::vector<Pixel> presented;
    if (presentation != Presentation{}) {
        presented.resize(static_cast<std::size_t>(presentation.width) * count);
        copyPresentedRows(page, band.first, band.last, presentation,
                          reinterpret_cast<Uint8*>(presented.data()), pitch);
        source = presented.data();
    }
    SDL_ConvertPixels(presentation.width, count, SDL_PIXELFORMAT_RGB888, source, pitch, format,
                      target, surface->pitch);
}

// The window's surface anew, and the presentation and pointer area that go with it. A
// surface of the page's size or more is all the copies need; failing that, nothing is
// shown, and the pointer is taken as it comes rather than divided by a size of nothing.
void takeSurface(SDL_Window* window, bool onWayland) {
    surface = SDL_GetWindowSurface(window);
    presentation = surface != nullptr ? Presentation{surface->w, surface->h} : Presentation{0, 0};
    const bool sized = presentation.width > 0 && presentation.height > 0;
    pointerArea = !onWayland && sized ? presentation : Presentation{};
}

// What a pass copied: the window rows that the changed page rows cover, and, when the
// log names pages, the checksum of the page the window then shows.
struct CopiedRows {
    RowBand rows;
    std::optional<std::uint64_t> page;
};

// Copies the changed rows of the shown page into the window surface; displayLock held.
CopiedRows copyChanges(const RowBand& band) {
    if (band.empty() || surface == nullptr) {
        return {};
    }
    const RowBand rows = presentedRows(band.first, band.last, PageHeight, presentation.height);
    copyRows(band, rows);
    if (!logPages) {
        return {rows, std::nullopt};
    }
    return {rows, pictureChecksum(pageImage(shownPageNumber()))};
}

// Sends the copied rows to the window system.
void sendRows(SDL_Window* window, const RowBand& band, const CopiedRows& copied) {
    if (copied.rows.empty()) {
        return;
    }
    const SDL_Rect rect = {0, copied.rows.first, presentation.width,
                           copied.rows.last - copied.rows.first + 1};
    SDL_UpdateWindowSurfaceRects(window, &rect, 1);
    if (logPresentation) {
        logEvent("present", band, copied.page);
    }
}

// Sleeps until the window system has input or the shown page has changed, so a change
// is presented at once; with neither, a pass still comes every idlePassMs. An event
// that ends the wait is kept for the next pass.
void waitForWork(bool canWaitLong, std::vector<SDL_Event>& events) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(canWaitLong ? idlePassMs : passPauseMs)) !=
        0) {
        events.push_back(event);
    }
}

void runDisplay() {
    // Without this, SDL serves the window surface through OpenGL, which on a machine
    // without a GPU is a software renderer: ten times the CPU and six times the memory.
    // Its Wayland driver has no surface of its own, and with the hint it gives none.
    if (!waylandExpected()) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // SDL keeps the screen from blanking unless told otherwise; a tool that may sit open
    // all day must not hold off the screen saver.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Leave SIGINT and SIGTERM to their usual meaning instead of turning them into events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, windowDrivers());
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        failToOpen(describeDisplayFailure());
    }
    wakeEventType = SDL_RegisterEvents(1);
#ifdef _WIN32
    // Before any event: setting a filter empties the queue.
    SDL_SetEventFilter(noteDpiChange, nullptr);
#endif
    // On Wayland the compositor scales the window by the output's integer scale and
    // reports the pointer in page positions; on X11 the window is sized here.
    const bool onWayland = std::string_view(SDL_GetCurrentVideoDriver()) == "wayland";
    if (onWayland) {
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    }
    // The title setTitle gave meanwhile goes with the window, not in a later request.
    std::string title;
    {
        const std::lock_guard lock(displayLock);
        if (titlePending) {
            title = pendingTitle;
            titlePending = false;
        }
    }
    // Hidden until it has its size, so it is mapped once, centred at that size.
    SDL_Window* window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, PageWidth, PageHeight,
        SDL_WINDOW_HIDDEN | (onWayland ? SDL_WINDOW_ALLOW_HIGHDPI : 0));
    if (window == nullptr) {
        failToOpen(SDL_GetError());
    }
    followWindowSystemRules(window);
    SDL_ShowWindow(window);
    // On X11 and Windows the surface has the size given above. A high-DPI Wayland
    // surface may come in the output's pixels.
    takeSurface(window, onWayland);
    if (surface == nullptr) {
        failToOpen(SDL_GetError());
    }
    SDL_RaiseWindow(window);
    if (logPresentation) {
        logEvent("opened", {});
    }
    // From here a change of the shown page wakes this thread. It fires under displayLock,
    // for the first change after each pass has taken them, so one wake-up waits at most.
    {
        const std::lock_guard lock(displayLock);
        setShownPageWatcher([] {
            // On X11 the wake-up is a message to the window, which must exist.
            if (!windowGone) {
                SDL_Event wake{};
                wake.type = wakeEventType;
                SDL_PushEvent(&wake);
            }
        });
    }
    // X11 and Windows wait in SDL for input and the wake-up alike, so an idle pass comes
    // only every idlePassMs; Wayland keeps the short pause it had before such a wait.
    const bool canWaitLong = !onWayland;
    std::vector<SDL_Event> events;
    // The first pass presents before it reads any event: SDL takes milliseconds over the
    // new window's first events (mapping, focus, the keyboard's state), and the page can
    // be shown without them.
    bool firstPass = true;
    bool goneReported = false;
    while (keepPresenting.load()) {
        SDL_Event event;
        while (!firstPass && SDL_PollEvent(&event) != 0) {
            events.push_back(event);
        }
        bool resized = followScaleChanges(window);
        for (const SDL_Event& e : events) {
            resized = resized ||
                      (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
        }
        if (resized) {
            takeSurface(window, onWayland);
        }
        bool retitle = false;
        RowBand band;
        CopiedRows copied;
        {
            const std::lock_guard lock(displayLock);
            for (const SDL_Event& e : events) {
                feedEvent(e);
            }
            if (titlePending) {
                title = pendingTitle;
                titlePending = false;
                retitle = true;
            }
            if (resized) {
                requestFullRepaint();
            }
            band = takeShownPageChanges();
            if (surface == nullptr) {
                band = {};  // nothing to show on until a surface can be had again
            }
            if (windowGone) {
                band = {};
                if (!goneReported) {
                    feedCloseRequest();  // the desktop took the window away: as if closed
                    goneReported = true;
                }
            }
            copied = copyChanges(band);
        }
        if (retitle) {
            SDL_SetWindowTitle(window, title.c_str());
        }
        sendRows(window, band, copied);
        events.clear();
        if (!firstPass) {
            waitForWork(canWaitLong, events);
        }
        firstPass = false;
    }
    // A last pass, so that what the program drew last, such as the black end of the
    // closing wipe, reaches the window also when this thread was last given the processor
    // before it was drawn.
    RowBand band;
    CopiedRows copied;
    {
        const std::lock_guard lock(displayLock);
        setShownPageWatcher(nullptr);
        band = takeShownPageChanges();
        if (!windowGone) {
            copied = copyChanges(band);
        }
    }
    if (!windowGone) {
        sendRows(window, band, copied);
    }
    // A window another program destroyed must not be destroyed again: SDL would wait
    // for news of it from the server for ever. The process is ending anyway.
    if (!windowGone) {
        SDL_DestroyWindow(window);
        SDL_Quit();
    }
}

void closeScreen() {
    keepPresenting.store(false);
    if (displayThread.joinable()) {
        displayThread.join();
    }
}

}  // namespace

void openScreen(int width, int height, int /*depth*/, int /*pages*/, int /*flags*/,
                int /*refreshRate*/) {
    if (displayThread.joinable() || width != PageWidth || height != PageHeight) {
        return;
    }
    {
        const std::lock_guard lock(displayLock);
        resetInputState();
        requestFullRepaint();
    }
    prepareEnvironment();
    const char* log = std::getenv("TIRVANE_PRESENT_LOG");
    logPresentation = log != nullptr && *log != 0 && *log != '0';
    logPages = logPresentation && std::string_view(log) == "pages";
    if (logPages) {
        setWaitWatcher(logWaitPage);
    }
    keepPresenting.store(true);
    // The window is opened on the display thread while start-up goes on: the pictures
    // load while the window manager maps the window, and the first frame shows as soon
    // as both are done.
    displayThread = std::thread(runDisplay);
    // Runs before the Pages and the lock are destroyed, since they exist already.
    std::atexit(closeScreen);
}

void setTitle(const std::string& title) {
    const std::lock_guard lock(displayLock);
    pendingTitle = title;
    titlePending = true;
}
