// The words follow what the frame shows: the committed band colours (not the item a
// menu is hovering) and the readout's own text, with its glyph stand-ins for the ohm
// and plus-minus signs written out.
#include "ui/resistor_words.h"

#include "model/band_tables.h"
#include "ui/readout.h"

std::string resistorWords;

namespace {

// In CR the fourth band takes no part in the value and is veiled in the picture.
bool bandInUse(int band) {
    return resistorType == ResistorType::MFR || band != 4;
}

std::string readoutInWords() {
    std::string words;
    for (char c : readoutText) {
        switch (c) {
            case '(':
                words += "\u03A9";  // the ohm sign
                break;
            case '@':
                words += "\u00B1";  // the plus-minus sign
                break;
            case '%':
                words += " %";
                break;
            default:
                words += c;
                break;
        }
    }
    return words;
}

}  // namespace

void describeResistor() {
    std::string words = resistorType == ResistorType::CR ? "CR:" : "MFR:";
    const char* separator = " ";
    for (int band = 1; band <= BandCount; ++band) {
        if (bandInUse(band)) {
            words += separator;
            words += colourName(bandColour[band]);
            separator = ", ";
        }
    }
    resistorWords = words + ": " + readoutInWords();
}
