// The dpi rules. The physical dpi of the screen is never used, since desktops
// deliberately override it: only the dpi the desktop sets for its programs counts.
#include "display/dpi_scale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double referenceDpi = 96.0;
// A dpi of 1.75 x 96 or more reads as the next factor: 168 is a 2x desktop that made
// its text a little smaller, while 144 (1.5x) still gets a factor of 1.
constexpr double roundUpFraction = 0.75;

}  // namespace

int scaleForDpi(double dpi) {
    const double ratio = std::min(dpi / referenceDpi, static_cast<double>(MaxScale));
    const double whole = std::floor(ratio);
    const int scale = static_cast<int>(ratio - whole >= roundUpFraction ? whole + 1 : whole);
    return std::max(scale, 1);
}

Presentation presentationForDpi(int dpi) {
    dpi = std::min(dpi, MaxScale * static_cast<int>(referenceDpi));
    const int whole = scaleForDpi(dpi);
    if (whole * referenceDpi >= dpi) {
        return wholePresentation(whole);
    }
    // Rounded to the nearest pixel, as the desktop sizes a stretched window.
    const auto exact = [dpi](int extent) {
        const auto reference = static_cast<long long>(referenceDpi);
        return static_cast<int>((static_cast<long long>(extent) * dpi + reference / 2) / reference);
    };
    return {exact(PageWidth), exact(PageHeight)};
}
