// A diffuse term with an ambient floor and a Blinn highlight: enough to make a
// lacquered cylinder and a tinned wire read as round at the panels' small size.

#include "lighting.h"

#include <algorithm>
#include <cmath>

namespace {

Vec normalised(Vec v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}

double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Light from the upper left and in front; the viewer looks along z.
const Vec light = normalised({-0.3, -0.65, 1.0});
const Vec halfway = normalised({light.x, light.y, light.z + 1.0});

}  // namespace

Vec roundNormal(double slope, double v) {
    v = std::clamp(v, -1.0, 1.0);
    return normalised({-slope, v, std::sqrt(1 - v * v)});
}

Rgb lit(Pixel albedo, Vec normal, double shine, double gloss) {
    const double diffuse = std::max(0.0, dot(normal, light));
    const double specular = std::pow(std::max(0.0, dot(normal, halfway)), gloss) * shine * 255;
    const double level = 0.36 + 0.74 * diffuse;
    return {((albedo >> 16) & 0xFF) * level + specular, ((albedo >> 8) & 0xFF) * level + specular,
            (albedo & 0xFF) * level + specular};
}

Pixel toPixel(Rgb colour) {
    auto byte = [](double value) {
        return static_cast<Pixel>(std::lround(std::clamp(value, 0.0, 255.0)));
    };
    return byte(colour.r) << 16 | byte(colour.g) << 8 | byte(colour.b);
}
