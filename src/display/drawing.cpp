// Every operation rounds its coordinates, clips once against its target and then walks
// rows. An operation on a Page holds the display lock from its first to its last pixel
// and records the rows of the shown page it changed.
#include "display/drawing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "display/pixel_rows.h"
#include "display/screen.h"

namespace {

void drawImageOnto(Surface target, float fx, float fy, const Image* source, DrawMode mode,
                   int alpha) {
    if (source == nullptr || target.image == nullptr) {
        return;
    }
    if (mode == DrawMode::Blend) {
        if (alpha <= 0) {
            return;  // an alpha of 0 draws nothing
        }
        alpha = std::min(alpha, 255);
    }
    const int x = roundCoordinate(fx);
    const int y = roundCoordinate(fy);
    Image& t = *target.image;
    const int firstColumn = std::max(0, -x);
    const int firstRow = std::max(0, -y);
    const int endColumn =
        static_cast<int>(std::min<std::int64_t>(source->width(), std::int64_t{t.width()} - x));
    const int endRow =
        static_cast<int>(std::min<std::int64_t>(source->height(), std::int64_t{t.height()} - y));
    if (endColumn <= firstColumn || endRow <= firstRow) {
        return;
    }
    const bool trackChanges = target.page == shownPageNumber();
    const RowBand changed = drawRows(t, trackChanges, x, y, *source, firstColumn, endColumn,
                                     firstRow, endRow, mode, alpha);
    if (trackChanges) {
        noteChangedRows(target.page, changed.first, changed.last);
    }
}

void fillBoxOnto(Surface target, float fx1, float fy1, float fx2, float fy2, Pixel colour) {
    if (target.image == nullptr) {
        return;
    }
    Image& t = *target.image;
    int x1 = roundCoordinate(fx1);
    int y1 = roundCoordinate(fy1);
    int x2 = roundCoordinate(fx2);
    int y2 = roundCoordinate(fy2);
    if (x2 < x1) {
        std::swap(x1, x2);
    }
    if (y2 < y1) {
        std::swap(y1, y2);
    }
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, t.width() - 1);
    y2 = std::min(y2, t.height() - 1);
    if (x2 < x1 || y2 < y1) {
        return;
    }
    const auto count = static_cast<std::size_t>(x2 - x1 + 1);
    for (int y = y1; y <= y2; ++y) {
        std::fill_n(t.rowColumns(y, x1, x2 + 1) + x1, count, colour);
    }
    noteChangedRows(target.page, y1, y2);
}

}  // namespace

void grabRect(float fx1, float fy1, float fx2, float fy2, Image* image) {
    if (image == nullptr) {
        return;
    }
    int x1 = roundCoordinate(fx1);
    int y1 = roundCoordinate(fy1);
    int x2 = roundCoordinate(fx2);
    int y2 = roundCoordinate(fy2);
    if (x2 < x1) {
        std::swap(x1, x2);
    }
    if (y2 < y1) {
        std::swap(y1, y2);
    }
    if (x1 < 0 || y1 < 0 || x2 > PageWidth - 1 || y2 > PageHeight - 1) {
        return;
    }
    // An Image too small for the rectangle receives nothing rather than a write past its end.
    if (!image->reshape(x2 - x1 + 1, y2 - y1 + 1)) {
        return;
    }
    const std::lock_guard lock(displayLock);
    const Image& page = pageImage(workPageNumber());
    const auto count = static_cast<std::size_t>(x2 - x1 + 1);
    for (int y = y1; y <= y2; ++y) {
        std::memcpy(image->row(y - y1), page.row(y) + x1, count * sizeof(Pixel));
    }
}

void fillBox(Image* target, float x1, float y1, float x2, float y2, Pixel colour) {
    fillBoxOnto({target, -1}, x1, y1, x2, y2, colour);
}

void fillBox(WorkPageTarget, float x1, float y1, float x2, float y2, Pixel colour) {
    const std::lock_guard lock(displayLock);
    fillBoxOnto(workPageSurface(), x1, y1, x2, y2, colour);
}

Pixel readPixel(float fx, float fy) {
    const int x = roundCoordinate(fx);
    const int y = roundCoordinate(fy);
    if (x < 0 || y < 0 || x > PageWidth - 1 || y > PageHeight - 1) {
        return OffPage;
    }
    const std::lock_guard lock(displayLock);
    return pageImage(workPageNumber()).at(x, y);
}

void drawImage(Image* target, float x, float y, const Image* source, DrawMode mode, int alpha) {
    drawImageOnto({target, -1}, x, y, source, mode, alpha);
}

void drawImage(WorkPageTarget, float x, float y, const Image* source, DrawMode mode, int alpha) {
    const std::lock_guard lock(displayLock);
    drawImageOnto(workPageSurface(), x, y, source, mode, alpha);
}

void clearScreen() {
    const std::lock_guard lock(displayLock);
    Image& page = pageImage(workPageNumber());
    for (int y = 0; y < PageHeight; ++y) {
        std::fill_n(page.row(y), PageWidth, Pixel{0});
    }
    noteChangedRows(workPageNumber(), 0, PageHeight - 1);
}
