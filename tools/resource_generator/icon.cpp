// The application icon: the carbon-film resistor of the CR picture lying across a
// rounded tile in the accent colour. It is drawn in vectors alone, so that one drawing
// gives every PNG size and the scalable SVG; the body keeps the panels' outline, and
// their light reaches body, bands and leads as gradients across the resistor. The web
// edition's icons are the same drawing, and its maskable icon lays it out for a
// platform that cuts its own shape from the square.

#include "icon.h"

#include <cairo-svg.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <vector>

#include "bmp_writer.h"
#include "design.h"
#include "lighting.h"
#include "model/band_tables.h"
#include "resistor_shape.h"

namespace {

// Every size scales the same grid of 256 units.
constexpr double grid = 256;
constexpr int pngSizes[] = {48, 128, 256};
// A web app's install and splash screens want 192 and 512; a tab wants 16 to 48.
constexpr int webPngSizes[] = {192, 512};
constexpr int maskableSize = 512;
constexpr int faviconSizes[] = {16, 32, 48};

// How the drawing sits on its square.
struct IconLayout {
    double tileMargin;
    double tileRadius;
    double rimWidth;
    double resistorScale;  // grid units per pixel of the panels
};

constexpr IconLayout desktopLayout = {8, 48, 2, 1.3};
// Every mask leaves whole the circle of 40 % of the size around the centre: the tile
// fills the square, and the body's domed ends lie at 85 % of that circle's radius.
// The leads run on beyond it, as they run off the desktop icon's tile.
constexpr double maskSafeRadius = 0.4 * grid;
constexpr IconLayout maskableLayout = {0, 0, 0, 0.85 * maskSafeRadius / bodyEnd};

// The resistor runs from lower left to upper right, and its light turns with it.
constexpr double resistorAngle = -std::numbers::pi / 4;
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
void placeResistor(cairo_t* cr, const IconLayout& layout, double dx, double dy) {
    cairo_translate(cr, grid / 2 + dx, grid / 2 + dy);
    cairo_rotate(cr, resistorAngle);
    cairo_scale(cr, layout.resistorScale, layout.resistorScale);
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

void tilePath(cairo_t* cr, const IconLayout& layout) {
    roundedRect(cr, layout.tileMargin, layout.tileMargin, grid - layout.tileMargin,
                grid - layout.tileMargin, layout.tileRadius);
}

void drawTile(cairo_t* cr, const IconLayout& layout) {
    tilePath(cr, layout);
    cairo_pattern_t* pattern =
        cairo_pattern_create_linear(0, layout.tileMargin, 0, grid - layout.tileMargin);
    addStop(pattern, 0, mix(accentColour, cardColour, 0.2));
    addStop(pattern, 1, mix(accentColour, shadowColour, 0.2));
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    // A tile without a rim has its edge cut by the platform's mask.
    if (layout.rimWidth == 0) {
        cairo_fill(cr);
        return;
    }
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, layout.rimWidth);
    setColour(cr, mix(accentColour, shadowColour, 0.45));
    cairo_stroke(cr);
}

void drawShadow(cairo_t* cr, const IconLayout& layout) {
    cairo_save(cr);
    placeResistor(cr, layout, shadowOffset, shadowOffset);
    // One path, so that where lead and body overlap the shadow is no darker.
    bodyPath(cr);
    leadPath(cr);
    setColour(cr, shadowColour, shadowStrength);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawResistor(cairo_t* cr, const IconLayout& layout) {
    cairo_save(cr);
    placeResistor(cr, layout, 0, 0);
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

void drawIcon(cairo_t* cr, const IconLayout& layout = desktopLayout) {
    drawTile(cr, layout);
    cairo_save(cr);
    tilePath(cr, layout);
    cairo_clip(cr);
    drawShadow(cr, layout);
    drawResistor(cr, layout);
    cairo_restore(cr);
}

cairo_surface_t* iconSurface(int size, const IconLayout& layout) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, size / grid, size / grid);
    drawIcon(cr, layout);
    cairo_destroy(cr);
    return surface;
}

bool writePng(const std::string& path, int size, const IconLayout& layout = desktopLayout) {
    cairo_surface_t* surface = iconSurface(size, layout);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// An ICO file whose images are PNGs, as every current browser reads them: a 6-byte
// header, a 16-byte entry for each image, then the images.
bool writeFavicon(const std::string& path) {
    std::vector<std::vector<std::uint8_t>> images;
    for (const int size : faviconSizes) {
        cairo_surface_t* surface = iconSurface(size, desktopLayout);
        std::vector<std::uint8_t>& png = images.emplace_back();
        const cairo_status_t status = cairo_surface_write_to_png_stream(surface, appendBytes, &png);
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS) {
            return false;
        }
    }
    std::vector<std::uint8_t> out;
    put16(out, 0);  // reserved
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<std::uint32_t>(images.size()));
    auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto size = static_cast<std::uint8_t>(faviconSizes[i]);
        out.push_back(size);  // width
        out.push_back(size);  // height
        out.push_back(0);     // no palette
        out.push_back(0);     // reserved
        put16(out, 1);        // colour planes
        put16(out, 32);       // bits per pixel
        put32(out, static_cast<std::uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const std::vector<std::uint8_t>& png : images) {
        out.insert(out.end(), png.begin(), png.end());
    }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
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

bool writeWebIcons(const std::string& folder) {
    bool written = true;
    auto check = [&](bool done, const std::string& path) {
        if (!done) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            written = false;
        }
    };
    for (const int size : webPngSizes) {
        const std::string path = folder + "/tirvane-" + std::to_string(size) + ".png";
        check(writePng(path, size), path);
    }
    const std::string maskablePath =
        folder + "/tirvane-maskable-" + std::to_string(maskableSize) + ".png";
    check(writePng(maskablePath, maskableSize, maskableLayout), maskablePath);
    const std::string faviconPath = folder + "/favicon.ico";
    check(writeFavicon(faviconPath), faviconPath);
    return written;
}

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
