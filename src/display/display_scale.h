// How large the window shows the 640 x 480 picture on a dense screen, read from the
// desktop's own conventions: an integer factor N, each page pixel shown as an N x N
// block, or on a desktop that stretches every program by its exact ratio, that size
// with the page brought to it sharply. Only presentation and the pointer see it; the
// Pages stay 640 x 480. Pure rules, so they are tested without a window; the backend
// gathers the inputs.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "display/image.h"
#include "display/nearest_pixel.h"
#include "display/pages.h"

// Beyond this no screen has room for the window; it also keeps 640 N far from int's limits.
inline constexpr int MaxScale = 16;

// What the desktop says about scaling, each as found (nothing when absent).
struct ScaleSignals {
    std::optional<std::string_view> tirvaneScale;  // TIRVANE_SCALE
    std::optional<std::string_view> gdkScale;      // GDK_SCALE
    std::optional<int> windowScalingFactor;        // XSETTINGS Gdk/WindowScalingFactor
    std::optional<std::string_view> resources;     // the root window's RESOURCE_MANAGER text
    std::optional<int> windowsDpi;                 // the dpi Windows gives the window's monitor
};

// The drawing area the window shows the page in. At 640N x 480N each page pixel is an
// N x N block; any other size of at least the page's is filled as copyPresentedRows says.
struct Presentation {
    int width = PageWidth;
    int height = PageHeight;
    friend bool operator==(const Presentation&, const Presentation&) = default;
};

constexpr Presentation wholePresentation(int scale) {
    return {PageWidth * scale, PageHeight * scale};
}

// TIRVANE_SCALE: a plain integer of at least 1, or nothing.
std::optional<int> readTirvaneScale(std::string_view text);
// GDK_SCALE as GTK reads it: the integer part, at least 1; nothing only when empty.
std::optional<int> readGdkScale(std::string_view text);
// The integer setting Gdk/WindowScalingFactor of an XSETTINGS blob, when it is at least 1;
// nothing for a blob that is malformed or truncated anywhere.
std::optional<int> readWindowScalingFactor(std::span<const unsigned char> blob);
// The Xft.dpi entry of X resources text ("name:\tvalue" lines), or nothing.
std::optional<double> readXftDpi(std::string_view resources);
// The factor a dpi setting asks for: dpi / 96 rounded down, unless the fraction is at
// least 0.75 (144 gives 1, 168 gives 2); at least 1.
int scaleForDpi(double dpi);

// What a dpi asks for on a desktop that stretches each program that does not scale
// itself to the dpi's exact ratio to 96, as Windows does: the whole factor of
// scaleForDpi where that is at least the ratio (96, 168, 192, 288), else the ratio's
// exact size (120 gives 800 x 600, 144 gives 960 x 720), so the window is never
// smaller than the desktop's own stretch would make it.
Presentation presentationForDpi(int dpi);

// The first valid whole-number signal in the order above as N x N blocks, N never above
// MaxScale; without one, what the Windows dpi asks for; else the page's own size.
Presentation choosePresentation(const ScaleSignals& signals);
// The largest factor up to `scale` whose window, with its frame, fits the work area; at least 1.
int fitScale(int scale, int workWidth, int workHeight, int frameWidth, int frameHeight);
// `wanted` when its window, with its frame, fits the work area; else the largest whole
// factor below it that fits, at least 1.
Presentation fitPresentation(Presentation wanted, int workWidth, int workHeight, int frameWidth,
                             int frameHeight);
// The window moved as little as it takes to lie inside the work area; a window wider or
// taller than the area starts at its left or top edge.
Rect placeInside(const Rect& window, const Rect& workArea);

// Writes each of the `width` source pixels `scale` times into target.
void widenRow(const Pixel* source, Pixel* target, int width, int scale);
// Copies rows first to last of `page` into a 32-bit picture `scale` times its size, each
// pixel as a scale x scale block; `target` is where row `first` goes, and the picture's
// rows lie `pitch` bytes apart. Each row is widened once and then copied scale - 1 times.
void copyScaledRows(const Image& page, int first, int last, int scale, unsigned char* target,
                    std::ptrdiff_t pitch);

// The rows of a drawing area `windowHeight` high that show page rows first to last of a
// page `pageHeight` high: the rows copyPresentedRows writes for them.
RowBand presentedRows(int first, int last, int pageHeight, int windowHeight);
// Writes the rows presentedRows gives for page rows first to last into a 32-bit picture
// of the presentation's size; `target` is where the first of them goes, and rows lie
// `pitch` bytes apart. At a whole factor each pixel becomes a block (copyScaledRows).
// At any other size each window pixel is the average of the page pixels under it,
// weighted by the part of it each covers: each page pixel widened to the next whole
// block, and that brought down to the exact size by a box filter. A window pixel wholly
// inside one page pixel has exactly its colour, and one across an edge mixes the two
// sides, so every edge is at most one window pixel wide. An area smaller than the page
// gets nothing.
void copyPresentedRows(const Image& page, int first, int last, Presentation presentation,
                       unsigned char* target, std::ptrdiff_t pitch);
