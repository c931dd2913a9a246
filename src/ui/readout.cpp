// The readout is plain text in which "(" stands for the ohm sign and "@" for the
// plus-minus sign, drawn one glyph Image after the other with a fixed advance each.
// A space only moves the pen; a character without a glyph is skipped in place.
#include "ui/readout.h"

#include "display/drawing.h"
#include "model/band_tables.h"
#include "model/resistance_value.h"
#include "shell/image_resources.h"

namespace {

constexpr int noGlyph = -1;

int glyphIndex(char c) {
    for (std::size_t i = 0; i < glyphCharacters.size(); ++i) {
        if (glyphCharacters[i] == c) {
            return static_cast<int>(i);
        }
    }
    return noGlyph;
}

}  // namespace

std::string readoutText;

void composeReadout() {
    readoutText = realToText(displayValue) + " " + unitPrefix + "( @ " + bandText[5] + "%";
}

void drawReadout() {
    int pen = 0;
    for (char c : readoutText) {
        if (c == ' ') {
            pen += spaceAdvance;
            continue;
        }
        const int glyph = glyphIndex(c);
        if (glyph == noGlyph) {
            continue;
        }
        const auto index = static_cast<std::size_t>(glyph);
        drawImage(frameImage, static_cast<float>(readoutX + pen), static_cast<float>(readoutY),
                  glyphImages[index], DrawMode::Opaque, 0);
        pen += glyphAdvance[index];
    }
}
