// Drawing surfaces and the few shapes, shadows and texts the pictures are made of.
// Everything renders through cairo into opaque 0x00RRGGBB pixels, with fonts loaded
// from fixed files so that the same sources always give the same bytes.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "display/image.h"

// An opaque picture being drawn: a cairo RGB24 surface and its context.
struct Canvas {
    Canvas(int width, int height, Pixel fill);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width;
    int height;
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Direct pixel access; each call flushes or marks the surface as cairo requires.
[[nodiscard]] Pixel pixelAt(const Canvas& canvas, int x, int y);
void fillExact(Canvas& canvas, const Rect& box, Pixel colour);
// Replaces every pixel, row by row, from width * height values.
void putPixels(Canvas& canvas, const std::vector<Pixel>& pixels);
// Copies the area of `from` that starts at (fromX, fromY) into the whole of `to`.
void copyArea(const Canvas& from, int fromX, int fromY, Canvas& to);
[[nodiscard]] bool sameArea(const Canvas& canvas, int ax, int ay, int bx, int by, int width,
                            int height);

// An 8-bit coverage map, for soft shadows and glows.
struct Coverage {
    int width;
    int height;
    std::vector<std::uint8_t> alpha;
};

// Shapes in cairo's continuous coordinates: a pixel (x, y) spans x .. x + 1.
void roundedRect(cairo_t* cr, double x1, double y1, double x2, double y2, double radius);
void roundedRectCorners(cairo_t* cr, double x1, double y1, double x2, double y2, double top,
                        double bottom);
void setColour(cairo_t* cr, Pixel colour, double alpha = 1.0);
// A small open chevron centred on (x, y), as on a drop-down button.
void drawChevron(cairo_t* cr, double x, double y, bool up, Pixel colour);

// The coverage of whatever `path` fills on a fresh A8 surface.
[[nodiscard]] Coverage coverageOf(int width, int height, const std::function<void(cairo_t*)>& path);
// Three box passes each way: close to a Gaussian of about radius / 1.2 sigma.
void blur(Coverage& coverage, int radius);
// Lays colour over the canvas with the coverage as its alpha, scaled by strength.
void paintCoverage(Canvas& canvas, const Coverage& coverage, int atX, int atY, Pixel colour,
                   double strength);

enum class Weight { Regular, Bold };
enum class Align { Left, Centre, Right };

void loadFonts();
void releaseFonts();
// Sets the font of the next text calls on this context.
void useFont(cairo_t* cr, Weight weight, double size);
[[nodiscard]] double textWidth(cairo_t* cr, const char* text);
void drawText(cairo_t* cr, const char* text, double x, double baseline, Pixel colour,
              Align align = Align::Left);

// Colour arithmetic for shading.
[[nodiscard]] Pixel mix(Pixel a, Pixel b, double t);
