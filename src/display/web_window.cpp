// The browser backend: the only code that talks to the page. A page has one thread,
// so nothing here runs beside the program: the program's waits are where the page
// gets its turn. Each wait first copies the changed rows of the shown page onto the
// canvas, then yields to the browser, whose DOM events the page's glue (web/glue.js)
// feeds to the input rules through the functions exported below.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <span>
#include <string>

#include "display/input_state.h"
#include "display/pages.h"
#include "display/screen.h"
#include "display/window_buffers.h"

// Declared here rather than through emscripten's headers, so that the code checks read
// this file with the host's own headers.
extern "C" {
// Unwinds the program under ASYNCIFY, lets the page run, and resumes it after ms.
void emscripten_sleep(unsigned int ms);
double emscripten_get_now();

// The page's side, in web/glue.js.
void tirvanePageOpen();
void tirvanePageTitle(const char* title);
// Puts `rows` rows of RGBA pixels, 640 a row, on the canvas from row `first` down.
void tirvanePagePresent(const std::uint32_t* pixels, int first, int rows);
void tirvanePageEnded();
// As emscripten_sleep(0), but resumed in the page's next task without a timer's delay.
void tirvanePageYield();
}

namespace {

bool opened = false;

// The canvas wants bytes R, G, B, A; a page pixel 0x00RRGGBB is B, G, R, 0 in memory.
constexpr std::uint32_t canvasPixel(Pixel pixel) {
    return 0xFF000000U | (pixel & 0x00FF00U) | ((pixel >> 16) & 0xFFU) | ((pixel & 0xFFU) << 16);
}

// The rows of the shown page, as the canvas takes them.
std::array<std::uint32_t, static_cast<std::size_t>(PageWidth) * PageHeight> canvas{};

// Copies the rows of the shown page changed since the last presentation onto the canvas.
void presentChanges() {
    RowBand band;
    {
        const std::lock_guard lock(displayLock);
        band = takeShownPageChanges();
        if (band.empty()) {
            return;
        }
        const Image& page = pageImage(shownPageNumber());
        for (int y = band.first; y <= band.last; ++y) {
            const Pixel* source = page.row(y);
            std::uint32_t* target = canvas.data() + static_cast<std::size_t>(y) * PageWidth;
            for (int x = 0; x < PageWidth; ++x) {
                target[x] = canvasPixel(source[x]);
            }
        }
    }
    tirvanePagePresent(canvas.data() + static_cast<std::size_t>(band.first) * PageWidth, band.first,
                       band.last - band.first + 1);
}

// Start-up's longest stretch was the browser's system faulting in the memory that it
// writes first, a fault each fresh 4 KB: the window buffers' block and the canvas rows,
// some 7 MB, half of start-up on the 2-core host. Opening the screen writes them first
// (each page's first byte as it is, so nothing changes), and gives the page its turn
// every few ms: turns short enough even on a phone four times slower, and the rest of
// start-up a shorter task.
constexpr std::size_t MemoryPageBytes = 4096;
constexpr double TurnMs = 8;

void faultIn(std::uint8_t* bytes, std::size_t size, double& turnStart) {
    for (std::size_t at = 0; at < size; at += MemoryPageBytes) {
        volatile std::uint8_t& byte = bytes[at];
        const std::uint8_t value = byte;
        byte = value;
        if (emscripten_get_now() - turnStart > TurnMs) {
            tirvanePageYield();
            turnStart = emscripten_get_now();
        }
    }
}

void faultInStartUpMemory() {
    double turnStart = emscripten_get_now();
    const std::span<std::uint8_t> block = windowBlock();
    faultIn(block.data(), block.size(), turnStart);
    faultIn(reinterpret_cast<std::uint8_t*>(canvas.data()), sizeof(canvas), turnStart);
    tirvanePageYield();
}

// After main has returned: the wipe's last rows, then the page says the tool has ended.
void closeScreen() {
    presentChanges();
    tirvanePageEnded();
}

}  // namespace

void openScreen(int width, int height, int /*depth*/, int /*pages*/, int /*flags*/,
                int /*refreshRate*/) {
    if (opened || width != PageWidth || height != PageHeight) {
        return;
    }
    opened = true;
    {
        const std::lock_guard lock(displayLock);
        resetInputState();
        requestFullRepaint();
    }
    tirvanePageOpen();
    std::atexit(closeScreen);
    faultInStartUpMemory();
}

void setTitle(const std::string& title) {
    tirvanePageTitle(title.c_str());
}

// The program's one way of letting time pass: present, then give the page its turn.
// The wait is not cut short by input; what arrives meanwhile waits for the polls.
void sleepMs(int ms) {
    presentChanges();
    emscripten_sleep(ms > 0 ? static_cast<unsigned>(ms) : 0U);
}

// Called by the page's glue for its DOM events, only while the program waits; `used`
// keeps them, and so exports them, though nothing in the program calls them.
extern "C" {

[[gnu::used]] void tirvaneFeedPointerMoved(int x, int y) {
    const std::lock_guard lock(displayLock);
    feedPointerMoved(x, y);
}

[[gnu::used]] void tirvaneFeedPointerLeft() {
    const std::lock_guard lock(displayLock);
    feedPointerLeft();
}

[[gnu::used]] void tirvaneFeedButton(int buttonBit, int down) {
    const std::lock_guard lock(displayLock);
    feedButton(buttonBit, down != 0);
}

[[gnu::used]] void tirvaneFeedWheel(int steps) {
    const std::lock_guard lock(displayLock);
    feedWheel(steps);
}

[[gnu::used]] void tirvaneFeedActivation(int active) {
    const std::lock_guard lock(displayLock);
    feedActivation(active != 0);
}

// kind: 0 a character, 1 a special key, 2 a modifier or lock key; identity as feedKey's.
[[gnu::used]] void tirvaneFeedKey(int kind, int identity) {
    static constexpr std::array kinds = {KeyKind::Character, KeyKind::Special, KeyKind::Modifier};
    if (kind < 0 || kind >= static_cast<int>(kinds.size())) {
        return;
    }
    const std::lock_guard lock(displayLock);
    feedKey(kinds[static_cast<std::size_t>(kind)], static_cast<char>(identity));
}
}
