// The resistor colour code: what each colour means in each kind of band, and the
// five bands' state, which the colour menus edit and everything else derives from.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "display/image.h"

enum class ResistorType : std::int32_t { CR = 0, MFR = 1 };

inline constexpr int BandCount = 5;
inline constexpr int DigitItems = 10;
inline constexpr int MultiplierItems = 9;
inline constexpr int ToleranceItems = 4;

// Indexed by item number from 1; element 0 is unused so that item k is entry k.
inline constexpr std::array<Pixel, DigitItems + 1> digitColour = {
    0,
    0x000000,  // 1: black,  0
    0x996633,  // 2: brown,  1
    0xFF0000,  // 3: red,    2
    0xFF7F00,  // 4: orange, 3
    0xFCD11C,  // 5: yellow, 4
    0x00BA00,  // 6: green,  5
    0x0000DB,  // 7: blue,   6
    0x9900FF,  // 8: violet, 7
    0x999999,  // 9: grey,   8
    0xFFFFFF,  // 10: white, 9
};

inline constexpr std::array<Pixel, MultiplierItems + 1> multiplierColour = {
    0,
    0x000000,  // 1: black
    0x996633,  // 2: brown
    0xFF0000,  // 3: red
    0xFF7F00,  // 4: orange
    0xFCD11C,  // 5: yellow
    0x00BA00,  // 6: green
    0x0000DB,  // 7: blue
    0xC6AD47,  // 8: gold
    0xBDBDBD,  // 9: silver
};

inline constexpr std::array<double, MultiplierItems + 1> multiplierValue = {
    0,
    1,        // 1: black
    10,       // 2: brown
    100,      // 3: red
    1000,     // 4: orange
    10000,    // 5: yellow
    100000,   // 6: green
    1000000,  // 7: blue
    0.1,      // 8: gold
    0.01,     // 9: silver
};

inline constexpr std::array<Pixel, ToleranceItems + 1> toleranceColour = {
    0,
    0x996633,  // 1: brown,  1 %
    0xFF0000,  // 2: red,    2 %
    0xC6AD47,  // 3: gold,   5 %
    0xBDBDBD,  // 4: silver, 10 %
};

inline constexpr std::array<const char*, ToleranceItems + 1> toleranceText = {
    "",
    "1",   // 1: brown
    "2",   // 2: red
    "5",   // 3: gold
    "10",  // 4: silver
};

// The bands' roles: CR has two digit bands, MFR three; the multiplier follows them and
// band 5 is the tolerance. In CR band 4 takes no part in the value: it keeps a
// multiplier's colour and text, but the picture veils it and it has no menu.
[[nodiscard]] constexpr int digitBandCount(ResistorType type) {
    return type == ResistorType::CR ? 2 : 3;
}

[[nodiscard]] constexpr int multiplierBand(ResistorType type) {
    return digitBandCount(type) + 1;
}

[[nodiscard]] constexpr bool bandTakesPart(int band, ResistorType type) {
    return band <= multiplierBand(type) || band == BandCount;
}

enum class BandRole { Digit, Multiplier, Tolerance };

[[nodiscard]] constexpr BandRole bandRole(int band, ResistorType type) {
    if (band <= digitBandCount(type)) {
        return BandRole::Digit;
    }
    return band < BandCount ? BandRole::Multiplier : BandRole::Tolerance;
}

// What a menu item puts on a band in a role: its colour, and its text as the value is
// read from it ("4", "100", "5").
struct BandLook {
    Pixel colour;
    std::string text;
};
[[nodiscard]] BandLook bandLook(BandRole role, std::int32_t item);

extern ResistorType resistorType;
// Indexed by band 1 to 5; element 0 is unused.
extern std::array<std::int32_t, BandCount + 1> bandSelection;
extern std::array<Pixel, BandCount + 1> bandColour;
extern std::array<std::string, BandCount + 1> bandText;

// The band rule: bandColour and bandText of a band from its bandSelection in a role.
void deriveBand(int band, BandRole role);

// The selections the menus open on: digit 0, digit 0, x1, x1, 5 %.
void setStartSelection();
// CR, and the colours and texts that those selections give.
void setStartState();
