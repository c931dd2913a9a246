// The light that the resistor is drawn in: one lamp at the upper left, in front, and
// round surfaces under it. The panels shade every sample with it and the icon takes
// its gradients from it, so both show the same lacquer and the same metal.
#pragma once

#include "display/image.h"

inline constexpr Pixel crBodyColour = 0xD9B58A;   // carbon film: tan lacquer
inline constexpr Pixel mfrBodyColour = 0x74ADDD;  // metal film: light blue lacquer
inline constexpr Pixel leadColour = 0xC2C6CC;

// How the body's lacquer and the tinned leads take the light.
inline constexpr double bodyShine = 0.28;
inline constexpr double bodyGloss = 24;
inline constexpr double leadShine = 0.7;
inline constexpr double leadGloss = 12;

struct Vec {
    double x;
    double y;
    double z;
};

// A colour before rounding, so that samples can be averaged first.
struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

// A round surface seen from the front: v runs from -1 at its top edge to 1 at its
// bottom one; slope is how fast its radius grows to the right.
[[nodiscard]] Vec roundNormal(double slope, double v);
[[nodiscard]] Rgb lit(Pixel albedo, Vec normal, double shine, double gloss);
[[nodiscard]] Pixel toPixel(Rgb colour);
