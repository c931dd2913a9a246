// What a dpi setting asks of the window: the whole factor an X desktop's Xft.dpi stands
// for, and the size a desktop that stretches every program to its dpi gives the window.
#pragma once

#include "display/presentation.h"

// The factor a dpi setting asks for: dpi / 96 rounded down, unless the fraction is at
// least 0.75 (144 gives 1, 168 gives 2); at least 1.
int scaleForDpi(double dpi);

// What a dpi asks for on a desktop that stretches each program that does not scale
// itself to the dpi's exact ratio to 96, as Windows does: the whole factor of
// scaleForDpi where that is at least the ratio (96, 168, 192, 288), else the ratio's
// exact size (120 gives 800 x 600, 144 gives 960 x 720), so the window is never
// smaller than the desktop's own stretch would make it.
Presentation presentationForDpi(int dpi);
