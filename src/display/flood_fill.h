// Filling a region of the work page bounded by a border colour.
#pragma once

#include "display/image.h"

// Fills the region around (x, y) reached by steps left, right, up and down through
// pixels not of borderColour; nothing when (x, y) is off the page or a border pixel.
void floodFill(float x, float y, Pixel fillColour, Pixel borderColour);
