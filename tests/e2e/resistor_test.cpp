// Colouring the bands with real clicks. Every step is also replayed through the
// program's own frame steps in this process, and the window must show exactly the
// frame that replay composes: bands on the body, swatches, menus and the readout.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "e2e/composition.h"
#include "e2e/x_session.h"
#include "model/band_tables.h"
#include "ui/band_painting.h"
#include "ui/click_handling.h"
#include "ui/colour_menus.h"
#include "ui/readout.h"
#include "ui/resistor_picture.h"

namespace {

using namespace std::chrono_literals;

struct Point {
    int x;
    int y;
};

Point centre(const Rect& box) {
    return {(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
}

class Resistor : public ::testing::Test {
protected:
    void SetUp() override {
        resetToStartState();
        expected = composeFrame();
        ASSERT_TRUE(run.waitForWindow()) << run.standardError();
        expectShown("the start frame");
    }

    // A click in the window and the same click replayed: button down for a frame, then up.
    // The button is held until the window shows the frame that saw it down.
    void click(Point at) {
        const Image whileDown = composeFrame(at.x, at.y, 1);
        expected = composeFrame(at.x, at.y, 0);
        EXPECT_TRUE(run.clickShowing(at.x, at.y, whileDown))
            << "the click at (" << at.x << ", " << at.y << ") was not seen";
    }
    // A jump there and a click with no frame between: the program must read it as the
    // move and then the click, so an open menu follows the pointer before it commits.
    void instantClick(Point at) {
        run.instantClick(at.x, at.y);
        composeFrame(at.x, at.y, 0);
        composeFrame(at.x, at.y, 1);
        expected = composeFrame(at.x, at.y, 0);
    }
    void hover(Point at) {
        run.moveTo(at.x, at.y);
        expected = composeFrame(at.x, at.y, 0);
    }
    void expectShown(const std::string& what) {
        Image shot(1, 1, 0);
        const bool same = run.waitForPicture(expected, 3s, &shot);
        EXPECT_TRUE(same) << what << ": " << describe(comparePictures(expected, shot));
        if (!same) {
            writePpm(expected, ::testing::TempDir() + "expected.ppm");
            writePpm(shot, ::testing::TempDir() + "shown.ppm");
        }
    }
    // Opens a band's menu, hovers its item so a frame tracks it, and clicks it.
    void chooseColour(int band, int item) {
        click(centre(swatchBox(band)));
        const MenuLayout* layout = menuLayoutFor(band, resistorType);
        ASSERT_NE(layout, nullptr);
        const Point at = centre(layout->itemBox(item));
        hover(at);
        expectShown("band " + std::to_string(band) + " item " + std::to_string(item) + " hovered");
        click(at);
    }

    ProgramRun run;
    Image expected{1, 1, 0};
};

TEST_F(Resistor, TheRoadOfOneColourChoice) {
    click(centre(swatchBox(2)));
    EXPECT_EQ(openMenu, 2);
    expectShown("band 2's menu open");

    const Point yellow = centre(menuLayoutFor(2, ResistorType::CR)->itemBox(5));
    hover(yellow);
    EXPECT_EQ(bandSelection[2], 5);
    EXPECT_EQ(bandColour[2], 0x000000u);  // not before the click
    expectShown("the yellow item highlighted");

    click(yellow);
    EXPECT_EQ(openMenu, 0);
    EXPECT_EQ(bandColour[2], 0xFCD11Cu);
    EXPECT_EQ(readoutText, "4 ( @ 5%");
    expectShown("band 2 yellow");
}

TEST_F(Resistor, JumpsAndClicksInOneBurstOpenAMenuChooseAnItemAndSwitchTheType) {
    instantClick(centre(swatchBox(2)));
    expectShown("band 2's menu open");

    // Straight from the swatch to the item: no frame has seen the pointer on it.
    instantClick(centre(menuLayoutFor(2, ResistorType::CR)->itemBox(5)));
    EXPECT_EQ(bandColour[2], 0xFCD11Cu);
    EXPECT_EQ(readoutText, "4 ( @ 5%");
    expectShown("band 2 yellow");

    instantClick({mfrButtonX + radioWidth / 2, mfrButtonY + radioHeight / 2});
    EXPECT_EQ(resistorType, ResistorType::MFR);
    expectShown("the MFR resistor");
}

TEST_F(Resistor, ValuesReachedByClicking) {
    struct Step {
        int band;
        int item;
    };
    struct Case {
        bool mfr;
        std::vector<Step> steps;
        std::string readout;
    };
    const std::vector<Case> cases = {
        {false, {{1, 5}, {2, 8}, {3, 3}}, "4.7 k( @ 5%"},                     // yellow violet red
        {false, {{1, 2}, {2, 1}, {3, 7}, {5, 1}}, "10 M( @ 1%"},              // brown black blue
        {true, {{1, 10}, {2, 10}, {3, 10}, {4, 7}, {5, 4}}, "999 M( @ 10%"},  // white x3, blue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readout);
        const Point type = c.mfr ? Point{mfrButtonX + radioWidth / 2, mfrButtonY + radioHeight / 2}
                                 : Point{crButtonX + radioWidth / 2, crButtonY + radioHeight / 2};
        click(type);
        for (const Step& step : c.steps) {
            chooseColour(step.band, step.item);
        }
        EXPECT_EQ(readoutText, c.readout);
        expectShown(c.readout);
    }
}

}  // namespace
