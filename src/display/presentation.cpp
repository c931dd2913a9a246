// The presentation pass's copy of the page into the window's picture: plain row copies
// at the page's size, widened rows repeated at a whole factor, and between whole factors
// a box filter whose every share is a whole number, so the result is exact and the same
// on every machine.
#include "display/presentation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// With the factor known at compile time the inner loop unrolls and the compiler can
// widen several pixels per step; a loop over a run-time count writes one at a time.
template <int Scale>
void widenBy(const Pixel* source, Pixel* target, int width) {
    for (int x = 0; x < width; ++x) {
        for (int k = 0; k < Scale; ++k) {
            target[x * Scale + k] = source[x];
        }
    }
}

// How one window column or row is made from the page: it starts in page pixel `first`,
// and `nextShare` of its length, counted in pageExtent parts, lies in the next one (0
// when it lies in one page pixel). A page pixel is at least as long as a window pixel,
// so no window pixel spans three.
struct PageSpan {
    int first;
    int nextShare;
};

// Counted in units in which a page pixel is windowExtent long and a window pixel
// pageExtent long, so every edge lies on a whole unit and the shares are exact.
PageSpan pageSpanUnder(int position, int pageExtent, int windowExtent) {
    const long long start = static_cast<long long>(position) * pageExtent;
    const auto first = static_cast<int>(start / windowExtent);
    const long long nextEdge = static_cast<long long>(first + 1) * windowExtent;
    return {first, static_cast<int>(std::max(0LL, start + pageExtent - nextEdge))};
}

// The colour of a window pixel from up to four page pixels and their shares, which add
// up to `parts`; rounded to the nearest.
Pixel average(const std::array<Pixel, 4>& pixels, const std::array<std::uint32_t, 4>& shares,
              std::uint32_t parts) {
    Pixel result = 0;
    for (const int shift : {16, 8, 0}) {
        std::uint32_t sum = parts / 2;
        for (std::size_t i = 0; i < 4; ++i) {
            sum += shares[i] * ((pixels[i] >> shift) & 0xFF);
        }
        result |= (sum / parts) << shift;
    }
    return result;
}

// Window rows `rows` of a drawing area of another size than the page's, each pixel the
// average of the page pixels under it.
void resampleRows(const Image& page, const RowBand& rows, Presentation area, unsigned char* target,
                  std::ptrdiff_t pitch) {
    const int pageWidth = page.width();
    const int pageHeight = page.height();
    std::vector<PageSpan> columns(static_cast<std::size_t>(area.width));
    for (int x = 0; x < area.width; ++x) {
        columns[static_cast<std::size_t>(x)] = pageSpanUnder(x, pageWidth, area.width);
    }
    // Each share is out of pageWidth across and pageHeight down: 307,200 parts for the
    // page, so a sum of 255 times that stays far inside 32 bits.
    const auto parts = static_cast<std::uint32_t>(pageWidth) * pageHeight;
    for (int y = rows.first; y <= rows.last; ++y) {
        const PageSpan down = pageSpanUnder(y, pageHeight, area.height);
        const Pixel* above = page.row(down.first);
        const Pixel* below = down.nextShare > 0 ? page.row(down.first + 1) : above;
        const auto belowShare = static_cast<std::uint32_t>(down.nextShare);
        const std::uint32_t aboveShare = pageHeight - belowShare;
        auto* out = reinterpret_cast<Pixel*>(target + (y - rows.first) * pitch);
        for (int x = 0; x < area.width; ++x) {
            const PageSpan across = columns[static_cast<std::size_t>(x)];
            if (across.nextShare == 0 && belowShare == 0) {
                out[x] = above[across.first];  // inside one page pixel: its colour exactly
                continue;
            }
            const int right = across.nextShare > 0 ? across.first + 1 : across.first;
            const auto rightShare = static_cast<std::uint32_t>(across.nextShare);
            const std::uint32_t leftShare = pageWidth - rightShare;
            out[x] = average({above[across.first], above[right], below[across.first], below[right]},
                             {leftShare * aboveShare, rightShare * aboveShare,
                              leftShare * belowShare, rightShare * belowShare},
                             parts);
        }
    }
}

}  // namespace

void widenRow(const Pixel* source, Pixel* target, int width, int scale) {
    switch (scale) {
        case 2:
            widenBy<2>(source, target, width);
            break;
        case 3:
            widenBy<3>(source, target, width);
            break;
        case 4:
            widenBy<4>(source, target, width);
            break;
        default:
            for (int x = 0; x < width; ++x) {
                std::fill_n(target, scale, source[x]);
                target += scale;
            }
            break;
    }
}

void copyScaledRows(const Image& page, int first, int last, int scale, unsigned char* target,
                    std::ptrdiff_t pitch) {
    const std::size_t rowBytes = static_cast<std::size_t>(page.width()) * scale * sizeof(Pixel);
    for (int y = first; y <= last; ++y) {
        unsigned char* widened = target + static_cast<std::ptrdiff_t>(y - first) * scale * pitch;
        if (scale == 1) {
            std::memcpy(widened, page.row(y), rowBytes);
            continue;
        }
        widenRow(page.row(y), reinterpret_cast<Pixel*>(widened), page.width(), scale);
        for (int copy = 1; copy < scale; ++copy) {
            std::memcpy(widened + copy * pitch, widened, rowBytes);
        }
    }
}

RowBand presentedRows(int first, int last, int pageHeight, int windowHeight) {
    // The window rows whose span, pageHeight / windowHeight of a page row each, meets
    // page rows first to last.
    const auto scaled = [&](int row) { return static_cast<long long>(row) * windowHeight; };
    return {static_cast<int>(scaled(first) / pageHeight),
            static_cast<int>((scaled(last + 1) + pageHeight - 1) / pageHeight) - 1};
}

void copyPresentedRows(const Image& page, int first, int last, Presentation presentation,
                       unsigned char* target, std::ptrdiff_t pitch) {
    if (presentation.width < page.width() || presentation.height < page.height()) {
        return;
    }
    const int scale = presentation.width / page.width();
    if (presentation.width == page.width() * scale &&
        presentation.height == page.height() * scale) {
        copyScaledRows(page, first, last, scale, target, pitch);
        return;
    }
    resampleRows(page, presentedRows(first, last, page.height(), presentation.height), presentation,
                 target, pitch);
}
