// The five bands' state. The tables are constants in the header; what changes at run
// time is the type, each band's menu item, and the colour and text derived from it.
// The start state is the one the band rule gives for the start selections.
#include "model/band_tables.h"

#include <utility>

#include "model/resistance_value.h"

namespace {

// Digit 0, digit 0, x1, x1 (band 4 has no role in CR), 5 %.
constexpr std::array<std::int32_t, BandCount + 1> startSelection = {0, 1, 1, 1, 1, 3};

}  // namespace

ResistorType resistorType = ResistorType::CR;
std::array<std::int32_t, BandCount + 1> bandSelection = {};
std::array<Pixel, BandCount + 1> bandColour = {};
std::array<std::string, BandCount + 1> bandText = {};

void setStartSelection() {
    bandSelection = startSelection;
}

BandLook bandLook(BandRole role, std::int32_t item) {
    const auto entry = static_cast<std::size_t>(item);
    switch (role) {
        case BandRole::Digit:
            return {digitColour[entry], intToText(item - 1)};
        case BandRole::Multiplier:
            return {multiplierColour[entry], realToText(multiplierValue[entry])};
        case BandRole::Tolerance:
            break;
    }
    return {toleranceColour[entry], toleranceText[entry]};
}

void deriveBand(int band, BandRole role) {
    BandLook look = bandLook(role, bandSelection[band]);
    bandColour[band] = look.colour;
    bandText[band] = std::move(look.text);
}

void setStartState() {
    resistorType = ResistorType::CR;
    for (int band = 1; band <= BandCount; ++band) {
        deriveBand(band, bandRole(band, resistorType));
    }
}
