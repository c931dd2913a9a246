// The interactive parts: the radio buttons, the three colour menus and the glow of an
// open menu. Each menu row lies exactly where the program tests for its item, and
// shows the item's colour, its meaning and the colour's name.

#include <array>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "design.h"
#include "pictures.h"

namespace {

constexpr Pixel menuBorderColour = 0xC3CBD5;
constexpr Pixel radioRingColour = 0x98A3AF;
constexpr int menuPadding = 5;

struct MenuItem {
    Pixel colour;
    const char* meaning;
    const char* name;
};

// The meaning and name of each item, in item order; the colours come from the band
// tables so that a row always shows what choosing it paints.
constexpr std::array<const char*, DigitItems> digitNames = {
    "black", "brown", "red", "orange", "yellow", "green", "blue", "violet", "grey", "white"};
constexpr std::array<const char*, DigitItems> digitMeanings = {"0", "1", "2", "3", "4",
                                                               "5", "6", "7", "8", "9"};
constexpr std::array<const char*, MultiplierItems> multiplierNames = {
    "black", "brown", "red", "orange", "yellow", "green", "blue", "gold", "silver"};
constexpr std::array<const char*, MultiplierItems> multiplierMeanings = {
    "\xC3\x97"
    "1",
    "\xC3\x97"
    "10",
    "\xC3\x97"
    "100",
    "\xC3\x97"
    "1k",
    "\xC3\x97"
    "10k",
    "\xC3\x97"
    "100k",
    "\xC3\x97"
    "1M",
    "\xC3\x97"
    "0.1",
    "\xC3\x97"
    "0.01"};
constexpr std::array<const char*, ToleranceItems> toleranceNames = {"brown", "red", "gold",
                                                                    "silver"};
constexpr std::array<const char*, ToleranceItems> toleranceMeanings = {"1 %", "2 %", "5 %", "10 %"};

const MenuLayout& layoutShowing(MenuPicture picture) {
    for (const MenuLayout& layout : menuLayouts) {
        if (layout.picture == picture) {
            return layout;
        }
    }
    return menuLayouts[0];
}

MenuItem menuItem(MenuPicture picture, int item) {
    const auto entry = static_cast<std::size_t>(item);
    switch (picture) {
        case MenuPicture::Digit:
            return {digitColour[entry], digitMeanings[entry - 1], digitNames[entry - 1]};
        case MenuPicture::Multiplier:
            return {multiplierColour[entry], multiplierMeanings[entry - 1],
                    multiplierNames[entry - 1]};
        case MenuPicture::Tolerance:
            return {toleranceColour[entry], toleranceMeanings[entry - 1],
                    toleranceNames[entry - 1]};
    }
    return {};
}

}  // namespace

void drawRadioButton(Canvas& button, bool on, const Canvas& main) {
    copyArea(main, mfrButtonX, mfrButtonY, button);
    cairo_t* cr = button.cr;
    const double centreX = button.width / 2.0;
    const double centreY = button.height / 2.0;
    constexpr double radius = 8.5;

    // A crisp shadow, a little below the button; a blurred one would reach the
    // picture's edge, where it must match the background.
    Coverage shadow = coverageOf(button.width, button.height, [&](cairo_t* c) {
        cairo_arc(c, centreX, centreY + 0.75, radius + 0.25, 0, 2 * std::numbers::pi);
    });
    paintCoverage(button, shadow, 0, 0, shadowColour, on ? 0.14 : 0.09);

    cairo_arc(cr, centreX, centreY, radius - 0.5, 0, 2 * std::numbers::pi);
    setColour(cr, on ? accentColour : cardColour);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.25);
    setColour(cr, on ? mix(accentColour, inkColour, 0.15) : radioRingColour);
    cairo_stroke(cr);
    if (on) {
        cairo_arc(cr, centreX, centreY, 3.25, 0, 2 * std::numbers::pi);
        setColour(cr, cardColour);
        cairo_fill(cr);
    }
}

void drawColourMenu(Canvas& menu, MenuPicture picture) {
    cairo_t* cr = menu.cr;
    fillExact(menu, Rect::fromSize(0, 0, menu.width, menu.height), cardColour);
    cairo_rectangle(cr, 0.5, 0.5, menu.width - 1, menu.height - 1);
    cairo_set_line_width(cr, 1);
    setColour(cr, menuBorderColour);
    cairo_stroke(cr);

    const MenuLayout& layout = layoutShowing(picture);
    for (int item = 1; item <= layout.itemCount; ++item) {
        const Rect box = layout.itemBox(item);
        const int top = box.y1 - layout.menu.y;
        const MenuItem content = menuItem(picture, item);

        // A darker rim keeps white and silver swatches apart from the menu.
        const Rect swatch = {menuPadding, top + 4, menuPadding + 9, top + 13};
        fillExact(menu, swatch, mix(content.colour, inkColour, 0.35));
        fillExact(menu, {swatch.x1 + 1, swatch.y1 + 1, swatch.x2 - 1, swatch.y2 - 1},
                  content.colour);

        const int textLeft = swatch.x2 + 5;
        const int textRight = menu.width - 1 - menuPadding;
        useFont(cr, Weight::Bold, 9);
        const double meaningRight = textLeft + textWidth(cr, content.meaning);
        drawText(cr, content.meaning, textLeft, top + 13, inkColour);
        useFont(cr, Weight::Regular, 9);
        if (textRight - textWidth(cr, content.name) < meaningRight + 3) {
            std::fprintf(stderr, "menu item \"%s %s\" is too wide\n", content.meaning,
                         content.name);
            std::exit(1);
        }
        drawText(cr, content.name, textRight, top + 13, mutedInkColour, Align::Right);
    }
}

void drawMenuGlow(Canvas& glow, const Canvas& main) {
    const MenuLayout& layout = menuLayouts[1];
    copyArea(main, layout.glow.x, layout.glow.y, glow);
    cairo_t* cr = glow.cr;
    const Rect buttonOnScreen = swatchButton(layout.band);
    const Rect button = {buttonOnScreen.x1 - layout.glow.x, buttonOnScreen.y1 - layout.glow.y,
                         buttonOnScreen.x2 - layout.glow.x, buttonOnScreen.y2 - layout.glow.y};

    Coverage halo = coverageOf(glow.width, glow.height, [&](cairo_t* c) {
        roundedRect(c, button.x1 - 1, button.y1 - 1, button.x2 + 2, button.y2 + 2, 5);
    });
    blur(halo, 2);
    paintCoverage(glow, halo, 0, 0, accentColour, 0.45);

    roundedRect(cr, button.x1 + 0.5, button.y1 + 0.5, button.x2 + 0.5, button.y2 + 0.5, 4);
    setColour(cr, cardColour);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.5);
    setColour(cr, accentColour);
    cairo_stroke(cr);

    const Rect& swatchOnScreen = swatchBox(layout.band);
    const Rect swatch = {swatchOnScreen.x1 - layout.glow.x, swatchOnScreen.y1 - layout.glow.y,
                         swatchOnScreen.x2 - layout.glow.x, swatchOnScreen.y2 - layout.glow.y};
    fillExact(glow, {swatch.x1 - 1, swatch.y1 - 1, swatch.x2 + 1, swatch.y2 + 1},
              mix(cardColour, accentColour, 0.45));
    fillExact(glow, swatch, mix(cardColour, accentColour, 0.12));
    drawChevron(cr, chevronCentreX(layout.band) - layout.glow.x, (swatch.y1 + swatch.y2 + 1) / 2.0,
                true, accentColour);
}
