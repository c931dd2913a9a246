// Draws every picture of the Resources folder into the folder named on the command
// line (Resources when none is given), the application icon into the second folder
// when one is named, and the web edition's icons into the third. The background comes
// first: the pictures that are drawn over it take their surroundings from it.

#include <cstdio>
#include <string>

#include "bmp_writer.h"
#include "design.h"
#include "icon.h"
#include "pictures.h"
#include "shell/image_resources.h"

namespace {

std::string folder = "Resources";
int failures = 0;

void save(const PictureFile& file, const Canvas& canvas) {
    // The paths name the Resources folder; the pictures keep their names elsewhere.
    const std::string path = file.path;
    const std::string target = folder + path.substr(path.find('/'));
    if (!writeBmp24(target, canvas)) {
        std::fprintf(stderr, "cannot write %s\n", target.c_str());
        ++failures;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        folder = argv[1];
    }
    if (argc > 2 && !writeIcons(argv[2])) {
        ++failures;
    }
    if (argc > 3 && !writeWebIcons(argv[3])) {
        ++failures;
    }
    loadFonts();

    Canvas main(mainPicture.width, mainPicture.height, windowColour);
    drawBackground(main);
    save(mainPicture, main);

    Canvas hitMap(hitMapPicture.width, hitMapPicture.height, 0);
    drawHitMap(hitMap);
    save(hitMapPicture, hitMap);

    Canvas radioOff(radioOffPicture.width, radioOffPicture.height, 0);
    drawRadioButton(radioOff, false, main);
    save(radioOffPicture, radioOff);
    Canvas radioOn(radioOnPicture.width, radioOnPicture.height, 0);
    drawRadioButton(radioOn, true, main);
    save(radioOnPicture, radioOn);

    Canvas digitMenu(digitMenuPicture.width, digitMenuPicture.height, 0);
    drawColourMenu(digitMenu, MenuPicture::Digit);
    save(digitMenuPicture, digitMenu);
    Canvas multiplierMenu(multiplierMenuPicture.width, multiplierMenuPicture.height, 0);
    drawColourMenu(multiplierMenu, MenuPicture::Multiplier);
    save(multiplierMenuPicture, multiplierMenu);
    Canvas toleranceMenu(toleranceMenuPicture.width, toleranceMenuPicture.height, 0);
    drawColourMenu(toleranceMenu, MenuPicture::Tolerance);
    save(toleranceMenuPicture, toleranceMenu);

    Canvas glow(menuGlowPicture.width, menuGlowPicture.height, 0);
    drawMenuGlow(glow, main);
    save(menuGlowPicture, glow);

    Canvas mfrPanel(mfrPanelPicture.width, mfrPanelPicture.height, 0);
    drawResistorPanel(mfrPanel, ResistorType::MFR, main);
    save(mfrPanelPicture, mfrPanel);
    Canvas crPanel(crPanelPicture.width, crPanelPicture.height, 0);
    drawResistorPanel(crPanel, ResistorType::CR, main);
    save(crPanelPicture, crPanel);

    Canvas glyphSheet(glyphSheetPicture.width, glyphSheetPicture.height, 0);
    drawGlyphSheet(glyphSheet);
    save(glyphSheetPicture, glyphSheet);

    releaseFonts();
    return failures == 0 ? 0 : 1;
}
