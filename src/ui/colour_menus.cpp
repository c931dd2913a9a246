// The open menu is drawn anew every frame: glow, then the menu picture over it, then
// the highlight of the hovered item. Hovering alone makes an item the band's
// selection; its colour and text reach the band only when the next click commits.
#include "ui/colour_menus.h"

#include "display/drawing.h"
#include "display/screen.h"
#include "shell/image_resources.h"
#include "ui/click_handling.h"

Image* menuPictureImage(MenuPicture picture) {
    switch (picture) {
        case MenuPicture::Digit:
            return digitMenuImage;
        case MenuPicture::Multiplier:
            return multiplierMenuImage;
        case MenuPicture::Tolerance:
            return toleranceMenuImage;
    }
    return nullptr;
}

const MenuLayout* menuLayoutFor(int band, ResistorType type) {
    for (const MenuLayout& layout : menuLayouts) {
        if (layout.band == band && (layout.anyType || layout.type == type)) {
            return &layout;
        }
    }
    return nullptr;
}

void drawOpenMenu() {
    // Band 4 in CR has no layout: the menu state is open but nothing is shown.
    const MenuLayout* layout = menuLayoutFor(openMenu, resistorType);
    if (layout == nullptr) {
        return;
    }
    drawImage(frameImage, static_cast<float>(layout->glow.x), static_cast<float>(layout->glow.y),
              menuGlowImage, DrawMode::Opaque, 0);
    drawImage(frameImage, static_cast<float>(layout->menu.x), static_cast<float>(layout->menu.y),
              menuPictureImage(layout->picture), DrawMode::Opaque, 0);
    trackOpenMenu(layout->itemCount, layout->band);
}

void trackOpenMenu(int itemCount, int band) {
    // A poll of its own: the pointer may have moved since handleClick's poll. It must
    // not take a quick click's press, which belongs to the next handleClick.
    int pointerX = 0;
    int pointerY = 0;
    int wheel = 0;
    int buttons = 0;
    pollMouseForHover(pointerX, pointerY, wheel, buttons);

    const MenuLayout* layout = menuLayoutFor(band, resistorType);
    if (layout == nullptr) {
        return;
    }
    for (int item = 1; item <= itemCount; ++item) {
        const Rect box = layout->itemBox(item);
        if (box.contains(pointerX, pointerY)) {
            drawImage(frameImage, static_cast<float>(box.x1), static_cast<float>(box.y1),
                      itemHighlightImage, DrawMode::Blend, highlightAlpha);
            bandSelection[band] = item;
        }
    }
}
