// The words follow what the frame shows: the committed band colours (not the item a
// menu is hovering) and the numbers the readout draws, its value and tolerance.
#include "ui/resistor_words.h"

#include "model/band_tables.h"
#include "model/resistance_value.h"
#include "ui/value_words.h"

std::string resistorWords;

void describeResistor() {
    std::string words = typeWords(resistorType);
    words += ":";
    const char* separator = " ";
    for (int band = 1; band <= BandCount; ++band) {
        if (bandTakesPart(band, resistorType)) {
            words += separator;
            words += colourName(bandColour[band]);
            separator = ", ";
        }
    }
    resistorWords = words + ": " + ohmsWords(realToText(displayValue), unitPrefix) + " " +
                    toleranceWords(bandText[5]);
}
