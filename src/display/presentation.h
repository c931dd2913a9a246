// The picture the window presents: the 640 x 480 page brought to the window's drawing
// area, as N x N blocks at a whole factor N, or at any other size of at least the
// page's, each window pixel the average of the page pixels under it. Only the window
// sees this size; the Pages stay 640 x 480.
#pragma once

#include <cstddef>

#include "display/image.h"
#include "display/pages.h"

// Beyond this no screen has room for the window; it also keeps 640 N far from int's limits.
inline constexpr int MaxScale = 16;

// The drawing area the window presents the page in. At 640N x 480N each page pixel is an
// N x N block; any other size of at least the page's is filled as copyPresentedRows says.
struct Presentation {
    int width = PageWidth;
    int height = PageHeight;
    friend bool operator==(const Presentation&, const Presentation&) = default;
};

constexpr Presentation wholePresentation(int scale) {
    return {PageWidth * scale, PageHeight * scale};
}

// Writes each of the `width` source pixels `scale` times into target.
void widenRow(const Pixel* source, Pixel* target, int width, int scale);
// Copies rows first to last of `page` into a 32-bit picture `scale` times its size, each
// pixel as a scale x scale block; `target` is where row `first` goes, and the picture's
// rows lie `pitch` bytes apart. Each row is widened once and then copied scale - 1 times.
void copyScaledRows(const Image& page, int first, int last, int scale, unsigned char* target,
                    std::ptrdiff_t pitch);

// The rows of a drawing area `windowHeight` high that present page rows first to last of
// a page `pageHeight` high: the rows copyPresentedRows writes for them.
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
