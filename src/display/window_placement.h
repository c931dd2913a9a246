// The window's size and place on the desktop: the wanted presentation brought down to
// what the work area holds with the window's frame, and the window moved inside it.
#pragma once

#include "display/image.h"
#include "display/presentation.h"

// The largest factor up to `scale` whose window, with its frame, fits the work area; at least 1.
int fitScale(int scale, int workWidth, int workHeight, int frameWidth, int frameHeight);
// `wanted` when its window, with its frame, fits the work area; else the largest whole
// factor below it that fits, at least 1.
Presentation fitPresentation(Presentation wanted, int workWidth, int workHeight, int frameWidth,
                             int frameHeight);
// The window moved as little as it takes to lie inside the work area; a window wider or
// taller than the area starts at its left or top edge.
Rect placeInside(const Rect& window, const Rect& workArea);
