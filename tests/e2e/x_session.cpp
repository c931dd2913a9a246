// Xvfb and openbox are started by the tests themselves, so the suite runs the same on
// a developer's desktop and on a machine without one. Waits poll what the X server
// shows with short sleeps and generous limits, so a busy machine makes them slower,
// never wrong. The few fixed pauses left stretch with TIRVANE_E2E_TIME_SCALE.
#include "e2e/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/prctl.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

std::chrono::milliseconds stretched(std::chrono::milliseconds timeout) {
    static const double scale = [] {
        const char* text = std::getenv("TIRVANE_E2E_TIME_SCALE");
        const double value = text != nullptr ? std::strtod(text, nullptr) : 1.0;
        return value >= 1.0 ? value : 1.0;
    }();
    return std::chrono::milliseconds(
        static_cast<long long>(static_cast<double>(timeout.count()) * scale));
}

namespace {

using Clock = std::chrono::steady_clock;

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void stretchedPause(int ms) {
    std::this_thread::sleep_for(stretched(std::chrono::milliseconds(ms)));
}

int spawn(const std::vector<std::string>& argv, const std::string& directory,
          const std::vector<std::string>& environment, const std::string& stderrPath,
          int keepFd = -1) {
    const int pid = fork();
    if (pid != 0) {
        return pid;
    }
    setpgid(0, 0);
    // Nothing started here outlives the test that started it, even when the test crashes.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (!directory.empty() && chdir(directory.c_str()) != 0) {
        _exit(127);
    }
    for (const std::string& entry : environment) {
        putenv(const_cast<char*>(entry.c_str()));
    }
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    const int errFd =
        stderrPath.empty() ? devNull : open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(errFd, STDERR_FILENO);
    for (int fd = 3; fd < 256; ++fd) {
        if (fd != keepFd) {
            close(fd);
        }
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

Atom atom(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

std::optional<unsigned long> cardinalProperty(Display* display, Window window, Atom property,
                                              Atom type) {
    Atom actualType = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &format,
                           &items, &after, &data) != Success ||
        data == nullptr) {
        return std::nullopt;
    }
    std::optional<unsigned long> value;
    if (items == 1 && format == 32) {
        value = *reinterpret_cast<unsigned long*>(data);
    }
    XFree(data);
    return value;
}

std::string textProperty(Display* display, Window window) {
    Atom actualType = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, atom(display, "_NET_WM_NAME"), 0, 1024, False,
                           atom(display, "UTF8_STRING"), &actualType, &format, &items, &after,
                           &data) == Success &&
        data != nullptr) {
        text.assign(reinterpret_cast<char*>(data), items);
        XFree(data);
    }
    if (text.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) != 0 && name != nullptr) {
            text = name;
            XFree(name);
        }
    }
    return text;
}

// The top-level client window of a process, found by its _NET_WM_PID.
Window findClient(Display* display, Window root, int pid) {
    Window parent = 0;
    Window rootReturn = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        const auto owner =
            cardinalProperty(display, children[i], atom(display, "_NET_WM_PID"), XA_CARDINAL);
        if (owner && static_cast<int>(*owner) == pid) {
            found = children[i];
        } else {
            found = findClient(display, children[i], pid);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

int ignoreXErrors(Display* /*display*/, XErrorEvent* /*event*/) {
    return 0;
}

bool viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

bool isActive(Display* display, Window window) {
    const Window root = DefaultRootWindow(display);
    const auto active =
        cardinalProperty(display, root, atom(display, "_NET_ACTIVE_WINDOW"), XA_WINDOW);
    return active && *active == window;
}

// Polls `done` every 10 ms until it holds or the stretched timeout passes.
template <typename Done>
bool pollUntil(std::chrono::milliseconds timeout, Done done) {
    const auto deadline = Clock::now() + stretched(timeout);
    for (;;) {
        if (done()) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        pause(10);
    }
}

// The window manager's click-to-focus binding grabs each press on a client synchronously,
// which holds back every pointer event after it until the window manager has seen the
// press; keys are not held. A key sent meanwhile would reach the server before those
// pointer events and so act as their modifier: Alt with the wheel switches desktops, with
// the middle button takes the focus away. Once another client can grab the pointer,
// nothing is held any more.
void waitUntilPointerIsFree(Display* display) {
    pollUntil(std::chrono::seconds(5), [display] {
        if (XGrabPointer(display, DefaultRootWindow(display), False, 0, GrabModeAsync,
                         GrabModeAsync, None, None, CurrentTime) != GrabSuccess) {
            return false;
        }
        XUngrabPointer(display, CurrentTime);
        XSync(display, False);
        return true;
    });
}

// Screenshots through memory shared with the server, which writes the pixels where the
// harness reads them: no copy through the socket and no new buffer for each shot, as waits
// take many a second. One segment serves every size; `usable` goes false for good when
// the server cannot share it, and shots then come through the socket.
struct SharedShots {
    Display* display = nullptr;
    XShmSegmentInfo segment{};
    std::size_t bytes = 0;  // of the attached segment; 0 when there is none
    XImage* image = nullptr;
    bool usable = true;
};
SharedShots sharedShots;

void dropSharedImage() {
    if (sharedShots.image != nullptr) {
        sharedShots.image->data = nullptr;  // the segment's, not Xlib's to free
        XDestroyImage(sharedShots.image);
        sharedShots.image = nullptr;
    }
}

void detachSegment() {
    if (sharedShots.bytes > 0) {
        XShmDetach(sharedShots.display, &sharedShots.segment);
        XSync(sharedShots.display, False);
        shmdt(sharedShots.segment.shmaddr);
        sharedShots.bytes = 0;
    }
}

// A segment of at least `bytes`, attached on both sides; false if there can be none.
bool attachSegment(std::size_t bytes) {
    SharedShots& shared = sharedShots;
    if (bytes <= shared.bytes) {
        return true;
    }
    detachSegment();
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) {
        return false;
    }
    void* address = shmat(id, nullptr, 0);
    const bool mapped = address != reinterpret_cast<void*>(-1);
    if (mapped) {
        shared.segment.shmid = id;
        shared.segment.shmaddr = static_cast<char*>(address);
        shared.segment.readOnly = False;
        XShmAttach(shared.display, &shared.segment);
        XSync(shared.display, False);
        shared.bytes = bytes;
    }
    // Gone once both sides have let go, even if the harness is killed.
    shmctl(id, IPC_RMID, nullptr);
    return mapped;
}

// Lets go of the shared segment before the display closes.
void releaseSharedShots() {
    dropSharedImage();
    detachSegment();
    sharedShots = {};
}

// An image of `width` x `height` in the shared segment, or nullptr.
XImage* sharedImage(Display* display, int width, int height) {
    SharedShots& shared = sharedShots;
    if (shared.display != display) {
        releaseSharedShots();
        shared.display = display;
        shared.usable = XShmQueryExtension(display) != False;
    }
    if (!shared.usable) {
        return nullptr;
    }
    if (shared.image != nullptr && shared.image->width == width && shared.image->height == height) {
        return shared.image;
    }
    dropSharedImage();
    const int screen = DefaultScreen(display);
    shared.image =
        XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                        ZPixmap, nullptr, &shared.segment, width, height);
    if (shared.image == nullptr ||
        !attachSegment(static_cast<std::size_t>(shared.image->bytes_per_line) *
                       static_cast<std::size_t>(height))) {
        dropSharedImage();
        shared.usable = false;
        return nullptr;
    }
    shared.image->data = shared.segment.shmaddr;
    return shared.image;
}

}  // namespace

// ---- XSession ----

XSession& XSession::instance() {
    static XSession session;
    return session;
}

XSession& XSession::get() {
    XSession& session = instance();
    if (!session.serverRunning()) {
        session.start();
        static const bool stopAtExit = std::atexit([] { XSession::get().stopServer(); }) == 0;
        (void)stopAtExit;
    }
    return session;
}

XSession::XSession() {
    if (programRunsUnderWine()) {
        screenWidth_ = wineScreenWidth;
        screenHeight_ = wineScreenHeight;
    }
}

void XSession::start() {
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const std::string screen =
        std::to_string(screenWidth_) + "x" + std::to_string(screenHeight_) + "x24";
    xvfbPid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                      "-nolisten", "tcp", "-noreset"},
                     "", {}, "", fds[1]);
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        throw std::runtime_error("Xvfb did not start");
    }
    name_ = ":" + number;
    setenv("DISPLAY", name_.c_str(), 1);
    display_ = XOpenDisplay(name_.c_str());
    if (display_ == nullptr) {
        throw std::runtime_error("cannot connect to Xvfb at " + name_);
    }
    XSetErrorHandler(ignoreXErrors);
    openboxPid_ = spawn({"openbox", "--sm-disable"}, "", {}, "");
    const Window root = DefaultRootWindow(display_);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (
        !cardinalProperty(display_, root, atom(display_, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW) &&
        Clock::now() < deadline) {
        pause(20);
    }
    // openbox announces itself before it has finished starting, and a window mapped in
    // that moment stays unmapped for good; a window that it has shown proves it ready.
    // Each probe waits longer than the last, so that a busy machine still gets one in.
    bool ready = false;
    auto patience = std::chrono::milliseconds(100);
    const auto probeDeadline = Clock::now() + stretched(std::chrono::seconds(10));
    while (!ready && Clock::now() < probeDeadline) {
        const Window probe = XCreateSimpleWindow(display_, root, 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(display_, probe);
        XSync(display_, False);
        ready = pollUntil(patience, [&] {
            return viewable(display_, probe) &&
                   cardinalProperty(display_, probe, atom(display_, "WM_STATE"),
                                    atom(display_, "WM_STATE"))
                       .has_value();
        });
        patience *= 2;
        XDestroyWindow(display_, probe);
        XSync(display_, False);
    }
    if (!ready) {
        throw std::runtime_error("openbox did not start managing windows");
    }
}

void XSession::stopServer() {
    if (display_ != nullptr) {
        releaseSharedShots();
        XCloseDisplay(display_);
        display_ = nullptr;
    }
    for (int* pid : {&openboxPid_, &xvfbPid_}) {
        if (*pid > 0) {
            kill(*pid, SIGTERM);
            waitpid(*pid, nullptr, 0);
            *pid = -1;
        }
    }
}

bool XSession::serverRunning() const {
    return display_ != nullptr;
}

void XSession::useScreen(int width, int height) {
    XSession& session = instance();
    if (session.screenWidth_ != width || session.screenHeight_ != height) {
        session.stopServer();
        session.screenWidth_ = width;
        session.screenHeight_ = height;
    }
}

// ---- ProgramRun ----

namespace {

// The command that starts the program under test: the one built beside these tests, or
// the words of TIRVANE_E2E_PROGRAM, such as "wine64 build/windows/tirvane.exe", so the
// same tests drive another build of it.
std::vector<std::string> programCommand() {
    const char* setting = std::getenv("TIRVANE_E2E_PROGRAM");
    if (setting == nullptr || *setting == 0) {
        return {TIRVANE_BINARY};
    }
    std::vector<std::string> words;
    std::istringstream text(setting);
    for (std::string word; text >> word;) {
        words.push_back(word);
    }
    return words;
}

// The wine of TIRVANE_E2E_PROGRAM, or nothing when the program runs on its own.
std::optional<std::string> programWine() {
    const std::vector<std::string> words = programCommand();
    const std::string& first = words.front();
    const std::string name = first.substr(first.rfind('/') + 1);
    return words.size() > 1 && name.rfind("wine", 0) == 0 ? std::optional(first) : std::nullopt;
}

// Runs wine's reg with these arguments and waits for it, so that a program started
// afterwards reads the registry as it leaves it. Without wine there is nothing to set.
void wineRegistry(const std::vector<std::string>& arguments) {
    const auto wine = programWine();
    if (!wine) {
        return;
    }
    std::vector<std::string> argv = {*wine, "reg"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const int pid = spawn(argv, "", {}, "");
    int status = 0;
    waitpid(pid, &status, 0);
}

constexpr const char* desktopSettings = "HKCU\\Control Panel\\Desktop";

}  // namespace

bool programRunsUnderWine() {
    return programWine().has_value();
}

WineDesktopDpi::WineDesktopDpi(int dpi) {
    wineRegistry({"add", desktopSettings, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                  std::to_string(dpi), "/f"});
}

WineDesktopDpi::~WineDesktopDpi() {
    wineRegistry({"delete", desktopSettings, "/v", "LogPixels", "/f"});
}

ProgramRun::ProgramRun(const std::string& workingDirectory,
                       const std::vector<std::string>& extraEnvironment, const std::string& program,
                       const std::vector<std::string>& arguments) {
    XSession::get();
    char path[] = "/tmp/tirvane-e2e-stderr-XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0) {
        close(fd);
    }
    stderrPath_ = path;
    started_ = Clock::now();
    std::vector<std::string> argv = program.empty() ? programCommand() : std::vector{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    pid_ = spawn(argv, workingDirectory.empty() ? TIRVANE_SOURCE_DIR : workingDirectory,
                 extraEnvironment, stderrPath_);
}

ProgramRun::~ProgramRun() {
    if (!reaped_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    std::remove(stderrPath_.c_str());
}

bool ProgramRun::waitForWindow(std::chrono::milliseconds timeout) {
    Display* display = XSession::get().display();
    const Window root = DefaultRootWindow(display);
    const auto deadline = Clock::now() + stretched(timeout);
    auto nextActivation = Clock::time_point::max();
    while (Clock::now() < deadline && running()) {
        window_ = findClient(display, root, pid_);
        XWindowAttributes attributes;
        if (window_ != 0 && XGetWindowAttributes(display, window_, &attributes) != 0 &&
            attributes.map_state == IsViewable && title() == "Tirvane.") {
            const auto active =
                cardinalProperty(display, root, atom(display, "_NET_ACTIVE_WINDOW"), XA_WINDOW);
            if (active && *active == window_) {
                // The program learns of its focus a moment after the window manager gives
                // it; clicks that must act use clickShowing, which does not rely on this.
                stretchedPause(400);
                return true;
            }
            // A window manager may hold back the focus from a new window, as when the
            // machine is busy; a user would then click the window, and so do we.
            if (nextActivation == Clock::time_point::max()) {
                nextActivation = Clock::now() + std::chrono::seconds(1);
            } else if (Clock::now() >= nextActivation) {
                activate();
                nextActivation = Clock::now() + std::chrono::seconds(1);
            }
        }
        pause(20);
    }
    return false;
}

bool ProgramRun::waitForWindowToShow(std::chrono::milliseconds timeout) {
    Display* display = XSession::get().display();
    const auto deadline = Clock::now() + stretched(timeout);
    while (Clock::now() < deadline && running()) {
        window_ = findClient(display, DefaultRootWindow(display), pid_);
        XWindowAttributes attributes;
        if (window_ != 0 && XGetWindowAttributes(display, window_, &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            return true;
        }
        pause(2);
    }
    return false;
}

namespace {

void activateWindow(Window window) {
    Display* display = XSession::get().display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom(display, "_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // a user's direct request
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
}

}  // namespace

void ProgramRun::activate() const {
    activateWindow(window_);
}

bool ProgramRun::waitUntilActive(std::chrono::milliseconds timeout) const {
    return pollUntil(timeout, [this] { return isActive(XSession::get().display(), window_); });
}

std::chrono::milliseconds ProgramRun::cpuTime() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which may hold spaces, start behind its ')'.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) {  // utime, stime
            ticks += std::strtol(field.c_str(), nullptr, 10);
        }
    }
    return std::chrono::milliseconds(ticks * 1000 / sysconf(_SC_CLK_TCK));
}

long ProgramRun::statusKb(const char* field) const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
        }
    }
    return -1;
}

OtherWindow::OtherWindow() {
    Display* display = XSession::get().display();
    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 700, 600, 200, 150, 0, 0,
                                  0xFFFFFF);
    XStoreName(display, window_, "Another window");
    XSelectInput(display, window_, KeyPressMask);
    XMapWindow(display, window_);
    XSync(display, False);
    pollUntil(std::chrono::seconds(5), [&] { return viewable(display, window_); });
}

OtherWindow::~OtherWindow() {
    Display* display = XSession::get().display();
    XDestroyWindow(display, window_);
    XSync(display, False);
}

bool OtherWindow::activate() const {
    activateWindow(window_);
    return pollUntil(std::chrono::seconds(5),
                     [this] { return isActive(XSession::get().display(), window_); });
}

std::string ProgramRun::title() const {
    return textProperty(XSession::get().display(), window_);
}

std::pair<int, int> ProgramRun::size() const {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(XSession::get().display(), window_, &attributes) == 0) {
        return {0, 0};
    }
    return {attributes.width, attributes.height};
}

void ProgramRun::fakeMotion(int x, int y) const {
    Display* display = XSession::get().display();
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window_, DefaultRootWindow(display), x, y, &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
}

void ProgramRun::moveTo(int x, int y) const {
    fakeMotion(x, y);
    XSync(XSession::get().display(), False);
}

void ProgramRun::pressButton(unsigned button, bool down) const {
    Display* display = XSession::get().display();
    XTestFakeButtonEvent(display, button, down ? True : False, CurrentTime);
    XSync(display, False);
}

void ProgramRun::click(int x, int y, unsigned button) const {
    moveTo(x, y);
    stretchedPause(60);
    pressButton(button, true);
    // Held over more than one frame so that the frame loop's poll likely sees it down.
    stretchedPause(60);
    pressButton(button, false);
    stretchedPause(30);
}

bool ProgramRun::clickShowing(int x, int y, const Image& whileDown, const Rect& area,
                              std::chrono::milliseconds timeout) const {
    moveTo(x, y);
    const auto deadline = Clock::now() + stretched(timeout);
    bool shown = false;
    while (!shown && Clock::now() < deadline) {
        pressButton(1, true);
        // Long enough for a slow frame under a sanitizer on a busy machine: a press the
        // program has not shown yet is latched, not lost, so pressing again too soon
        // would be a second click. Only a press that a change of activation cleared
        // needs the next one.
        shown = waitForArea(whileDown, area, std::chrono::milliseconds(1000));
        pressButton(1, false);
    }
    return shown;
}

bool ProgramRun::clickShowing(int x, int y, const Image& whileDown,
                              std::chrono::milliseconds timeout) const {
    return clickShowing(x, y, whileDown, wholePage, timeout);
}

void ProgramRun::instantClick(int x, int y, unsigned button) const {
    Display* display = XSession::get().display();
    // The move and the click go out together, so no frame can come between them.
    fakeMotion(x, y);
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
}

void ProgramRun::pressKey(unsigned long keysym, bool down) const {
    Display* display = XSession::get().display();
    waitUntilPointerIsFree(display);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False, CurrentTime);
    XSync(display, False);
}

void ProgramRun::tapKey(unsigned long keysym) const {
    pressKey(keysym, true);
    pause(30);
    pressKey(keysym, false);
}

void ProgramRun::requestClose() const {
    Display* display = XSession::get().display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = atom(display, "_NET_CLOSE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2;  // from a pager or a user's direct action
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
}

std::optional<Image> ProgramRun::screenshot(int scale) const {
    return screenshot(PageWidth * scale, PageHeight * scale);
}

std::optional<Image> ProgramRun::screenshot(int width, int height) const {
    Image image(width, height, 0);
    if (!takeScreenshot(image)) {
        return std::nullopt;
    }
    return image;
}

// Fills `image` with the top-left pixels of the drawing area, its size; false when the
// window is gone. A loop of its own rather than a copy and a mask: waits poll this many
// times a second, and under a sanitizer a copy goes through its checks.
bool ProgramRun::takeScreenshot(Image& image) const {
    Display* display = XSession::get().display();
    const int width = image.width();
    const int height = image.height();
    XImage* shot = sharedImage(display, width, height);
    if (shot == nullptr || XShmGetImage(display, window_, shot, 0, 0, AllPlanes) == False) {
        // A window that is gone fails both ways; one that only the shared way fails for
        // (another depth, a server without it) has its shots come through the socket.
        shot = XGetImage(display, window_, 0, 0, width, height, AllPlanes, ZPixmap);
        if (shot == nullptr) {
            return false;
        }
        if (sharedShots.image != nullptr) {
            sharedShots.usable = false;
        }
    }
    const bool direct = shot->bits_per_pixel == 32 && shot->red_mask == 0xFF0000 &&
                        shot->green_mask == 0xFF00 && shot->blue_mask == 0xFF &&
                        shot->byte_order == LSBFirst;
    for (int y = 0; y < height; ++y) {
        Pixel* row = image.row(y);
        if (direct) {
            const auto* from = reinterpret_cast<const Pixel*>(
                shot->data + static_cast<std::ptrdiff_t>(y) * shot->bytes_per_line);
            for (int x = 0; x < width; ++x) {
                row[x] = from[x] & RgbBits;
            }
        } else {
            for (int x = 0; x < width; ++x) {
                row[x] = static_cast<Pixel>(XGetPixel(shot, x, y)) & RgbBits;
            }
        }
    }
    if (shot != sharedShots.image) {
        XDestroyImage(shot);
    }
    return true;
}

// One image serves every poll of a wait, handed to `last` at its end.
bool ProgramRun::waitForShot(const std::function<bool(const Image&)>& shown,
                             std::chrono::milliseconds timeout, Image* last) const {
    const auto deadline = Clock::now() + stretched(timeout);
    Image shot(PageWidth, PageHeight, 0);
    bool taken = false;
    bool accepted = false;
    for (;;) {
        const bool taking = takeScreenshot(shot);
        taken = taken || taking;
        if (taking && shown(shot)) {
            accepted = true;
            break;
        }
        if (Clock::now() >= deadline) {
            break;
        }
        pause(10);
    }
    if (last != nullptr && taken) {
        *last = std::move(shot);
    }
    return accepted;
}

bool ProgramRun::waitForPicture(const Image& expected, std::chrono::milliseconds timeout,
                                Image* last) const {
    return waitForArea(expected, wholePage, timeout, last);
}

bool ProgramRun::waitForArea(const Image& expected, const Rect& area,
                             std::chrono::milliseconds timeout, Image* last) const {
    return waitForShot([&](const Image& shot) { return samePixels(expected, shot, area); }, timeout,
                       last);
}

bool ProgramRun::running() {
    if (reaped_) {
        return false;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        reaped_ = true;
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

std::optional<int> ProgramRun::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + stretched(timeout);
    while (running()) {
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        pause(10);
    }
    return exitStatus_;
}

std::string ProgramRun::standardError() const {
    std::ifstream in(stderrPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- Pictures ----

PictureDifference comparePictures(const Image& expected, const Image& actual) {
    return comparePictures(expected, actual, wholePage);
}

namespace {

bool covers(const Image& image, const Rect& area) {
    return image.width() > area.x2 && image.height() > area.y2;
}

}  // namespace

PictureDifference comparePictures(const Image& expected, const Image& actual, const Rect& area) {
    PictureDifference difference;
    if (!covers(expected, area) || !covers(actual, area)) {
        difference.count = static_cast<long>(area.width()) * area.height();  // no picture
        return difference;
    }
    for (int y = area.y1; y <= area.y2; ++y) {
        for (int x = area.x1; x <= area.x2; ++x) {
            const Pixel want = expected.at(x, y) & RgbBits;
            const Pixel got = actual.at(x, y) & RgbBits;
            if (want != got) {
                if (difference.count == 0) {
                    difference = {0, x, y, want, got};
                }
                ++difference.count;
            }
        }
    }
    return difference;
}

bool samePixels(const Image& expected, const Image& actual, const Rect& area) {
    if (!covers(expected, area) || !covers(actual, area)) {
        return false;
    }
    for (int y = area.y1; y <= area.y2; ++y) {
        const Pixel* want = expected.row(y);
        const Pixel* got = actual.row(y);
        for (int x = area.x1; x <= area.x2; ++x) {
            if (((want[x] ^ got[x]) & RgbBits) != 0) {
                return false;
            }
        }
    }
    return true;
}

std::string describe(const PictureDifference& difference) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "%ld pixels differ; first at (%d, %d): expected %06X, got %06X", difference.count,
                  difference.x, difference.y, difference.expected, difference.actual);
    return text;
}

void writePpm(const Image& image, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width() << " " << image.height() << "\n255\n";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Pixel p = image.at(x, y);
            const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8),
                                 static_cast<char>(p)};
            out.write(rgb, 3);
        }
    }
}
