// What a click does: commit the open menu's selection, then act on the colour that
// the hit map (page 1) holds under the pointer.
#pragma once

#include <array>
#include <cstdint>

#include "display/image.h"

// Control colours of the hit map; any other colour is no control.
inline constexpr Pixel mfrButtonHitColour = 0xFF0000;
inline constexpr Pixel crButtonHitColour = 0xFFFF00;
// Band swatch n is swatchHitColour[n]; element 0 is unused. Band 2's equals
// MaskColour, which means nothing here: the hit map is only ever read.
inline constexpr std::array<Pixel, 6> swatchHitColour = {0,        0x00FF00, 0xFF00FF,
                                                         0x0000FF, 0x00FFFF, 0xFF7F00};

extern std::int32_t mouseX;
extern std::int32_t mouseY;
extern std::int32_t mouseButtons;
extern std::int32_t clickLatched;
extern std::int32_t openMenu;  // 0: no menu; n: the menu of band n
extern Pixel hitColour;

// Frame step.
void handleClick();
// bandColour and bandText of the band from its bandSelection under resistorType.
void applySelection(int band);
