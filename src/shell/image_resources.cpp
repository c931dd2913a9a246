// All 28 Images are made here at start-up and never replaced. Page 0 doubles as
// scratch space: the glyph sheet is loaded onto it to cut the glyphs, and the two
// one-colour Images are grabbed from boxes painted on it, before it is cleared.
#include "shell/image_resources.h"

#include "display/bitmap_loader.h"
#include "display/drawing.h"
#include "ui/colour_menus.h"
#include "ui/resistor_picture.h"

Image* backgroundImage = nullptr;
Image* frameImage = nullptr;
Image* radioOffImage = nullptr;
Image* radioOnImage = nullptr;
Image* digitMenuImage = nullptr;
Image* multiplierMenuImage = nullptr;
Image* toleranceMenuImage = nullptr;
Image* menuGlowImage = nullptr;
Image* mfrPanelImage = nullptr;
Image* crPanelImage = nullptr;
std::array<Image*, glyphCount> glyphImages = {};
Image* itemHighlightImage = nullptr;
Image* shadeImage = nullptr;

namespace {

Image* createLoaded(const PictureFile& picture) {
    Image* image = createImage(picture.width, picture.height);
    loadBitmap(picture.path, image);
    return image;
}

// A one-colour Image, grabbed from a box painted on the work page.
Image* createFlat(int width, int height, Pixel colour) {
    fillBox(onWorkPage, 0, 0, width - 1, height - 1, colour);
    Image* image = createImage(width, height);
    grabRect(0, 0, width - 1, height - 1, image);
    return image;
}

void release(Image*& image) {
    destroyImage(image);
    image = nullptr;
}

}  // namespace

void loadImageResources() {
    // The eleven loads share the memory they read files into; it is given back here.
    const BitmapLoadBatch batch;
    backgroundImage = createLoaded(mainPicture);
    frameImage = createImage(PageWidth, PageHeight);

    selectPages(1, 0);
    loadBitmap(hitMapPicture.path, onWorkPage);
    selectPages(0, 0);

    radioOffImage = createLoaded(radioOffPicture);
    radioOnImage = createLoaded(radioOnPicture);
    digitMenuImage = createLoaded(digitMenuPicture);
    multiplierMenuImage = createLoaded(multiplierMenuPicture);
    toleranceMenuImage = createLoaded(toleranceMenuPicture);
    menuGlowImage = createLoaded(menuGlowPicture);
    mfrPanelImage = createLoaded(mfrPanelPicture);
    crPanelImage = createLoaded(crPanelPicture);

    loadBitmap(glyphSheetPicture.path, onWorkPage);
    for (int n = 0; n < glyphCount; ++n) {
        const GlyphCell& cell = glyphCells[static_cast<std::size_t>(n)];
        Image*& glyph = glyphImages[static_cast<std::size_t>(n)];
        glyph = createImage(cell.x2 - cell.x1 + 1, glyphHeight);
        grabRect(cell.x1, 0, cell.x2, glyphHeight - 1, glyph);
    }
    // The highlight box covers the first glyph cells, so the glyphs are cut first; the
    // shade box covers the highlight box, so the highlight is grabbed first.
    itemHighlightImage = createFlat(menuItemWidth, menuItemHeight, itemHighlightColour);
    shadeImage = createFlat(shadeWidth, shadeHeight, shadeColour);
    clearScreen();
}

void destroyImageResources() {
    release(backgroundImage);
    release(radioOffImage);
    release(radioOnImage);
    release(digitMenuImage);
    release(toleranceMenuImage);
    release(multiplierMenuImage);
    for (int n = 0; n <= 13; ++n) {
        release(glyphImages[static_cast<std::size_t>(n)]);
    }
    release(menuGlowImage);
    release(mfrPanelImage);
    release(crPanelImage);
    release(itemHighlightImage);
    release(shadeImage);
    release(glyphImages[14]);
    release(glyphImages[15]);
    release(frameImage);
}
