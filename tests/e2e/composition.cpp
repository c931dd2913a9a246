// Composition reuses the program's steps and pictures, so a screenshot that equals it
// proves the window shows exactly what the steps drew, pixel for pixel.
#include "e2e/composition.h"

#include <mutex>

#include "display/bitmap_loader.h"
#include "display/drawing.h"
#include "display/input_state.h"
#include "display/screen.h"
#include "e2e/x_session.h"
#include "model/band_tables.h"
#include "shell/closing_wipe.h"
#include "shell/image_resources.h"
#include "shell/program_flow.h"
#include "ui/band_painting.h"
#include "ui/click_handling.h"

void resetToStartState() {
    static const bool loaded = [] {
        setStartSelection();
        loadImageResources();
        return true;
    }();
    (void)loaded;
    const std::lock_guard lock(displayLock);
    resetInputState();
    setStartSelection();
    setStartState();
    openMenu = 0;
}

Image composeFrame(int pointerX, int pointerY, int buttons) {
    {
        const std::lock_guard lock(displayLock);
        resetInputState();
        if (pointerX >= 0) {
            feedActivation(true);
            feedPointerMoved(pointerX, pointerY);
            // The pointer has rested there: an earlier frame's poll has seen it, so a
            // press acts in this frame rather than first showing the place.
            int x = 0;
            int y = 0;
            int wheel = 0;
            int held = 0;
            readMouse(x, y, wheel, held, MousePoll::Hover);
            feedButton(buttons, true);
        }
    }
    runFrame();
    {
        const std::lock_guard lock(displayLock);
        resetInputState();
    }
    return pageImage(0);
}

Image presentedFrame(const Image& frame, Presentation presentation) {
    Image picture(presentation.width, presentation.height, 0);
    copyPresentedRows(frame, 0, frame.height() - 1, presentation,
                      reinterpret_cast<unsigned char*>(picture.row(0)),
                      presentation.width * static_cast<std::ptrdiff_t>(sizeof(Pixel)));
    return picture;
}

std::vector<Image> composeWipe(const Image& last) {
    drawImage(onWorkPage, 0, 0, &last, DrawMode::Opaque, 0);
    grabRect(0, 0, PageWidth - 1, PageHeight - 1, backgroundImage);
    std::vector<Image> steps;
    for (wipeAngle = wipeStartAngle; wipeAngle >= 0; wipeAngle -= wipeAngleStep) {
        drawWipeStep();
        steps.push_back(pageImage(0));
    }
    // Pages and the two Images it used go back to the state of a running program.
    selectPages(1, 0);
    loadBitmap(hitMapPicture.path, onWorkPage);
    selectPages(0, 0);
    loadBitmap(mainPicture.path, backgroundImage);
    return steps;
}

bool takesClicks(const ProgramRun& run) {
    resetToStartState();
    const Rect& swatch = swatchBox(1);
    const int x = (swatch.x1 + swatch.x2) / 2;
    const int y = (swatch.y1 + swatch.y2) / 2;
    const Image open = composeFrame(x, y, 1);
    composeFrame(x, y, 0);
    // A corner that holds no control: the click there only closes the menu.
    const Image closed = composeFrame(620, 460, 1);
    composeFrame(620, 460, 0);
    return comparePictures(open, closed).count != 0 && run.clickShowing(x, y, open) &&
           run.clickShowing(620, 460, closed);
}
