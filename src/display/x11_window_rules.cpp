// The X11 rules of the SDL window: an X error is reported rather than fatal, a window
// destroyed by another program is closed like any other, a lost connection ends the
// process at once, and the window opens at the scale the desktop asks for. Only
// non-browser builds off Windows link this file.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "display/presentation.h"
#include "display/scale_signals.h"
#include "display/window_placement.h"
#include "display/window_system_rules.h"
#include "display/xsettings.h"

namespace {

// The X window of the program, for telling errors and events about it from others.
Window programWindow = 0;

// The window manager's frame is only known once the window is mapped, so the fit leaves
// room for the borders and title bar of common themes.
constexpr int frameAllowanceWidth = 16;
constexpr int frameAllowanceHeight = 48;
// More than any settings manager writes; a longer blob is cut and so ignored.
constexpr long maxSettingsBytes = 1 << 16;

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

// The connection to the X server is gone: nothing can be presented or read any more. Xlib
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

// The presentation the desktop's scale asks for, read once; the X properties only when
// neither variable decides.
Presentation desktopPresentation(Display* xDisplay) {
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
    const Presentation wanted = desktopPresentation(xDisplay);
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

}  // namespace

// Keys are read as key codes, never as composed text, so the locale's compose table, whose
// parsing is three quarters of the work of opening the window, is not loaded. Nothing here
// needs D-Bus (the screen saver is left alone, keys are not composed), yet SDL connects to
// the session bus. Without one, libdbus would run dbus-launch on every start, which can
// leave a bus daemon behind after the tool has ended.
void prepareEnvironment() {
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

// Only those that give a desktop window, since SDL would otherwise fall back to an
// off-screen driver and the program would run on, presenting nothing to anyone.
const char* windowDrivers() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland != nullptr && *wayland != 0 ? "x11,wayland" : "x11";
}

// Asked for by name, or no X server to use.
bool waylandExpected() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && *driver != 0) {
        return std::string_view(driver).starts_with("wayland");
    }
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x == nullptr || *x == 0) && wayland != nullptr && *wayland != 0;
}

std::string describeDisplayFailure() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0) {
        return "no display to show it on (DISPLAY is not set)";
    }
    return std::string("display ") + display + " cannot be used: " + SDL_GetError();
}

// X11 messages about the window come as SDL events, which feedEvent hands to
// destroyedByAnother; no filter is needed.
void watchWindowSystemEvents() {}

// The X11 rules, when X11 serves the window; on SDL's Wayland driver the compositor
// scales the window itself.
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

bool destroyedByAnother(const SDL_SysWMmsg& message) {
    return message.subsystem == SDL_SYSWM_X11 && message.msg.x11.event.type == DestroyNotify &&
           message.msg.x11.event.xdestroywindow.window == programWindow;
}
