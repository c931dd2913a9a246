// Canvases are cairo RGB24 surfaces, read and written as 0x00RRGGBB words. Fonts come
// from fixed DejaVu files through FreeType rather than fontconfig, and every font
// option is set explicitly, so a run never depends on the desktop's settings.

#include "canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace {

constexpr const char* regularFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* boldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

FT_Library freeType = nullptr;
cairo_font_face_t* regularFace = nullptr;
cairo_font_face_t* boldFace = nullptr;
const cairo_user_data_key_t faceKey{};

cairo_font_face_t* loadFace(const char* file) {
    FT_Face face = nullptr;
    if (FT_New_Face(freeType, file, 0, &face) != 0) {
        std::fprintf(stderr, "cannot load the font %s\n", file);
        std::exit(1);
    }
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    // cairo keeps the FreeType face until its own face goes.
    cairo_font_face_set_user_data(cairoFace, &faceKey, face,
                                  [](void* data) { FT_Done_Face(static_cast<FT_Face>(data)); });
    return cairoFace;
}

std::uint32_t* rowOf(const Canvas& canvas, int y) {
    unsigned char* data = cairo_image_surface_get_data(canvas.surface);
    const int stride = cairo_image_surface_get_stride(canvas.surface);
    return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
}

int channel(Pixel colour, int shift) {
    return static_cast<int>((colour >> shift) & 0xFF);
}

}  // namespace

Canvas::Canvas(int width, int height, Pixel fill)
    : width(width),
      height(height),
      surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
      cr(cairo_create(surface)) {
    fillExact(*this, Rect::fromSize(0, 0, width, height), fill);
}

Canvas::~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

Pixel pixelAt(const Canvas& canvas, int x, int y) {
    cairo_surface_flush(canvas.surface);
    return rowOf(canvas, y)[x] & RgbBits;
}

void fillExact(Canvas& canvas, const Rect& box, Pixel colour) {
    cairo_surface_flush(canvas.surface);
    const int x1 = std::max(box.x1, 0);
    const int x2 = std::min(box.x2, canvas.width - 1);
    for (int y = std::max(box.y1, 0); y <= std::min(box.y2, canvas.height - 1); ++y) {
        std::uint32_t* row = rowOf(canvas, y);
        std::fill(row + x1, row + x2 + 1, colour);
    }
    cairo_surface_mark_dirty(canvas.surface);
}

void putPixels(Canvas& canvas, const std::vector<Pixel>& pixels) {
    cairo_surface_flush(canvas.surface);
    for (int y = 0; y < canvas.height; ++y) {
        const auto first = pixels.begin() + static_cast<std::ptrdiff_t>(y) * canvas.width;
        std::copy(first, first + canvas.width, rowOf(canvas, y));
    }
    cairo_surface_mark_dirty(canvas.surface);
}

void copyArea(const Canvas& from, int fromX, int fromY, Canvas& to) {
    cairo_surface_flush(from.surface);
    cairo_surface_flush(to.surface);
    for (int y = 0; y < to.height; ++y) {
        const std::uint32_t* source = rowOf(from, fromY + y) + fromX;
        std::copy(source, source + to.width, rowOf(to, y));
    }
    cairo_surface_mark_dirty(to.surface);
}

bool sameArea(const Canvas& canvas, int ax, int ay, int bx, int by, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (pixelAt(canvas, ax + x, ay + y) != pixelAt(canvas, bx + x, by + y)) {
                return false;
            }
        }
    }
    return true;
}

void roundedRect(cairo_t* cr, double x1, double y1, double x2, double y2, double radius) {
    roundedRectCorners(cr, x1, y1, x2, y2, radius, radius);
}

void roundedRectCorners(cairo_t* cr, double x1, double y1, double x2, double y2, double top,
                        double bottom) {
    constexpr double quarter = std::numbers::pi / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x2 - top, y1 + top, top, -quarter, 0);
    cairo_arc(cr, x2 - bottom, y2 - bottom, bottom, 0, quarter);
    cairo_arc(cr, x1 + bottom, y2 - bottom, bottom, quarter, 2 * quarter);
    cairo_arc(cr, x1 + top, y1 + top, top, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

void drawChevron(cairo_t* cr, double x, double y, bool up, Pixel colour) {
    const double rise = up ? -1.75 : 1.75;
    cairo_move_to(cr, x - 3.5, y - rise);
    cairo_line_to(cr, x, y + rise);
    cairo_line_to(cr, x + 3.5, y - rise);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, colour);
    cairo_stroke(cr);
}

void setColour(cairo_t* cr, Pixel colour, double alpha) {
    cairo_set_source_rgba(cr, channel(colour, 16) / 255.0, channel(colour, 8) / 255.0,
                          channel(colour, 0) / 255.0, alpha);
}

Coverage coverageOf(int width, int height, const std::function<void(cairo_t*)>& path) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* cr = cairo_create(mask);
    path(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(mask);

    Coverage coverage{width, height,
                      std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
    const unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < height; ++y) {
        std::copy(data + static_cast<std::ptrdiff_t>(y) * stride,
                  data + static_cast<std::ptrdiff_t>(y) * stride + width,
                  coverage.alpha.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    cairo_surface_destroy(mask);
    return coverage;
}

void blur(Coverage& coverage, int radius) {
    const int window = 2 * radius + 1;
    std::vector<int> line;
    // One pass along a line of n values that lie `step` apart; outside counts as 0.
    auto pass = [&](std::uint8_t* first, int n, int step) {
        line.assign(static_cast<std::size_t>(n), 0);
        for (int i = 0; i < n; ++i) {
            line[static_cast<std::size_t>(i)] = first[static_cast<std::ptrdiff_t>(i) * step];
        }
        int sum = 0;
        for (int i = -radius; i < n + radius; ++i) {
            const int entering = i + radius;
            const int leaving = i - radius - 1;
            if (entering < n) {
                sum += line[static_cast<std::size_t>(entering)];
            }
            if (leaving >= 0) {
                sum -= line[static_cast<std::size_t>(leaving)];
            }
            if (i >= 0 && i < n) {
                first[static_cast<std::ptrdiff_t>(i) * step] =
                    static_cast<std::uint8_t>((sum + window / 2) / window);
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        for (int y = 0; y < coverage.height; ++y) {
            pass(coverage.alpha.data() + static_cast<std::ptrdiff_t>(y) * coverage.width,
                 coverage.width, 1);
        }
        for (int x = 0; x < coverage.width; ++x) {
            pass(coverage.alpha.data() + x, coverage.height, coverage.width);
        }
    }
}

void paintCoverage(Canvas& canvas, const Coverage& coverage, int atX, int atY, Pixel colour,
                   double strength) {
    cairo_surface_flush(canvas.surface);
    for (int y = 0; y < coverage.height; ++y) {
        const int canvasY = atY + y;
        if (canvasY < 0 || canvasY >= canvas.height) {
            continue;
        }
        std::uint32_t* row = rowOf(canvas, canvasY);
        for (int x = 0; x < coverage.width; ++x) {
            const int canvasX = atX + x;
            const std::uint8_t a = coverage.alpha[static_cast<std::size_t>(y) * coverage.width + x];
            if (canvasX < 0 || canvasX >= canvas.width || a == 0) {
                continue;
            }
            row[canvasX] = mix(row[canvasX] & RgbBits, colour, a / 255.0 * strength);
        }
    }
    cairo_surface_mark_dirty(canvas.surface);
}

void loadFonts() {
    if (FT_Init_FreeType(&freeType) != 0) {
        std::fprintf(stderr, "cannot start FreeType\n");
        std::exit(1);
    }
    regularFace = loadFace(regularFontFile);
    boldFace = loadFace(boldFontFile);
}

void releaseFonts() {
    cairo_font_face_destroy(regularFace);
    cairo_font_face_destroy(boldFace);
    regularFace = nullptr;
    boldFace = nullptr;
}

void useFont(cairo_t* cr, Weight weight, double size) {
    cairo_set_font_face(cr, weight == Weight::Bold ? boldFace : regularFace);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double textWidth(cairo_t* cr, const char* text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    return extents.x_advance;
}

void drawText(cairo_t* cr, const char* text, double x, double baseline, Pixel colour, Align align) {
    const double width = textWidth(cr, text);
    double left = x;
    if (align == Align::Centre) {
        left = x - width / 2;
    } else if (align == Align::Right) {
        left = x - width;
    }
    // Whole-pixel pens keep hinted stems on the pixel grid.
    cairo_move_to(cr, std::round(left), baseline);
    setColour(cr, colour);
    cairo_show_text(cr, text);
    cairo_new_path(cr);
}

Pixel mix(Pixel a, Pixel b, double t) {
    Pixel result = 0;
    for (int shift : {16, 8, 0}) {
        const double value = channel(a, shift) * (1 - t) + channel(b, shift) * t;
        result |= static_cast<Pixel>(std::lround(std::clamp(value, 0.0, 255.0))) << shift;
    }
    return result;
}
