// The fit never goes below the page's own size: a window too large for its screen is
// better than a page that cannot be presented whole.
#include "display/window_placement.h"

#include <algorithm>

int fitScale(int scale, int workWidth, int workHeight, int frameWidth, int frameHeight) {
    int fitting = std::min(scale, MaxScale);
    while (fitting > 1 && (PageWidth * fitting + frameWidth > workWidth ||
                           PageHeight * fitting + frameHeight > workHeight)) {
        --fitting;
    }
    return std::max(fitting, 1);
}

Presentation fitPresentation(Presentation wanted, int workWidth, int workHeight, int frameWidth,
                             int frameHeight) {
    if (wanted.width + frameWidth <= workWidth && wanted.height + frameHeight <= workHeight) {
        return wanted;
    }
    // The whole factor just below the wanted size, as rounding up would make it larger.
    const int below = std::min((wanted.width - 1) / PageWidth, (wanted.height - 1) / PageHeight);
    return wholePresentation(fitScale(below, workWidth, workHeight, frameWidth, frameHeight));
}

Rect placeInside(const Rect& window, const Rect& workArea) {
    const auto place = [](int start, int length, int areaStart, int areaEnd) {
        return std::max(areaStart, std::min(start, areaEnd - length + 1));
    };
    const int x = place(window.x1, window.width(), workArea.x1, workArea.x2);
    const int y = place(window.y1, window.height(), workArea.y1, workArea.y2);
    return Rect::fromSize(x, y, window.width(), window.height());
}
