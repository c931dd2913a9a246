// How large the window presents the 640 x 480 page on a dense screen, read from the
// desktop's own conventions: an integer factor N, each page pixel presented as an N x N
// block, or on a desktop that stretches every program by its exact ratio, that size.
// Pure rules, so they are tested without a window; the backend gathers the signals.
#pragma once

#include <optional>
#include <string_view>

#include "display/presentation.h"

// What the desktop says about scaling, each as found (nothing when absent).
struct ScaleSignals {
    std::optional<std::string_view> tirvaneScale;  // TIRVANE_SCALE
    std::optional<std::string_view> gdkScale;      // GDK_SCALE
    std::optional<int> windowScalingFactor;        // XSETTINGS Gdk/WindowScalingFactor
    std::optional<std::string_view> resources;     // the root window's RESOURCE_MANAGER text
    std::optional<int> windowsDpi;                 // the dpi Windows gives the window's monitor
};

// TIRVANE_SCALE: a plain integer of at least 1, or nothing.
std::optional<int> readTirvaneScale(std::string_view text);
// GDK_SCALE as GTK reads it: the integer part, at least 1; nothing only when empty.
std::optional<int> readGdkScale(std::string_view text);
// The Xft.dpi entry of X resources text ("name:\tvalue" lines), or nothing.
std::optional<double> readXftDpi(std::string_view resources);

// The first valid whole-number signal in the order above as N x N blocks, N never above
// MaxScale; without one, what the Windows dpi asks for; else the page's own size.
Presentation choosePresentation(const ScaleSignals& signals);
