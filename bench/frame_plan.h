// What one frame draws, read off the program state as a flat list of fills and image
// draws, so that the reference compositors can do the same work on the same pixels.
// checkFramePlan proves a list against what the real frame steps left in frameImage.
#pragma once

#include <string>
#include <vector>

#include "display/image.h"

struct PlanStep {
    Image* source;  // nullptr: a fill of box in colour
    DrawMode mode;
    int alpha;
    Rect box;  // where the step lands in its target, inclusive
    Pixel colour;
};

using Plan = std::vector<PlanStep>;

[[nodiscard]] PlanStep drawStep(Image* source, int x, int y, DrawMode mode, int alpha);
[[nodiscard]] PlanStep fillStep(const Rect& box, Pixel colour);

// The steps into frameImage, background first, for the current band state, open menu
// and readout, with the pointer at (pointerX, pointerY). The present onto page 0 is
// not part of it.
[[nodiscard]] Plan planFrame(int pointerX, int pointerY);

// Draws the plan with the program's own operations into a scratch Image and compares
// it with frameImage; empty when they agree, otherwise what differs.
[[nodiscard]] std::string checkFramePlan(const Plan& plan);
