// Draws the README's pictures of the Windows edition on a dense screen: a part of the
// frame with a colour menu open, as the program shows it at 150 % and 200 % (left),
// beside the same part as Windows' own stretch of a program that declares no DPI
// awareness shows it (right). The stretch is modelled as bilinear interpolation between
// pixel centres, which is how its blur looks. The frames are composed by the program's
// own steps, as the end-to-end tests hold the window to them. Writes PPM files into the
// folder given; run from the project root, where Resources/ lies.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "display/dpi_scale.h"
#include "e2e/composition.h"
#include "e2e/x_session.h"
#include "model/band_tables.h"
#include "ui/band_painting.h"
#include "ui/colour_menus.h"

namespace {

// The part of the page shown: the lower half of band 2's menu, its text and swatches and
// the highlight of the item under the pointer.
constexpr Rect shownPart{136, 350, 295, 449};
// A dark bar between the two halves.
constexpr int gapPixels = 6;
constexpr Pixel gapColour = 0x5F6368;

void click(const Rect& box) {
    const int x = (box.x1 + box.x2) / 2;
    const int y = (box.y1 + box.y2) / 2;
    composeFrame(x, y, 0);
    composeFrame(x, y, 1);
    composeFrame(x, y, 0);
}

// 4.7 k with band 2's menu open and its violet item under the pointer.
Image menuFrame() {
    resetToStartState();
    const int items[] = {5, 8, 3};
    for (int band = 1; band <= 3; ++band) {
        click(swatchBox(band));
        click(menuLayoutFor(band, ResistorType::CR)->itemBox(items[band - 1]));
    }
    click(swatchBox(2));
    const Rect hovered = menuLayoutFor(2, ResistorType::CR)->itemBox(8);
    return composeFrame((hovered.x1 + hovered.x2) / 2, (hovered.y1 + hovered.y2) / 2, 0);
}

// The frame stretched to width x height by bilinear interpolation between pixel centres.
Image stretched(const Image& frame, int width, int height) {
    Image picture(width, height, 0);
    const auto source = [](int position, int extent, int sourceExtent) {
        const double at = (position + 0.5) * sourceExtent / extent - 0.5;
        return std::clamp(at, 0.0, static_cast<double>(sourceExtent - 1));
    };
    for (int y = 0; y < height; ++y) {
        const double v = source(y, height, frame.height());
        const int y0 = static_cast<int>(v);
        const int y1 = std::min(y0 + 1, frame.height() - 1);
        const double fy = v - y0;
        Pixel* row = picture.row(y);
        for (int x = 0; x < width; ++x) {
            const double u = source(x, width, frame.width());
            const int x0 = static_cast<int>(u);
            const int x1 = std::min(x0 + 1, frame.width() - 1);
            const double fx = u - x0;
            Pixel pixel = 0;
            for (const int shift : {16, 8, 0}) {
                const auto channel = [&](int px, int py) {
                    return static_cast<double>((frame.at(px, py) >> shift) & 0xFF);
                };
                const double top = channel(x0, y0) * (1 - fx) + channel(x1, y0) * fx;
                const double bottom = channel(x0, y1) * (1 - fx) + channel(x1, y1) * fx;
                pixel |= static_cast<Pixel>(std::lround(top * (1 - fy) + bottom * fy)) << shift;
            }
            row[x] = pixel;
        }
    }
    return picture;
}

// The shown part of both pictures, side by side.
Image sideBySide(const Image& left, const Image& right, Presentation presentation) {
    const Rect part{shownPart.x1 * presentation.width / PageWidth,
                    shownPart.y1 * presentation.height / PageHeight,
                    (shownPart.x2 + 1) * presentation.width / PageWidth - 1,
                    (shownPart.y2 + 1) * presentation.height / PageHeight - 1};
    Image picture(2 * part.width() + gapPixels, part.height(), gapColour);
    for (int y = 0; y < part.height(); ++y) {
        Pixel* row = picture.row(y);
        std::copy_n(left.row(part.y1 + y) + part.x1, part.width(), row);
        std::copy_n(right.row(part.y1 + y) + part.x1, part.width(), row + part.width() + gapPixels);
    }
    return picture;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    const Image frame = menuFrame();
    for (const int dpi : {144, 192}) {
        const Presentation presentation = presentationForDpi(dpi);
        const Image picture =
            sideBySide(presentedFrame(frame, presentation),
                       stretched(frame, presentation.width, presentation.height), presentation);
        const std::string path = folder + "/windows-" + std::to_string(dpi * 100 / 96) + ".ppm";
        writePpm(picture, path);
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
