// The canvas's fit on desktops and handhelds: whole device pixels a picture pixel where
// the room holds them, the nearest fraction that fills it elsewhere, and a handheld's
// picture centred on a whole device pixel.
#include <gtest/gtest.h>

#include <vector>

#include "display/canvas_fit.h"

namespace {

TEST(CanvasFit, ByRoomDensityAndDevice) {
    struct Case {
        CanvasRoom room;
        CanvasFit expected;
    };
    const std::vector<Case> cases = {
        // A desktop: N = the ratio rounded down, the same number for every pixel.
        {{800, 600, 16, 1, false}, {640, 480, 0}},
        {{800, 600, 16, 1.5, false}, {640, 480, 0}},
        {{800, 600, 16, 2, false}, {1280, 960, 0}},
        {{1000, 700, 16, 2.25, false}, {1280, 960, 0}},
        // A window too small for N: the fraction that fills it, margin kept.
        {{600, 500, 16, 2, false}, {1136, 852, 0}},
        {{500, 400, 16, 1, false}, {468, 351, 0}},
        {{20, 10, 16, 1, false}, {0, 0, 0}},
        // Handhelds ignore the margin. A whole scale that fills 85 %, centred...
        {{320, 568, 16, 2, true}, {640, 480, 0}},
        {{412, 823, 0, 1.75, true}, {640, 480, 20}},
        {{1024, 768, 0, 1, true}, {1024, 768, 0}},
        // ...else the fraction that fills the binding side, on whole device pixels.
        {{390, 844, 0, 3, true}, {1170, 879, 0}},
        {{844, 390, 0, 3, true}, {1560, 1170, 162}},
        {{768, 1024, 0, 2, true}, {1536, 1152, 0}},
        {{360, 740, 0, 2.625, true}, {945, 693, 0}},
        {{740, 360, 0, 2.625, true}, {1260, 945, 128}},
    };
    for (const Case& c : cases) {
        const CanvasRoom& r = c.room;
        SCOPED_TRACE(::testing::Message() << r.viewWidth << " x " << r.viewHeight << " at "
                                          << r.ratio << (r.handheld ? " handheld" : ""));
        const CanvasFit fit = fitCanvas(r);
        EXPECT_EQ(fit.across, c.expected.across);
        EXPECT_EQ(fit.down, c.expected.down);
        EXPECT_EQ(fit.left, c.expected.left);
    }
}

}  // namespace
