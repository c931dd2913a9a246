// The row loops beneath drawImage: Opaque, Masked and Blend over one row at a time, in
// SSE2 and AVX2 forms where the processor has them, and drawRows, which walks the rows
// of a clipped draw with the loop its mode needs.
#pragma once

#include "display/image.h"

// Draws source rows [firstRow, endRow) and columns [firstColumn, endColumn) at the
// target position (x + column, y + row); the range is already clipped. With
// `trackChanges`, Opaque rows are compared before they are copied. Returns the first and
// last target rows whose pixels changed.
RowBand drawRows(Image& target, bool trackChanges, int x, int y, const Image& source,
                 int firstColumn, int endColumn, int firstRow, int endRow, DrawMode mode,
                 int alpha);

// The Blend rule for one 0x00RRGGBB pair: each channel t + floor((s - t) * (alpha + 1) / 256).
Pixel blendPixel(Pixel source, Pixel target, int alpha);

// Lets tests run the drawing loops without the widest vectors the processor has, so
// both forms are proven; true when the widest are in use afterwards.
bool useWideVectors(bool enabled);
