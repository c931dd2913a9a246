// The resistor of the current type over the painted bands, the two type buttons,
// and in CR the shade that veils band 4's swatch.
#pragma once

#include "display/image.h"

inline constexpr int panelX = 68;
inline constexpr int panelY = 25;
inline constexpr int panelWidth = 504;
inline constexpr int panelHeight = 58;

inline constexpr int radioWidth = 24;
inline constexpr int radioHeight = 23;
inline constexpr int mfrButtonX = 36;  // the upper button
inline constexpr int mfrButtonY = 140;
inline constexpr int crButtonX = 36;  // the lower button
inline constexpr int crButtonY = 175;

inline constexpr int shadeX = 383;
inline constexpr int shadeY = 223;
inline constexpr int shadeWidth = 124;
inline constexpr int shadeHeight = 61;
inline constexpr Pixel shadeColour = 0xD6D8B9;

inline constexpr int veilAlpha = 128;

// Frame step.
void drawResistorPicture();
