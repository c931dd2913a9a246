// The body is symmetric about the middle of the band columns: a slim waist under
// bands 2 to 4, a fuller cap at each end under bands 1 and 5, and domed ends.

#include "resistor_shape.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double waistHalfHeight = 19.0;
// Distances from the centre where the waist widens, the cap begins and the dome begins.
constexpr double waistEnd = 33.0;
constexpr double capStart = 47.0;
constexpr double domeStart = 67.0;

constexpr int samples = 4;  // per pixel side

}  // namespace

double bodyHalfHeight(double x) {
    const double u = std::abs(x - bodyCentreX);
    if (u < waistEnd) {
        return waistHalfHeight;
    }
    if (u < capStart) {
        const double t = (u - waistEnd) / (capStart - waistEnd);
        const double smooth = t * t * (3 - 2 * t);
        return waistHalfHeight + (capHalfHeight - waistHalfHeight) * smooth;
    }
    if (u < domeStart) {
        return capHalfHeight;
    }
    if (u < bodyEnd) {
        const double t = (u - domeStart) / (bodyEnd - domeStart);
        return capHalfHeight * std::sqrt(1 - t * t);
    }
    return 0;
}

double bodySlope(double x) {
    constexpr double step = 0.05;
    return (bodyHalfHeight(x + step) - bodyHalfHeight(x - step)) / (2 * step);
}

bool onBody(double x, double y) {
    return std::abs(y - resistorAxisY) < bodyHalfHeight(x);
}

bool onLead(double x, double y) {
    return x >= leadLeft && x <= leadRight && std::abs(y - resistorAxisY) < leadRadius;
}

Coverage resistorCoverage(int originX, int originY, int width, int height) {
    Coverage coverage{width, height,
                      std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int inside = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const double px = originX + x + (sx + 0.5) / samples;
                    const double py = originY + y + (sy + 0.5) / samples;
                    inside += onBody(px, py) || onLead(px, py) ? 1 : 0;
                }
            }
            coverage.alpha[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(
                (inside * 255 + samples * samples / 2) / (samples * samples));
        }
    }
    return coverage;
}
