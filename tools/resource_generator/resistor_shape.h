// The resistor's outline, shared by its two pictures and by the shadow that the
// background casts for it: a waisted body on a straight lead, both round in section.
#pragma once

#include "canvas.h"

// Continuous screen coordinates: pixel (x, y) spans x .. x + 1.
inline constexpr double resistorAxisY = 54.0;
inline constexpr double leadLeft = 78.0;
inline constexpr double leadRight = 562.0;
inline constexpr double leadRadius = 2.2;

// Half the body's height at x; 0 off the body.
[[nodiscard]] double bodyHalfHeight(double x);
// The slope of bodyHalfHeight, for shading.
[[nodiscard]] double bodySlope(double x);
[[nodiscard]] bool onBody(double x, double y);
[[nodiscard]] bool onLead(double x, double y);

// How much of each pixel of the area at (originX, originY) the resistor covers.
[[nodiscard]] Coverage resistorCoverage(int originX, int originY, int width, int height);
