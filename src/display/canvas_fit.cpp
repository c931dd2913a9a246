// The canvas's fit, from the page's room and density to device pixels.
#include "display/canvas_fit.h"

#include <algorithm>
#include <cmath>

#include "display/pages.h"

namespace {

// The share of the room's binding side that a whole scale must fill on a handheld.
constexpr double handheldFill = 0.85;
// How far below a limit wholeCssPixels looks for a side that meets whole device pixels.
constexpr int wholeSearch = 64;

double roundHalfUp(double value) {
    return std::floor(value + 0.5);
}

// The largest whole number of CSS pixels up to `limit` that is also a whole number of
// device pixels, so that the canvas meets the screen's pixels one for one.
int wholeCssPixels(double limit, double ratio) {
    const int most = std::max(0, static_cast<int>(std::floor(limit)));
    for (int css = most; css >= 0 && css > most - wholeSearch; --css) {
        if (std::abs(css * ratio - roundHalfUp(css * ratio)) < 1e-6) {
            return css;
        }
    }
    return most;
}

}  // namespace

CanvasFit fitCanvas(const CanvasRoom& room) {
    constexpr double width = PageWidth;
    constexpr double height = PageHeight;
    const double ratio = room.ratio;
    const double edge = room.handheld ? 0 : room.margin;
    const double roomX = room.viewWidth - 2 * edge;
    const double roomY = room.viewHeight - 2 * edge;
    // Device pixels a picture pixel that the room allows.
    const double most = std::min(roomX * ratio / width, roomY * ratio / height);
    const double whole = std::floor(most);
    double scale = whole >= 1 && whole >= handheldFill * most ? whole : 0;
    if (!room.handheld) {
        const double crisp = std::max(1.0, std::floor(ratio));
        scale = crisp <= most ? crisp : scale;
    }
    CanvasFit fit{static_cast<int>(width * scale), static_cast<int>(height * scale), 0};
    if (scale == 0) {
        const int cssWidth = wholeCssPixels(std::min(roomX, roomY * width / height), ratio);
        fit.across = static_cast<int>(roundHalfUp(cssWidth * ratio));
        fit.down = static_cast<int>(roundHalfUp(
            wholeCssPixels(std::min(roomY, cssWidth * height / width + 0.5), ratio) * ratio));
    }
    // Centred on a handheld, on a whole device pixel so that no column is split.
    if (room.handheld) {
        fit.left = wholeCssPixels((room.viewWidth - fit.across / ratio) / 2, ratio);
    }
    return fit;
}
