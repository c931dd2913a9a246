// The look that the pictures share: the palette, the five band tiles and the
// drop-down button in each. Places that the program depends on come from its own
// headers; what is here only decides how the pictures look.
#pragma once

#include "display/image.h"
#include "ui/band_painting.h"
#include "ui/resistor_picture.h"

inline constexpr Pixel windowColour = 0xEDF0F4;
inline constexpr Pixel cardColour = 0xFFFFFF;
inline constexpr Pixel cardBorderColour = 0xD9DEE5;
inline constexpr Pixel dividerColour = 0xE6E9EE;
inline constexpr Pixel shadowColour = 0x0F172A;
inline constexpr Pixel inkColour = 0x1F2933;
inline constexpr Pixel mutedInkColour = 0x66727F;
inline constexpr Pixel frameColour = 0xB4BDC8;
inline constexpr Pixel accentColour = 0x00A383;

// Each band owns a tile as wide as the CR shade, which thus veils exactly the
// unused fourth tile. Tiles sit 125 apart, like the swatches, with a divider
// column between neighbours.
inline constexpr int tileLeftOfSwatch = swatchBox(4).x1 - shadeX;
[[nodiscard]] constexpr Rect bandTile(int band) {
    const int x1 = swatchBox(band).x1 - tileLeftOfSwatch;
    return Rect::fromSize(x1, shadeY, shadeWidth, shadeHeight);
}
// The drop-down button around each swatch: the swatch on the left, a chevron on the
// right, centred in the tile.
inline constexpr int buttonInset = 10;
[[nodiscard]] constexpr Rect swatchButton(int band) {
    const Rect& tile = bandTile(band);
    const Rect& swatch = swatchBox(band);
    return {tile.x1 + buttonInset, swatch.y1 - 5, tile.x2 - buttonInset, swatch.y2 + 5};
}
[[nodiscard]] constexpr double chevronCentreX(int band) {
    return (swatchBox(band).x2 + 1 + swatchButton(band).x2 + 1) / 2.0;
}
