// A line is clipped to its target first (Cohen-Sutherland, in 64 bits so that pinned
// far-off ends cannot overflow), then drawn from its first end: a plain run when it is
// level or upright, Bresenham's steps otherwise.
#include "display/lines.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "display/screen.h"

namespace {

enum Outcode : unsigned { Inside = 0, Left = 1, Right = 2, Top = 4, Bottom = 8 };

unsigned outcode(std::int64_t x, std::int64_t y, int width, int height) {
    unsigned code = Inside;
    if (x < 0) {
        code |= Left;
    } else if (x > width - 1) {
        code |= Right;
    }
    if (y < 0) {
        code |= Top;
    } else if (y > height - 1) {
        code |= Bottom;
    }
    return code;
}

// Cohen-Sutherland; the moved endpoint is always the first, truncating towards zero.
// Returns false when nothing of the segment lies on the target.
bool clipLine(std::int64_t& x1, std::int64_t& y1, std::int64_t& x2, std::int64_t& y2, int width,
              int height) {
    // Each pass puts the first endpoint on a border line; a handful of passes always
    // settles a segment that crosses the target, so more means it misses it.
    for (int pass = 0; pass < 8; ++pass) {
        unsigned code1 = outcode(x1, y1, width, height);
        const unsigned code2 = outcode(x2, y2, width, height);
        if ((code1 | code2) == Inside) {
            return true;
        }
        if ((code1 & code2) != 0) {
            return false;
        }
        if (code1 == Inside) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            code1 = code2;
        }
        const double m = static_cast<double>(y2 - y1) / static_cast<double>(x2 - x1);
        const auto truncated = [](double value) { return static_cast<std::int64_t>(value); };
        if ((code1 & Left) != 0) {
            y1 = truncated(static_cast<double>(y1) + m * static_cast<double>(0 - x1));
            x1 = 0;
        } else if ((code1 & Right) != 0) {
            y1 = truncated(static_cast<double>(y1) + m * static_cast<double>(width - 1 - x1));
            x1 = width - 1;
        } else if ((code1 & Top) != 0) {
            if (x1 != x2) {
                x1 = truncated(static_cast<double>(x1) + static_cast<double>(0 - y1) / m);
            }
            y1 = 0;
        } else {
            if (x1 != x2) {
                x1 = truncated(static_cast<double>(x1) + static_cast<double>(height - 1 - y1) / m);
            }
            y1 = height - 1;
        }
    }
    return false;
}

void drawLineOnto(Surface target, float fx1, float fy1, float fx2, float fy2, Pixel colour) {
    if (target.image == nullptr) {
        return;
    }
    Image& t = *target.image;
    std::int64_t x1 = roundCoordinate(fx1);
    std::int64_t y1 = roundCoordinate(fy1);
    std::int64_t x2 = roundCoordinate(fx2);
    std::int64_t y2 = roundCoordinate(fy2);
    if (!clipLine(x1, y1, x2, y2, t.width(), t.height())) {
        return;
    }
    int x = static_cast<int>(x1);
    int y = static_cast<int>(y1);
    const int endX = static_cast<int>(x2);
    const int endY = static_cast<int>(y2);
    if (x == endX) {
        for (int row = std::min(y, endY); row <= std::max(y, endY); ++row) {
            t.row(row)[x] = colour;
        }
    } else if (y == endY) {
        const int from = std::min(x, endX);
        std::fill_n(t.row(y) + from, std::max(x, endX) - from + 1, colour);
    } else {
        const int dx = std::abs(endX - x);
        const int dy = std::abs(endY - y);
        const int sx = endX > x ? 1 : -1;
        const int sy = endY > y ? 1 : -1;
        if (dx >= dy) {
            int e = 2 * dy - dx;
            for (int i = 0; i <= dx; ++i) {
                t.row(y)[x] = colour;
                if (e >= 0) {
                    y += sy;
                    e -= 2 * dx;
                }
                x += sx;
                e += 2 * dy;
            }
        } else {
            int e = 2 * dx - dy;
            for (int i = 0; i <= dy; ++i) {
                t.row(y)[x] = colour;
                if (e >= 0) {
                    x += sx;
                    e -= 2 * dy;
                }
                y += sy;
                e += 2 * dx;
            }
        }
    }
    noteChangedRows(target.page, static_cast<int>(std::min(y1, y2)),
                    static_cast<int>(std::max(y1, y2)));
}

}  // namespace

void drawLine(Image* target, float x1, float y1, float x2, float y2, Pixel colour) {
    drawLineOnto({target, -1}, x1, y1, x2, y2, colour);
}

void drawLine(WorkPageTarget, float x1, float y1, float x2, float y2, Pixel colour) {
    const std::lock_guard lock(displayLock);
    drawLineOnto(workPageSurface(), x1, y1, x2, y2, colour);
}
