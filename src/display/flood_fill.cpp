// Two ways to one region. When the fill colour is the border colour, runs are painted as
// they are found, since a painted run bounds the fill just as a border does; otherwise
// every run is found and marked before any is painted. Both scan rows for runs, and keep
// their stacks between fills.
#include "display/flood_fill.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "display/pages.h"
#include "display/screen.h"

namespace {

// First column in [from, end) whose pixel is (or, with `equal` false, is not) `colour`;
// end when there is none.
int scanRight(const Pixel* row, int from, int end, Pixel colour, bool equal) {
    int x = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi32(static_cast<int>(colour));
    const int hitMask = equal ? 0 : 0xFFFF;
    for (; x + 4 <= end; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(pixels, wanted)) != hitMask) {
            break;
        }
    }
#endif
    while (x < end && (row[x] == colour) != equal) {
        ++x;
    }
    return x;
}

// The leftmost column of the run of non-border pixels that ends at `from`.
int runStart(const Pixel* row, int from, Pixel border) {
    int x = from;
    while (x > 0 && row[x - 1] != border) {
        --x;
    }
    return x;
}

struct FillSeed {
    int x;
    int y;
};

// Reused between fills so that a fill allocates nothing once the stacks have grown.
std::vector<FillSeed> fillSeeds;

// Pushes one seed for every run of pixels in [left, right] of row y that `open` accepts.
template <typename Open>
void seedRuns(int y, int left, int right, Open open) {
    int px = left;
    while (px <= right) {
        while (px <= right && !open(px)) {
            ++px;
        }
        if (px > right) {
            return;
        }
        fillSeeds.push_back({px, y});
        while (px <= right && open(px)) {
            ++px;
        }
    }
}

// When the fill colour is the border colour, a painted run is a border at once: it
// bounds the rest of the fill exactly as the run found before painting would, so
// painting as we go reaches the same region without a record of what was found.
// Each span to explore remembers the painted run it came from, so a row is scanned
// again beside its parent only where the region leaks round the parent's ends.
struct FillSpan {
    int y;     // the row to explore
    int left;  // the parent run's columns, on row y - dy
    int right;
    int dy;
};
std::vector<FillSpan> fillSpans;

RowBand fillRegionInPlace(Image& page, int x, int y, Pixel border) {
    RowBand changed{y, y};
    const auto push = [](int row, int left, int right, int dy) {
        if (row + dy >= 0 && row + dy < PageHeight) {
            fillSpans.push_back({row + dy, left, right, dy});
        }
    };
    fillSpans.clear();
    push(y, x, x, 1);
    fillSpans.push_back({y, x, x, -1});
    while (!fillSpans.empty()) {
        const FillSpan span = fillSpans.back();
        fillSpans.pop_back();
        Pixel* row = page.row(span.y);
        int cx = span.left;
        int left = cx;
        bool inRun = row[cx] != border;
        if (inRun) {
            left = runStart(row, cx, border);
            if (left < span.left) {
                push(span.y, left, span.left - 1, -span.dy);  // leaks round the left end
            }
        }
        for (;;) {
            if (inRun) {
                cx = scanRight(row, cx, PageWidth, border, true);
                std::fill(row + left, row + cx, border);
                changed.first = std::min(changed.first, span.y);
                changed.last = std::max(changed.last, span.y);
                push(span.y, left, cx - 1, span.dy);
                if (cx - 1 > span.right) {
                    push(span.y, span.right + 1, cx - 1, -span.dy);  // and round the right end
                }
            }
            cx = scanRight(row, cx + 1, span.right + 1, border, false);
            if (cx > span.right) {
                break;
            }
            left = cx;
            inRun = true;
        }
    }
    return changed;
}

// The general case: the region's runs are all found, marked in a map, before any is
// painted, so pixels already of the fill colour neither stop nor change the fill.
RowBand fillRegionFoundFirst(Image& page, int x, int y, Pixel fillColour, Pixel border) {
    struct Run {
        int y;
        int left;
        int right;
    };
    // All clear between fills: each fill clears exactly the runs it marked.
    static std::vector<std::uint8_t> found(static_cast<std::size_t>(PageWidth) * PageHeight, 0);
    const auto foundRow = [](int row) {
        return found.data() + static_cast<std::size_t>(row) * PageWidth;
    };
    // Finding only reads: the rows keep what is known of them until they are painted.
    const Image& region = page;
    std::vector<Run> runs;
    fillSeeds.clear();
    fillSeeds.push_back({x, y});
    while (!fillSeeds.empty()) {
        const FillSeed seed = fillSeeds.back();
        fillSeeds.pop_back();
        const Pixel* row = region.row(seed.y);
        if (foundRow(seed.y)[seed.x] != 0 || row[seed.x] == border) {
            continue;
        }
        const int left = runStart(row, seed.x, border);
        const int right = scanRight(row, seed.x, PageWidth, border, true) - 1;
        std::memset(foundRow(seed.y) + left, 1, static_cast<std::size_t>(right - left + 1));
        runs.push_back({seed.y, left, right});
        for (const int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < 0 || ny > PageHeight - 1) {
                continue;
            }
            const Pixel* next = region.row(ny);
            const std::uint8_t* seen = foundRow(ny);
            seedRuns(ny, left, right, [&](int px) { return next[px] != border && seen[px] == 0; });
        }
    }
    RowBand changed{y, y};
    for (const Run& run : runs) {
        std::fill_n(page.row(run.y) + run.left, run.right - run.left + 1, fillColour);
        std::memset(foundRow(run.y) + run.left, 0,
                    static_cast<std::size_t>(run.right - run.left + 1));
        changed.first = std::min(changed.first, run.y);
        changed.last = std::max(changed.last, run.y);
    }
    return changed;
}

}  // namespace

void floodFill(float fx, float fy, Pixel fillColour, Pixel borderColour) {
    const int x = roundCoordinate(fx);
    const int y = roundCoordinate(fy);
    if (x < 0 || y < 0 || x > PageWidth - 1 || y > PageHeight - 1) {
        return;
    }
    const std::lock_guard lock(displayLock);
    Image& page = pageImage(workPageNumber());
    if (page.at(x, y) == borderColour) {
        return;
    }
    const RowBand changed = fillColour == borderColour
                                ? fillRegionInPlace(page, x, y, borderColour)
                                : fillRegionFoundFirst(page, x, y, fillColour, borderColour);
    noteChangedRows(workPageNumber(), changed.first, changed.last);
}
