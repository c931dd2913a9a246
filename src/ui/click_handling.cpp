// A click first commits the open menu's selection under the type in force, then acts
// on the one hit-map pixel under the pointer. The hit map lies on page 1, which is
// never shown, so reading it means making page 1 the work page for one readPixel.
#include "ui/click_handling.h"

#include "display/drawing.h"
#include "display/input_state.h"
#include "display/screen.h"
#include "model/band_tables.h"

namespace {

constexpr int screenPage = 0;
constexpr int hitMapPage = 1;

// Band 3 has ten items as a digit but only nine as a multiplier.
constexpr std::int32_t lastDigitItem = DigitItems;
constexpr std::int32_t lastMultiplierItem = MultiplierItems;

void actOnHitColour() {
    if (hitColour == mfrButtonHitColour) {
        resistorType = ResistorType::MFR;
        applySelection(3);
        applySelection(4);
        openMenu = 0;
        return;
    }
    if (hitColour == crButtonHitColour) {
        resistorType = ResistorType::CR;
        if (bandSelection[3] == lastDigitItem) {
            bandSelection[3] = lastMultiplierItem;
        }
        applySelection(3);
        openMenu = 0;
        return;
    }
    for (int band = 1; band <= BandCount; ++band) {
        if (hitColour == swatchHitColour[band]) {
            openMenu = band;
            return;
        }
    }
    openMenu = 0;
}

}  // namespace

std::int32_t mouseX = 0;
std::int32_t mouseY = 0;
std::int32_t mouseButtons = 0;
std::int32_t clickLatched = 0;
std::int32_t openMenu = 0;
Pixel hitColour = 0;

void handleClick() {
    int wheel = 0;
    pollMouse(mouseX, mouseY, wheel, mouseButtons);
    // The primary button alone; together with another button it is no click.
    if (mouseButtons == primaryButton) {
        clickLatched = 1;
    }
    if (clickLatched != 1) {
        return;
    }
    if (openMenu >= 1 && openMenu <= BandCount) {
        applySelection(openMenu);
    }
    selectPages(hitMapPage, screenPage);
    hitColour = readPixel(static_cast<float>(mouseX), static_cast<float>(mouseY));
    actOnHitColour();
    selectPages(screenPage, screenPage);
    clickLatched = 0;
}

void applySelection(int band) {
    deriveBand(band, bandRole(band, resistorType));
}
