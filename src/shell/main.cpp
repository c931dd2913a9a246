// Start-up, the frame loop and shut-down, one call per step. The loop's one way
// out is a key (closing the window arrives as one); the exit status is always 0.
#include "display/screen.h"
#include "model/band_tables.h"
#include "shell/closing_wipe.h"
#include "shell/image_resources.h"
#include "shell/program_flow.h"

int main() {
    openScreen(640, 480, 24, 2, 0, 0);
    setTitle("Tirvane.");
    setStartSelection();  // the colour tables and menu layouts are constants
    loadImageResources();
    setStartState();

    do {
        runFrame();
        sleepMs(frameWaitMs);
    } while (pollKey().empty());

    closingWipe();
    destroyImageResources();
    return 0;
}
