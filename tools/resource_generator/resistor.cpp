// The two resistor panels. The program paints the body bands flat under the panel and
// draws the panel Masked, so a band shows exactly where the panel holds MaskColour:
// those windows lie inside the body, a pixel short of its outline, and nowhere else
// in a band's box. Away from the band boxes the panel is MaskColour wherever the
// resistor does not reach, and the background (with the shadow it casts) shows.

#include <algorithm>
#include <optional>
#include <vector>

#include "design.h"
#include "lighting.h"
#include "pictures.h"
#include "resistor_shape.h"

namespace {

constexpr double windowInset = 1.0;
constexpr int samples = 4;  // per pixel side

// The lit colour of the resistor at a point of the screen; nothing off it.
std::optional<Rgb> resistorAt(double x, double y, Pixel bodyColour) {
    if (onBody(x, y)) {
        const double v = (y - resistorAxisY) / bodyHalfHeight(x);
        return lit(bodyColour, roundNormal(bodySlope(x), v), bodyShine, bodyGloss);
    }
    if (onLead(x, y)) {
        return lit(leadColour, roundNormal(0, (y - resistorAxisY) / leadRadius), leadShine,
                   leadGloss);
    }
    return std::nullopt;
}

// Rows of the column at x that lie wholly inside the body, less the inset.
bool inWindow(int x, int y) {
    double halfHeight = bodyHalfHeight(x);
    for (int step = 1; step <= 8; ++step) {
        halfHeight = std::min(halfHeight, bodyHalfHeight(x + step / 8.0));
    }
    const double reach = halfHeight - windowInset;
    return y >= resistorAxisY - reach && y + 1 <= resistorAxisY + reach;
}

}  // namespace

void drawResistorPanel(Canvas& panel, ResistorType type, const Canvas& main) {
    copyArea(main, panelX, panelY, panel);
    const Pixel bodyColour = type == ResistorType::CR ? crBodyColour : mfrBodyColour;

    std::vector<Pixel> out(static_cast<std::size_t>(panel.width) * panel.height);
    for (int y = 0; y < panel.height; ++y) {
        for (int x = 0; x < panel.width; ++x) {
            Rgb sum;
            int inside = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const std::optional<Rgb> colour =
                        resistorAt(panelX + x + (sx + 0.5) / samples,
                                   panelY + y + (sy + 0.5) / samples, bodyColour);
                    if (colour) {
                        sum.r += colour->r;
                        sum.g += colour->g;
                        sum.b += colour->b;
                        ++inside;
                    }
                }
            }
            const Pixel beneath = pixelAt(panel, x, y);
            Pixel pixel = MaskColour;
            if (inside > 0) {
                const Pixel object = toPixel({sum.r / inside, sum.g / inside, sum.b / inside});
                pixel = mix(beneath, object, inside / double(samples * samples));
            }
            for (int band = 1; band <= BandCount; ++band) {
                if (!bodyBandBox(band).contains(panelX + x, panelY + y)) {
                    continue;
                }
                if (bandTakesPart(band, type) && inWindow(panelX + x, panelY + y)) {
                    pixel = MaskColour;
                } else if (inside == 0) {
                    // The band is painted here, so the background must cover it.
                    pixel = beneath;
                }
            }
            out[static_cast<std::size_t>(y) * panel.width + x] = pixel;
        }
    }
    putPixels(panel, out);
}
