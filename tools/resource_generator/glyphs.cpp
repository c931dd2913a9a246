// The glyph sheet of the readout: one character in each cell, all on one
// baseline, on the readout's panel colour. The program cuts the cells out and draws
// them Opaque, so a character must stay inside its cell.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "design.h"
#include "pictures.h"
#include "shell/image_resources.h"
#include "ui/readout.h"

namespace {

constexpr double glyphSize = 18;
constexpr double glyphBaseline = 15;

// What each cell shows, in glyph order: "(" is drawn as the ohm sign and "@" as the
// plus-minus sign.
constexpr std::array<const char*, glyphCount> glyphTexts = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "k", "M", "\xCE\xA9", "\xC2\xB1", "%"};

// Where each character sits in its cell. The cells are wider than the characters, so
// a prefix leans towards the ohm sign that always follows it, and the ohm and per
// cent signs lean towards what comes before them.
constexpr std::array<Align, glyphCount> glyphPlacing = {
    Align::Centre, Align::Centre, Align::Centre, Align::Centre, Align::Centre, Align::Centre,
    Align::Centre, Align::Centre, Align::Centre, Align::Centre, Align::Centre, Align::Right,
    Align::Right,  Align::Left,   Align::Centre, Align::Left};
constexpr int edgeGap = 1;

void setGlyphFont(cairo_t* cr, double widthScale) {
    useFont(cr, Weight::Regular, glyphSize);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, glyphSize * widthScale, glyphSize);
    cairo_set_font_matrix(cr, &matrix);
}

// The pixels a character really inks, relative to its pen on the baseline: hinted
// extents are rounded outwards, so they cannot place a character to the column.
struct InkBox {
    int first;
    int last;
    int top;
    int bottom;
};

InkBox measureInk(const char* text, double widthScale) {
    constexpr int scratchWidth = 64;
    constexpr int scratchPen = 16;
    cairo_surface_t* scratch =
        cairo_image_surface_create(CAIRO_FORMAT_A8, scratchWidth, glyphHeight);
    cairo_t* cr = cairo_create(scratch);
    setGlyphFont(cr, widthScale);
    cairo_move_to(cr, scratchPen, glyphBaseline);
    cairo_show_text(cr, text);
    cairo_destroy(cr);
    cairo_surface_flush(scratch);

    InkBox box{scratchWidth, -1, glyphHeight, -1};
    const unsigned char* data = cairo_image_surface_get_data(scratch);
    const int stride = cairo_image_surface_get_stride(scratch);
    for (int y = 0; y < glyphHeight; ++y) {
        for (int x = 0; x < scratchWidth; ++x) {
            if (data[static_cast<std::ptrdiff_t>(y) * stride + x] != 0) {
                box = {std::min(box.first, x), std::max(box.last, x), std::min(box.top, y),
                       std::max(box.bottom, y)};
            }
        }
    }
    cairo_surface_destroy(scratch);
    return {box.first - scratchPen, box.last - scratchPen, box.top, box.bottom};
}

}  // namespace

void drawGlyphSheet(Canvas& sheet) {
    fillExact(sheet, Rect::fromSize(0, 0, sheet.width, sheet.height), readoutPanelColour);
    cairo_t* cr = sheet.cr;
    for (int glyph = 0; glyph < glyphCount; ++glyph) {
        const auto index = static_cast<std::size_t>(glyph);
        const GlyphCell& cell = glyphCells[index];
        const char* text = glyphTexts[index];
        const int cellWidth = cell.x2 - cell.x1 + 1;

        // A character too wide to keep a column free beside it (only the "1", in the
        // narrowest cell) is condensed rather than left touching its neighbours.
        double widthScale = 1;
        InkBox ink = measureInk(text, widthScale);
        while (ink.last - ink.first + 1 > cellWidth - edgeGap) {
            widthScale -= 0.02;
            ink = measureInk(text, widthScale);
        }
        const int inkWidth = ink.last - ink.first + 1;
        int left = cell.x1 + (cellWidth - inkWidth) / 2;
        if (glyphPlacing[index] == Align::Left) {
            left = cell.x1 + edgeGap;
        } else if (glyphPlacing[index] == Align::Right) {
            left = cell.x2 + 1 - edgeGap - inkWidth;
        }
        // The first and last rows stay free too: they show in the readout as panel.
        if (left < cell.x1 || left + inkWidth - 1 > cell.x2 || ink.top < 1 ||
            ink.bottom > glyphHeight - 2) {
            std::fprintf(stderr, "glyph %d does not fit its cell\n", glyph);
            std::exit(1);
        }
        setGlyphFont(cr, widthScale);
        cairo_move_to(cr, left - ink.first, glyphBaseline);
        setColour(cr, inkColour);
        cairo_show_text(cr, text);
        cairo_new_path(cr);
    }
}
