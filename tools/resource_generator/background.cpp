// The window's background picture and the hit map that mirrors its controls. The
// background is laid out around the places the program draws at: the resistor panel,
// the type buttons, the readout and the band swatches with their menus.

#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "design.h"
#include "display/pages.h"
#include "pictures.h"
#include "resistor_shape.h"
#include "ui/click_handling.h"
#include "ui/readout.h"

namespace {

constexpr Pixel hitMapNothing = 0x000000;

constexpr double cardRadius = 7;
// The resistor lies in the top card, the type buttons and the readout share the
// middle one, and the band tiles make up the third.
constexpr Rect resistorCard = {7, 7, 632, 99};
constexpr Rect controlsCard = {7, 109, 632, 212};
// Its border runs one pixel outside the tiles.
constexpr Rect bandsCard = {bandTile(1).x1 - 1, bandTile(1).y1 - 1, bandTile(5).x2 + 1,
                            bandTile(1).y2 + 1};
// The glows of bands 1 and 5 reach close to the card's sides, so its lower corners
// stay tight enough to keep out of them.
constexpr double bandsCardLowerRadius = 2.5;

// Headings sit clear above the glow, so that every glow position covers the same
// plain tile.
constexpr int headingBaseline = 240;
// The type buttons' labels, and the hit areas over them, end short of the readout.
constexpr int typeLabelsRight = 190;

constexpr const char* title = "Resistor colour code";
constexpr const char* typeCaption = "Resistor type";
constexpr const char* valueCaption = "Resistance";
constexpr const char* valueNote = "Read from the colour bands";
constexpr const char* hintLines[] = {"Click a colour box below to choose",
                                     "the colour of its band."};
constexpr const char* footer = "Press any key to quit";

struct TypeLabel {
    int buttonY;
    const char* name;
    const char* detail;
};
constexpr TypeLabel typeLabels[] = {
    {mfrButtonY, "MFR  \xC2\xB7  5 bands", "3 digits, metal film"},
    {crButtonY, "CR  \xC2\xB7  4 bands", "2 digits, carbon film"},
};

constexpr const char* bandHeadings[BandCount + 1] = {
    "", "1st digit", "2nd digit", "Multiplier / 3rd digit", "Multiplier", "Tolerance"};

constexpr int captionBaseline = controlsCard.y1 + 19;

// The readout field: the area the glyphs can reach, with room around it.
constexpr Rect readoutField = {readoutArea.x1 - 9, readoutArea.y1 - 10, readoutArea.x2 + 11,
                               readoutArea.y2 + 10};

void drawCard(Canvas& canvas, const Rect& card, double top, double bottom) {
    Coverage shadow = coverageOf(canvas.width, canvas.height, [&](cairo_t* cr) {
        roundedRectCorners(cr, card.x1, card.y1 + 1.5, card.x2 + 1, card.y2 + 2.5, top, bottom);
    });
    blur(shadow, 2);
    paintCoverage(canvas, shadow, 0, 0, shadowColour, 0.10);

    cairo_t* cr = canvas.cr;
    roundedRectCorners(cr, card.x1 + 0.5, card.y1 + 0.5, card.x2 + 0.5, card.y2 + 0.5, top, bottom);
    setColour(cr, cardColour);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, cardBorderColour);
    cairo_stroke(cr);
}

void drawTypeLabels(cairo_t* cr) {
    useFont(cr, Weight::Bold, 11.5);
    drawText(cr, typeCaption, controlsCard.x1 + 15, captionBaseline, inkColour);
    const int labelX = mfrButtonX + radioWidth + 8;
    for (const TypeLabel& label : typeLabels) {
        useFont(cr, Weight::Regular, 12);
        drawText(cr, label.name, labelX, label.buttonY + 9, inkColour);
        useFont(cr, Weight::Regular, 10);
        drawText(cr, label.detail, labelX, label.buttonY + 21, mutedInkColour);
    }
}

void drawReadoutField(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    useFont(cr, Weight::Bold, 11.5);
    drawText(cr, valueCaption, readoutField.x1 + 1, captionBaseline, inkColour);
    useFont(cr, Weight::Regular, 10);
    drawText(cr, valueNote, readoutField.x1 + 1, captionBaseline + 16, mutedInkColour);

    roundedRect(cr, readoutField.x1 + 0.5, readoutField.y1 + 0.5, readoutField.x2 + 0.5,
                readoutField.y2 + 0.5, 5);
    setColour(cr, readoutPanelColour);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, frameColour);
    cairo_stroke(cr);
    // The glyphs are drawn Opaque on exactly this colour.
    fillExact(canvas, readoutArea, readoutPanelColour);

    // Beside the field, a hint on how the value is set, after an "i" in a circle.
    const double iconX = readoutField.x2 + 24;
    const double iconY = (readoutField.y1 + readoutField.y2 + 1) / 2.0;
    cairo_arc(cr, iconX, iconY, 7, 0, 2 * std::numbers::pi);
    setColour(cr, mix(cardColour, accentColour, 0.14));
    cairo_fill(cr);
    useFont(cr, Weight::Bold, 10);
    drawText(cr, "i", iconX, iconY + 4, accentColour, Align::Centre);
    useFont(cr, Weight::Regular, 10.5);
    double baseline = iconY - 2;
    for (const char* line : hintLines) {
        drawText(cr, line, iconX + 14, baseline, mutedInkColour);
        baseline += 14;
    }
}

void drawBandTiles(Canvas& canvas) {
    cairo_t* cr = canvas.cr;
    for (int band = 1; band <= BandCount; ++band) {
        const Rect tile = bandTile(band);
        if (band < BandCount) {
            fillExact(canvas, {tile.x2 + 1, tile.y1, tile.x2 + 1, tile.y2}, dividerColour);
        }
        const double centreX = (tile.x1 + tile.x2 + 1) / 2.0;
        useFont(cr, Weight::Bold, 10);
        drawText(cr, bandHeadings[band], centreX, headingBaseline, inkColour, Align::Centre);

        const Rect button = swatchButton(band);
        Coverage shadow = coverageOf(canvas.width, canvas.height, [&](cairo_t* c) {
            roundedRect(c, button.x1, button.y1 + 1, button.x2 + 1, button.y2 + 2, 4);
        });
        blur(shadow, 1);
        paintCoverage(canvas, shadow, 0, 0, shadowColour, 0.10);
        roundedRect(cr, button.x1 + 0.5, button.y1 + 0.5, button.x2 + 0.5, button.y2 + 0.5, 4);
        setColour(cr, cardColour);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1);
        setColour(cr, frameColour);
        cairo_stroke(cr);

        const Rect& swatch = swatchBox(band);
        fillExact(canvas, {swatch.x1 - 1, swatch.y1 - 1, swatch.x2 + 1, swatch.y2 + 1},
                  mix(cardColour, inkColour, 0.28));
        // The program paints the swatch itself.
        fillExact(canvas, swatch, windowColour);

        const double chevronX = chevronCentreX(band);
        const double chevronY = (swatch.y1 + swatch.y2 + 1) / 2.0;
        drawChevron(cr, chevronX, chevronY, false, mutedInkColour);
    }
}

// Every glow position must find the same pixels beneath it, and so must both type
// buttons, since one picture serves each of them.
void checkRepeatedAreas(const Canvas& main) {
    const MenuLayout& reference = menuLayouts[1];
    for (const MenuLayout& layout : menuLayouts) {
        if (!sameArea(main, layout.glow.x, layout.glow.y, reference.glow.x, reference.glow.y,
                      glowWidth, glowHeight)) {
            std::fprintf(stderr, "the background differs under the glow of band %d\n", layout.band);
            std::exit(1);
        }
    }
    if (!sameArea(main, mfrButtonX, mfrButtonY, crButtonX, crButtonY, radioWidth, radioHeight)) {
        std::fprintf(stderr, "the background differs under the two type buttons\n");
        std::exit(1);
    }
}

}  // namespace

void drawBackground(Canvas& main) {
    cairo_t* cr = main.cr;
    drawCard(main, resistorCard, cardRadius, cardRadius);
    drawCard(main, controlsCard, cardRadius, cardRadius);
    drawCard(main, bandsCard, cardRadius, bandsCardLowerRadius);

    // The resistor's shadow lies on the background, where it can spread past the
    // panel that the program draws the resistor in.
    Coverage shadow = resistorCoverage(0, 0, main.width, main.height);
    blur(shadow, 3);
    paintCoverage(main, shadow, 0, 3, shadowColour, 0.22);

    useFont(cr, Weight::Bold, 13);
    drawText(cr, title, resistorCard.x1 + 15, resistorCard.y1 + 20, inkColour);

    drawTypeLabels(cr);
    drawReadoutField(main);
    drawBandTiles(main);

    useFont(cr, Weight::Regular, 10);
    drawText(cr, footer, PageWidth / 2.0, PageHeight - 6, mutedInkColour, Align::Centre);

    checkRepeatedAreas(main);
}

void drawHitMap(Canvas& hitMap) {
    fillExact(hitMap, Rect::fromSize(0, 0, hitMap.width, hitMap.height), hitMapNothing);
    // Each type button answers over its label too.
    fillExact(hitMap,
              {mfrButtonX - 6, mfrButtonY - 4, typeLabelsRight, mfrButtonY + radioHeight + 3},
              mfrButtonHitColour);
    fillExact(hitMap, {crButtonX - 6, crButtonY - 4, typeLabelsRight, crButtonY + radioHeight + 3},
              crButtonHitColour);
    // A swatch answers over its heading and button, but ends above the menus.
    for (int band = 1; band <= BandCount; ++band) {
        const Rect tile = bandTile(band);
        fillExact(hitMap, {tile.x1 + 1, tile.y1 + 1, tile.x2 - 1, swatchButton(band).y2 + 2},
                  swatchHitColour[static_cast<std::size_t>(band)]);
    }
}
