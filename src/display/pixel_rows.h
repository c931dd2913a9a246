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

// The forms of the Masked and Blend row loops, narrowest first: plain C++ everywhere,
// SSE2 on x86 and (as WebAssembly's vectors) in a browser, AVX2 where the processor has it.
enum class RowForm { Plain, Sse2, Avx2 };

// Lets tests run the row loops in each form, so every form is proven against the same
// rule; false, leaving the form as it was, when this build or processor lacks it.
bool useRowForm(RowForm form);
// The form the loops use unless told otherwise: the widest this build and processor have.
RowForm widestRowForm();
