// Each step draws the swept sector on page 1, which no longer needs the hit map,
// copies it into frameImage and lays that over the last frame: MaskColour where the
// sector has not reached yet, black where it has.
#include "shell/closing_wipe.h"

#include <cmath>

#include "display/drawing.h"
#include "display/flood_fill.h"
#include "display/lines.h"
#include "display/screen.h"
#include "shell/image_resources.h"

int wipeAngle = 0;
int wipeEndX = 0;
int wipeEndY = 0;

namespace {
constexpr Pixel black = 0x000000;
}  // namespace

void computeWipeEnd(int angle) {
    const double r = angle / degreesPerRadian;
    // nearbyint rounds ties to even in the default rounding mode.
    wipeEndX = static_cast<int>(std::nearbyint(std::sin(r) * wipeReachX + wipeCentreX));
    wipeEndY = static_cast<int>(std::nearbyint(std::cos(r) * wipeReachY + wipeCentreY));
}

void drawWipeStep() {
    selectPages(1, 0);
    fillBox(onWorkPage, 0, 0, PageWidth - 1, PageHeight - 1, MaskColour);
    computeWipeEnd(wipeAngle);
    drawLine(onWorkPage, wipeCentreX, wipeCentreY, wipeCentreX, PageHeight - 1, black);
    drawLine(onWorkPage, wipeCentreX, wipeCentreY, static_cast<float>(wipeEndX),
             static_cast<float>(wipeEndY), black);
    floodFill(wipeSeedX, wipeSeedY, black, black);
    grabRect(0, 0, PageWidth - 1, PageHeight - 1, frameImage);
    selectPages(0, 0);
    drawImage(onWorkPage, 0, 0, backgroundImage, DrawMode::Opaque, 0);
    drawImage(onWorkPage, 0, 0, frameImage, DrawMode::Masked, 0);
}

void closingWipe() {
    grabRect(0, 0, PageWidth - 1, PageHeight - 1, backgroundImage);
    for (wipeAngle = wipeStartAngle; wipeAngle >= 0; wipeAngle -= wipeAngleStep) {
        drawWipeStep();
        sleepMs(wipeStepMs);
    }
}
