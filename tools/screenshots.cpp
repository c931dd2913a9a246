// Takes the README's pictures of the real program under Xvfb: at start, and with a
// colour menu open and an item under the pointer. Writes PPM files into the folder given.
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "e2e/x_session.h"
#include "ui/band_painting.h"
#include "ui/colour_menus.h"

namespace {

void settle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void clickCentre(const ProgramRun& run, const Rect& box) {
    run.click((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
    settle();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    ProgramRun run;
    if (!run.waitForWindow()) {
        std::fprintf(stderr, "the program's window did not appear\n");
        return 1;
    }
    run.moveTo(620, 470);
    settle();
    writePpm(*run.screenshot(), folder + "/start.ppm");

    // 4.7 k: yellow, violet, red; then band 2's menu left open with violet hovered.
    const int items[] = {5, 8, 3};
    for (int band = 1; band <= 3; ++band) {
        clickCentre(run, swatchBox(band));
        const Rect item = menuLayoutFor(band, ResistorType::CR)->itemBox(items[band - 1]);
        run.moveTo((item.x1 + item.x2) / 2, (item.y1 + item.y2) / 2);
        settle();
        clickCentre(run, item);
    }
    clickCentre(run, swatchBox(2));
    const Rect hovered = menuLayoutFor(2, ResistorType::CR)->itemBox(8);
    run.moveTo((hovered.x1 + hovered.x2) / 2, (hovered.y1 + hovered.y2) / 2);
    settle();
    writePpm(*run.screenshot(), folder + "/menu.ppm");

    run.tapKey(XK_q);
    return run.waitForExit(std::chrono::seconds(6)) == 0 ? 0 : 1;
}
