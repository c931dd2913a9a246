// How large the window shows the 640 x 480 picture on a dense screen: an integer
// factor N read from the desktop's own conventions, each page pixel shown as an
// N x N block. Only presentation and the pointer see N; the Pages stay 640 x 480.
// Pure rules, so they are tested without a window; the backend gathers the inputs.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "display/image.h"

// Beyond this no screen has room for the window; it also keeps 640 N far from int's limits.
inline constexpr int MaxScale = 16;

// What the desktop says about scaling, each as found (nothing when absent).
struct ScaleSignals {
    std::optional<std::string_view> tirvaneScale;  // TIRVANE_SCALE
    std::optional<std::string_view> gdkScale;      // GDK_SCALE
    std::optional<int> windowScalingFactor;        // XSETTINGS Gdk/WindowScalingFactor
    std::optional<std::string_view> resources;     // the root window's RESOURCE_MANAGER text
};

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

// The first valid signal in the order above, else 1; never above MaxScale.
int chooseScale(const ScaleSignals& signals);
// The largest factor up to `scale` whose window, with its frame, fits the work area; at least 1.
int fitScale(int scale, int workWidth, int workHeight, int frameWidth, int frameHeight);

// A window position to a page position: floor(physical / scale), so positions left of
// or above the window stay negative.
constexpr int toPagePosition(int physical, int scale) {
    return physical >= 0 ? physical / scale : -((-physical + scale - 1) / scale);
}

// Writes each of the `width` source pixels `scale` times into target.
void widenRow(const Pixel* source, Pixel* target, int width, int scale);
// Copies rows first to last of `page` into a 32-bit picture `scale` times its size, each
// pixel as a scale x scale block; `target` is where row `first` goes, and the picture's
// rows lie `pitch` bytes apart. Each row is widened once and then copied scale - 1 times.
void copyScaledRows(const Image& page, int first, int last, int scale, unsigned char* target,
                    std::ptrdiff_t pitch);
