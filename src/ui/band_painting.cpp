// The band colours into the frame as ten flat boxes. The body bands are painted whole;
// the resistor panel drawn over them afterwards decides which parts show.
#include "ui/band_painting.h"

#include "display/drawing.h"
#include "model/band_tables.h"
#include "shell/image_resources.h"

void paintBands() {
    for (const BandBox& entry : bandBoxes) {
        const Rect& box = entry.box;
        fillBox(frameImage, static_cast<float>(box.x1), static_cast<float>(box.y1),
                static_cast<float>(box.x2), static_cast<float>(box.y2), bandColour[entry.band]);
    }
}
