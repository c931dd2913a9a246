// The resistor's outline, shared by its two pictures, by the shadow that the background
// casts for it and by the icon: a waisted body on a straight lead, both round in section.
#pragma once

#include "canvas.h"
#include "ui/band_painting.h"

// Continuous screen coordinates: pixel (x, y) spans x .. x + 1.
inline constexpr double resistorAxisY = 54.0;
inline constexpr double leadLeft = 78.0;
inline constexpr double leadRight = 562.0;
inline constexpr double leadRadius = 2.2;
// The body is symmetric about the middle of the band columns and ends this far from it.
inline constexpr double bodyCentreX = (bodyBandBox(1).x1 + bodyBandBox(5).x2 + 1) / 2.0;
inline constexpr double bodyEnd = 78.0;
// Half the body's height where it is fullest, under the end caps.
inline constexpr double capHalfHeight = 24.0;

// Half the body's height at x; 0 off the body.
[[nodiscard]] double bodyHalfHeight(double x);
// The slope of bodyHalfHeight, for shading.
[[nodiscard]] double bodySlope(double x);
[[nodiscard]] bool onBody(double x, double y);
[[nodiscard]] bool onLead(double x, double y);

// How much of each pixel of the area at (originX, originY) the resistor covers.
[[nodiscard]] Coverage resistorCoverage(int originX, int originY, int width, int height);
