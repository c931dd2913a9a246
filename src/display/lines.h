// Solid one-pixel lines onto an Image or the work page, clipped to the target and stepped
// so that consecutive pixels touch at an edge or a corner: a closed wall for floodFill.
#pragma once

#include "display/image.h"
#include "display/pages.h"

void drawLine(Image* target, float x1, float y1, float x2, float y2, Pixel colour);
void drawLine(WorkPageTarget, float x1, float y1, float x2, float y2, Pixel colour);
