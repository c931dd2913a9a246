// Drawing onto an Image or the work page: boxes and whole Images in a DrawMode, and the
// work page read back a pixel or a rectangle at a time. Every pixel the program shows
// passes through these operations; their rounding, clipping and blending are exact.
#pragma once

#include "display/image.h"
#include "display/pages.h"

// What readPixel gives off the page: differs from every 0xRRGGBB colour.
inline constexpr Pixel OffPage = 0xFFFFFFFF;

// Copies the rectangle of the work page into image; nothing when it is not wholly on the page.
void grabRect(float x1, float y1, float x2, float y2, Image* image);
void fillBox(Image* target, float x1, float y1, float x2, float y2, Pixel colour);
void fillBox(WorkPageTarget, float x1, float y1, float x2, float y2, Pixel colour);
// The work page pixel, all 32 bits; OffPage off the page.
Pixel readPixel(float x, float y);
void drawImage(Image* target, float x, float y, const Image* source, DrawMode mode, int alpha);
void drawImage(WorkPageTarget, float x, float y, const Image* source, DrawMode mode, int alpha);
// Every pixel of the work page becomes black.
void clearScreen();
