// The application icon: the carbon-film resistor of the CR picture lying across a
// rounded tile in the accent colour. It is drawn in vectors alone, so that one drawing
// gives every PNG size and the scalable SVG; the body keeps the panels' outline, and
// their light reaches body, bands and leads as gradients across the resistor.

#include "icon.h"

#include <cairo-svg.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "design.h"
#include "lighting.h"
#include "model/band_tables.h"
#include "resistor_shape.h"

namespace {

// Every size scales the same grid of 256 units.
constexpr double grid = 256;
constexpr int pngSizes[] = {48, 128, 256};

constexpr double tileMargin = 8;
constexpr double tileRadius = 48;
constexpr double rimWidth = 2;

// The resistor runs from lower left to upper right, and its light turns with it.
constexpr double resistorAngle = -std::numbers::pi / 4;
constexpr double resistorScale = 1.3;  // grid units per pixel of the panels
// In pixels of the panels from the body's centre: the leads stop short of the tile's
// rounded corners.
constexpr double leadReach = 108;
// Seen at 48 pixels, a lead as thin as on the panel would all but vanish.
constexpr double leadWidth = 3 * leadRadius;
// The outline keeps the body apart from the tile at small sizes.
constexpr double outlineWidth = 1.4;
constexpr double shadowOffset = 6;  // grid units, down and to the right
constexpr double shadowStrength = 0.3;
constexpr int gradientStops = 12;
// Body samples, spaced along a half circle so that they crowd towards the domed ends.
constexpr int outlineSteps = 160;

struct IconBand {
    int band;
    Pixel colour;
};
// 4.7 kOhm and 5 %: yellow, violet, red and gold. As on the CR picture, band 4 stays bare.
const IconBand iconBands[] = {
    {1, digitColour[5]},
    {2, digitColour[8]},
    {3, multiplierColour[3]},
    {5, toleranceColour[3]},
};

void addStop(cairo_pattern_t* pattern, double offset, Pixel colour) {
    cairo_pattern_add_color_stop_rgb(pattern, offset, ((colour >> 16) & 0xFF) / 255.0,
                                     ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0);
}

// Light across a round part of the resistor that is halfHeight either side of the axis.
cairo_pattern_t* roundShading(Pixel albedo, double halfHeight, double shine, double gloss) {
    cairo_pattern_t* pattern =
        cairo_pattern_create_linear(0, resistorAxisY - halfHeight, 0, resistorAxisY + halfHeight);
    for (int stop = 0; stop <= gradientStops; ++stop) {
        const double t = stop / double(gradientStops);
        addStop(pattern, t, toPixel(lit(albedo, roundNormal(0, 2 * t - 1), shine, gloss)));
    }
    return pattern;
}

void fillWith(cairo_t* cr, cairo_pattern_t* pattern) {
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_fill(cr);
}

// From here on the user space is that of the panels, moved by (dx, dy) grid units.
void placeResistor(cairo_t* cr, double dx, double dy) {
    cairo_translate(cr, grid / 2 + dx, grid / 2 + dy);
    cairo_rotate(cr, resistorAngle);
    cairo_scale(cr, resistorScale, resistorScale);
    cairo_translate(cr, -bodyCentreX, -resistorAxisY);
}

void bodyPath(cairo_t* cr) {
    auto xAt = [](int step) {
        return bodyCentreX - bodyEnd * std::cos(std::numbers::pi * step / outlineSteps);
    };
    // Samples inside a straight stretch add nothing to the outline.
    auto needed = [&](int step) {
        if (step == 0 || step == outlineSteps) {
            return true;
        }
        const double height = bodyHalfHeight(xAt(step));
        return bodyHalfHeight(xAt(step - 1)) != height || bodyHalfHeight(xAt(step + 1)) != height;
    };
    cairo_new_path(cr);
    for (int step = 0; step <= outlineSteps; ++step) {
        if (needed(step)) {
            cairo_line_to(cr, xAt(step), resistorAxisY - bodyHalfHeight(xAt(step)));
        }
    }
    for (int step = outlineSteps - 1; step > 0; --step) {
        if (needed(step)) {
            cairo_line_to(cr, xAt(step), resistorAxisY + bodyHalfHeight(xAt(step)));
        }
    }
    cairo_close_path(cr);
}

// The leads as one rod through the body, round at both ends.
void leadPath(cairo_t* cr) {
    roundedRect(cr, bodyCentreX - leadReach, resistorAxisY - leadWidth / 2, bodyCentreX + leadReach,
                resistorAxisY + leadWidth / 2, leadWidth / 2);
}

void drawTile(cairo_t* cr) {
    roundedRect(cr, tileMargin, tileMargin, grid - tileMargin, grid - tileMargin, tileRadius);
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, tileMargin, 0, grid - tileMargin);
    addStop(pattern, 0, mix(accentColour, cardColour, 0.2));
    addStop(pattern, 1, mix(accentColour, shadowColour, 0.2));
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, rimWidth);
    setColour(cr, mix(accentColour, shadowColour, 0.45));
    cairo_stroke(cr);
}

void drawShadow(cairo_t* cr) {
    cairo_save(cr);
    placeResistor(cr, shadowOffset, shadowOffset);
    // One path, so that where lead and body overlap the shadow is no darker.
    bodyPath(cr);
    leadPath(cr);
    setColour(cr, shadowColour, shadowStrength);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawResistor(cairo_t* cr) {
    cairo_save(cr);
    placeResistor(cr, 0, 0);
    leadPath(cr);
    fillWith(cr, roundShading(leadColour, leadWidth / 2, leadShine, leadGloss));

    bodyPath(cr);
    fillWith(cr, roundShading(crBodyColour, capHalfHeight, bodyShine, bodyGloss));

    cairo_save(cr);
    bodyPath(cr);
    cairo_clip(cr);
    for (const IconBand& band : iconBands) {
        const Rect& box = bodyBandBox(band.band);
        cairo_rectangle(cr, box.x1, resistorAxisY - capHalfHeight, box.x2 + 1 - box.x1,
                        2 * capHalfHeight);
        fillWith(cr, roundShading(band.colour, capHalfHeight, bodyShine, bodyGloss));
    }
    cairo_restore(cr);

    bodyPath(cr);
    cairo_set_line_width(cr, outlineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, mix(crBodyColour, shadowColour, 0.55));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawIcon(cairo_t* cr) {
    drawTile(cr);
    cairo_save(cr);
    roundedRect(cr, tileMargin, tileMargin, grid - tileMargin, grid - tileMargin, tileRadius);
    cairo_clip(cr);
    drawShadow(cr);
    drawResistor(cr);
    cairo_restore(cr);
}

bool writePng(const std::string& path, int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, size / grid, size / grid);
    drawIcon(cr);
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

bool writeSvg(const std::string& path) {
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), grid, grid);
    cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    drawIcon(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

}  // namespace

bool writeIcons(const std::string& folder) {
    bool written = true;
    for (const int size : pngSizes) {
        const std::string path = folder + "/tirvane-" + std::to_string(size) + ".png";
        if (!writePng(path, size)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            written = false;
        }
    }
    const std::string svgPath = folder + "/tirvane.svg";
    if (!writeSvg(svgPath)) {
        std::fprintf(stderr, "cannot write %s\n", svgPath.c_str());
        written = false;
    }
    return written;
}
