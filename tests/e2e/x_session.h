// A real X session for end-to-end tests: an Xvfb server with the openbox window
// manager, the real program started in it, real input through XTest, and
// screenshots of its window.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "display/pages.h"

// The screen of every test under wine. Wine takes the screen's size from the display of
// the first program it shows and keeps it while its server runs, whichever display later
// programs show on; this one has room for the largest dense-screen window and its frame.
inline constexpr int wineScreenWidth = 2560;
inline constexpr int wineScreenHeight = 1600;

// A wait for the program, stretched by TIRVANE_E2E_TIME_SCALE: sanitizer builds run it
// several times slower, and their test presets say how much.
std::chrono::milliseconds stretched(std::chrono::milliseconds timeout);

// Starts Xvfb and openbox once for the whole test program; sets DISPLAY.
class XSession {
public:
    static XSession& get();
    Display* display() const { return display_; }
    std::string displayName() const { return name_; }
    int windowManagerPid() const { return openboxPid_; }
    // Ends the server; the next call to get() starts a fresh one.
    void stopServer();
    bool serverRunning() const;
    // The size of the screen the server is to have, 1280 x 1024 (under wine the wine
    // screen's) unless asked otherwise; a running server of another size is ended, and
    // get() starts one of this size.
    static void useScreen(int width, int height);

private:
    XSession();
    static XSession& instance();
    void start();
    int screenWidth_ = 1280;
    int screenHeight_ = 1024;
    Display* display_ = nullptr;
    std::string name_;
    int xvfbPid_ = -1;
    int openboxPid_ = -1;
};

// One run of the program under test.
class ProgramRun {
public:
    // Starts the program in `workingDirectory` (the project root by default); `program`
    // starts another executable in its place, such as an installed launcher or a
    // nested compositor, with `arguments`.
    explicit ProgramRun(const std::string& workingDirectory = "",
                        const std::vector<std::string>& extraEnvironment = {},
                        const std::string& program = "",
                        const std::vector<std::string>& arguments = {});
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Waits for the program's window to be mapped, titled and focused; false on timeout.
    bool waitForWindow(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits only for the window manager to show the window: the first moment a user
    // could click its close button.
    bool waitForWindowToShow(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Asks the window manager to give the window the focus.
    void activate() const;
    // Waits until the window manager has given the window the focus.
    bool waitUntilActive(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    Window window() const { return window_; }
    std::string title() const;
    // The size of the window's drawing area.
    std::pair<int, int> size() const;

    // Real input, in drawing-area coordinates.
    void moveTo(int x, int y) const;
    void click(int x, int y, unsigned button = 1) const;
    // The pointer jumps there and the button is pressed and released, all in one burst,
    // as a touch screen's tap or a scripted click sends them: they arrive between two of
    // the program's polls.
    void instantClick(int x, int y, unsigned button = 1) const;
    // A primary click the program is known to have seen: the button is held until the
    // window shows `whileDown` inside `area`, and pressed afresh after a second in case
    // a change of focus made the program forget it. Holding is safe: a held button
    // only repeats what its first frame did.
    bool clickShowing(int x, int y, const Image& whileDown, const Rect& area,
                      std::chrono::milliseconds timeout = std::chrono::seconds(3)) const;
    bool clickShowing(int x, int y, const Image& whileDown,
                      std::chrono::milliseconds timeout = std::chrono::seconds(3)) const;
    void pressButton(unsigned button, bool down) const;
    // A key goes out only once every pointer event sent before it has been delivered,
    // so that it never acts as a modifier of an earlier click or wheel step.
    void tapKey(unsigned long keysym) const;
    void pressKey(unsigned long keysym, bool down) const;
    // Asks the window manager to close the window, as a click on its close button does.
    void requestClose() const;

    // The drawing area as 0x00RRGGBB pixels, or nothing when the window is gone; for a
    // window shown at a scale, that many times 640 x 480.
    std::optional<Image> screenshot(int scale = 1) const;
    // The top-left width x height pixels of the drawing area, for a window of that size.
    std::optional<Image> screenshot(int width, int height) const;
    // The same into `image`, whose size says how many pixels; false when the window is gone.
    bool takeScreenshot(Image& image) const;
    // Polls screenshots until `shown` accepts one; the last one taken goes to `last`.
    bool waitForShot(const std::function<bool(const Image&)>& shown,
                     std::chrono::milliseconds timeout, Image* last = nullptr) const;
    // Polls screenshots until one equals `expected` (inside `area`, when given).
    bool waitForPicture(const Image& expected, std::chrono::milliseconds timeout,
                        Image* last = nullptr) const;
    bool waitForArea(const Image& expected, const Rect& area, std::chrono::milliseconds timeout,
                     Image* last = nullptr) const;

    // Waits for the process to end; the exit status, or nothing on timeout.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    bool running();
    std::string standardError() const;
    // A line of /proc/<pid>/status, such as VmRSS or VmHWM, in kB.
    long statusKb(const char* field) const;
    int pid() const { return pid_; }
    // When the process was started, on the clock of the program's presentation log.
    std::chrono::steady_clock::time_point started() const { return started_; }
    // User plus system CPU time the process has used so far.
    std::chrono::milliseconds cpuTime() const;

private:
    // Sends a pointer motion to (x, y) of the drawing area, without waiting for the server.
    void fakeMotion(int x, int y) const;

    int pid_ = -1;
    std::chrono::steady_clock::time_point started_;
    bool reaped_ = false;
    int exitStatus_ = -1;
    Window window_ = 0;
    std::string stderrPath_;
};

// Whether TIRVANE_E2E_PROGRAM starts the program under wine, as the Windows edition's
// tests do.
bool programRunsUnderWine();
// The desktop's dpi (LogPixels) in the wine prefix the program runs in, as Windows'
// display settings give it, for the life of this object; the prefix's default after.
class WineDesktopDpi {
public:
    explicit WineDesktopDpi(int dpi);
    ~WineDesktopDpi();
    WineDesktopDpi(const WineDesktopDpi&) = delete;
    WineDesktopDpi& operator=(const WineDesktopDpi&) = delete;
};

// A plain window of the test's own, to take the focus from the program.
class OtherWindow {
public:
    OtherWindow();
    ~OtherWindow();
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;
    // Asks the window manager for the focus and waits until it is given.
    bool activate() const;
    Window window() const { return window_; }

private:
    Window window_ = 0;
};

// The number of pixels that differ, and the first of them for messages.
struct PictureDifference {
    long count = 0;
    int x = -1;
    int y = -1;
    Pixel expected = 0;
    Pixel actual = 0;
};
PictureDifference comparePictures(const Image& expected, const Image& actual);
PictureDifference comparePictures(const Image& expected, const Image& actual, const Rect& area);
// Whether the two agree inside `area`; stops at the first difference.
bool samePixels(const Image& expected, const Image& actual, const Rect& area);
inline constexpr Rect wholePage{0, 0, PageWidth - 1, PageHeight - 1};
std::string describe(const PictureDifference& difference);
// Writes a picture as a binary PPM, for looking at a failure.
void writePpm(const Image& image, const std::string& path);
