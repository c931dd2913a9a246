// The first click, on the type button, also commits and closes any menu left open, so
// every click after it starts from a closed menu; a click on an item commits the item
// and closes its menu, since no control lies under a menu's items. The positions are the
// middles of the controls' own boxes.
#include "ui/pointer_steps.h"

#include "display/input_state.h"
#include "ui/band_painting.h"
#include "ui/colour_menus.h"
#include "ui/resistor_picture.h"

namespace {

struct Point {
    int x;
    int y;
};

Point middle(const Rect& box) {
    return {(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
}

void addClick(std::vector<PointerStep>& steps, Point at) {
    steps.push_back({at.x, at.y, 0});
    steps.push_back({at.x, at.y, primaryButton});
}

Rect typeButtonBox(ResistorType type) {
    return type == ResistorType::MFR
               ? Rect::fromSize(mfrButtonX, mfrButtonY, radioWidth, radioHeight)
               : Rect::fromSize(crButtonX, crButtonY, radioWidth, radioHeight);
}

}  // namespace

std::vector<PointerStep> stepsToShow(const BandItems& target) {
    if (target.type != ResistorType::CR && target.type != ResistorType::MFR) {
        return {};
    }
    std::vector<PointerStep> steps;
    addClick(steps, middle(typeButtonBox(target.type)));
    for (int band = 1; band <= BandCount; ++band) {
        const int item = target.items[static_cast<std::size_t>(band)];
        if (item == 0 || !bandTakesPart(band, target.type)) {
            continue;
        }
        const MenuLayout* layout = menuLayoutFor(band, target.type);
        if (layout == nullptr || item < 0 || item > layout->itemCount) {
            return {};
        }
        addClick(steps, middle(swatchBox(band)));
        addClick(steps, middle(layout->itemBox(item)));
    }
    return steps;
}
