// The desktop's window backend, on a display thread of its own; it and the rules of its
// window system (x11_window_rules.cpp or win32_window_rules.cpp) are the only code that
// talks to SDL. Every pass it drains the window system's events, feeds them to
// the input rules and copies the changed rows of the shown page into the window,
// holding the display lock only for the in-memory part, never across a call that
// may wait on the window system.
#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "display/input_state.h"
#include "display/nearest_pixel.h"
#include "display/pages.h"
#include "display/presentation.h"
#include "display/screen.h"
#include "display/window_system_rules.h"

std::atomic<bool> windowGone{false};

namespace {

constexpr Uint32 passPauseMs = 10;
// With nothing to present and no input, a pass has nothing to do: the thread sleeps longer,
// since both a change of the shown page and input wake it at once.
constexpr Uint32 idlePassMs = 100;

std::thread displayThread;
std::atomic<bool> keepPresenting{false};

// Set from TIRVANE_PRESENT_LOG: every pass that sends rows says when and which, on
// stderr, for the scripts that measure start-up, latency and idle cost.
bool logPresentation = false;
// Set when TIRVANE_PRESENT_LOG is "pages": each such pass also names, by its checksum,
// the page the window presents after it, and each wait of the program the page it leaves
// on show, when that differs from the last wait's. The tests hold that record against
// the composed frames; the checksums cost a pass and a wait a read of the whole page.
bool logPages = false;

// The window's surface and the size it presents the page at, taken anew whenever the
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

// Without a window the program can present nothing and read no key, so it ends here,
// whatever start-up step the program thread is at; exit() would wait for this thread.
[[noreturn]] void failToOpen(const std::string& reason) {
    std::fprintf(stderr, "tirvane: cannot open a window: %s\n", reason.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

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
// displayLock held. `rows` are the surface rows that present them.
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
// presented, and the pointer is taken as it comes rather than divided by a size of nothing.
void takeSurface(SDL_Window* window, bool onWayland) {
    surface = SDL_GetWindowSurface(window);
    presentation = surface != nullptr ? Presentation{surface->w, surface->h} : Presentation{0, 0};
    const bool sized = presentation.width > 0 && presentation.height > 0;
    pointerArea = !onWayland && sized ? presentation : Presentation{};
}

// What a pass copied: the window rows that the changed page rows cover, and, when the
// log names pages, the checksum of the page the window then presents.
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
    watchWindowSystemEvents();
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
    // only every idlePassMs; on Wayland a pass comes every passPauseMs.
    const bool canWaitLong = !onWayland;
    std::vector<SDL_Event> events;
    // The first pass presents before it reads any event: SDL takes milliseconds over the
    // new window's first events (mapping, focus, the keyboard's state), and the page can
    // be presented without them.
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
                band = {};  // nothing to present on until a surface can be had again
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
    // load while the window manager maps the window, and the first frame is presented as soon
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
