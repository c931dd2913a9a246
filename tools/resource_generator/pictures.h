// One drawing function per picture. Pictures drawn Opaque or Masked over the
// background take their surroundings from the finished background picture, so
// that they sit in it without a seam.
#pragma once

#include "canvas.h"
#include "model/band_tables.h"
#include "ui/colour_menus.h"

void drawBackground(Canvas& main);
void drawHitMap(Canvas& hitMap);
void drawResistorPanel(Canvas& panel, ResistorType type, const Canvas& main);
void drawRadioButton(Canvas& button, bool on, const Canvas& main);
void drawColourMenu(Canvas& menu, MenuPicture picture);
void drawMenuGlow(Canvas& glow, const Canvas& main);
void drawGlyphSheet(Canvas& sheet);
