// The value and tolerance under the resistor, drawn with the program's own glyphs.
#pragma once

#include <array>
#include <string>

#include "display/image.h"

inline constexpr int readoutX = 213;
inline constexpr int readoutY = 174;
// Where the readout can reach: the widest text ends before x 396; glyphs are 17 high.
inline constexpr Rect readoutArea = {213, 174, 395, 190};
// The panel colour under the readout, shared by the background picture and the glyph
// sheet so that the uncovered column after a "1" and the spaces do not show.
inline constexpr Pixel readoutPanelColour = 0xF4F6F8;

inline constexpr int spaceAdvance = 11;

// The sixteen characters with a glyph, in glyph order: "(" shows the ohm sign and "@"
// the plus-minus sign.
inline constexpr std::array<char, 16> glyphCharacters = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                         '8', '9', '.', 'k', 'M', '(', '@', '%'};

inline constexpr std::array<int, 16> glyphAdvance = {
    16,  // "0"
    9,   // "1": one more than its glyph
    13,  // "2"
    15,  // "3"
    15,  // "4"
    14,  // "5"
    14,  // "6"
    12,  // "7"
    14,  // "8"
    14,  // "9"
    4,   // "."
    13,  // "k"
    18,  // "M"
    17,  // "(" ohm sign
    18,  // "@" plus-minus sign
    22,  // "%"
};

extern std::string readoutText;

// Frame steps.
void composeReadout();
void drawReadout();
