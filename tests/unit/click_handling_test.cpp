// Clicks driven through whole frames: the mouse is set as the window would leave it,
// then the frame steps run in the program's order against a hit map on page 1. Each
// scenario is a run of frames and the state and picture it must leave.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "frame_harness.h"

namespace {

using harness::crButton;
using harness::item;
using harness::mfrButton;
using harness::nowhere;
using harness::Point;
using harness::swatch;

constexpr auto CR = ResistorType::CR;
constexpr auto MFR = ResistorType::MFR;

struct MouseFrame {
    Point at;
    int buttons;
};

using Frames = std::vector<MouseFrame>;

Frames click(Point at) {
    return {{at, primaryButton}, {at, 0}};
}
Frames hover(Point at) {
    return {{at, 0}};
}
Frames press(Point at, int buttons) {
    return {{at, buttons}};
}
Frames sequence(std::initializer_list<Frames> parts) {
    Frames all;
    for (const Frames& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

struct Probe {
    Point at;
    Pixel colour;
};

struct ClickScenario {
    const char* name;
    Frames frames;
    int openMenu;
    ResistorType type;
    int band;  // the band whose state is checked
    int selection;
    Pixel colour;
    const char* text;
    const char* readout;
    std::optional<Probe> probe = std::nullopt;
};

void PrintTo(const ClickScenario& c, std::ostream* os) {
    *os << c.name;
}

class ClickScenarios : public harness::FrameTest,
                       public ::testing::WithParamInterface<ClickScenario> {};

TEST_P(ClickScenarios, LeaveStateAndFrame) {
    const ClickScenario& s = GetParam();
    for (const MouseFrame& frame : s.frames) {
        harness::setMouse(frame.at, frame.buttons);
        harness::composeFrame();
        ASSERT_EQ(workPageNumber(), 0);
        ASSERT_EQ(shownPageNumber(), 0);
    }
    EXPECT_EQ(openMenu, s.openMenu);
    EXPECT_EQ(resistorType, s.type);
    EXPECT_EQ(bandSelection[s.band], s.selection);
    EXPECT_EQ(bandColour[s.band], s.colour);
    EXPECT_EQ(bandText[s.band], s.text);
    EXPECT_EQ(readoutText, s.readout);
    if (s.probe) {
        EXPECT_EQ(framePixel(s.probe->at), s.probe->colour);
    }
}

// The bands 1 to 3 of both types set to brown, black and white over a few menus, so
// that band 3's item 10 has to pass through CR.
Frames whiteBand3InMfr() {
    return sequence({click(swatch(2)), hover(item(2, CR, 2)), click(mfrButton), click(swatch(3)),
                     hover(item(3, MFR, 10)), click(mfrButton)});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickScenarios,
    ::testing::Values(
        // Yellow is committed to band 1 before the click opens band 2's menu; the swatch
        // shows it in the same frame.
        ClickScenario{"CommitsBeforeActing",
                      sequence({click(swatch(1)), hover(item(1, CR, 5)), click(swatch(2))}), 2, CR,
                      1, 5, 0xFCD11C, "4", "40 ( @ 5%", Probe{swatch(1), 0xFCD11C}},
        ClickScenario{"ColourChoiceRoad",
                      sequence({click(swatch(2)), hover(item(2, CR, 5)), click(item(2, CR, 5))}), 0,
                      CR, 2, 5, 0xFCD11C, "4", "4 ( @ 5%", Probe{swatch(2), 0xFCD11C}},
        // A held button clicks in every frame: dragged off the swatch it closes the menu
        // before the menu could track the pointer.
        ClickScenario{"HeldButtonActsEveryFrame",
                      sequence({press(swatch(1), primaryButton), press(swatch(1), primaryButton),
                                press(item(1, CR, 3), primaryButton)}),
                      0, CR, 1, 1, 0x000000, "0", "0 ( @ 5%"},
        ClickScenario{"HeldOnSwatchKeepsMenuOpen",
                      sequence({click(swatch(1)), hover(item(1, CR, 3)),
                                press(swatch(1), primaryButton), press(swatch(1), primaryButton)}),
                      1, CR, 1, 3, 0xFF0000, "2", "20 ( @ 5%"},
        ClickScenario{
            "SecondaryButtonDoesNothing",
            sequence({click(swatch(1)), hover(item(1, CR, 4)), press(nowhere, secondaryButton)}), 1,
            CR, 1, 4, 0x000000, "0", "0 ( @ 5%"},
        ClickScenario{"PrimaryWithSecondaryDoesNothing",
                      sequence({click(swatch(1)), hover(item(1, CR, 4)),
                                press(swatch(2), primaryButton | secondaryButton)}),
                      1, CR, 1, 4, 0x000000, "0", "0 ( @ 5%"},
        ClickScenario{
            "HoveredItemCommittedByClickOutside",
            sequence({click(swatch(1)), hover(item(1, CR, 8)), hover(nowhere), click(nowhere)}), 0,
            CR, 1, 8, 0x9900FF, "7", "70 ( @ 5%"},
        // The button goes down as the pointer reaches item 5, before the menu has been
        // drawn with the pointer there: the press reads as a move there and then the
        // press, so the menu follows the pointer to item 5 first and item 5 is committed.
        ClickScenario{"PressAtANewPlaceCommitsTheItemThere",
                      sequence({click(swatch(2)), hover(item(2, CR, 3)), click(item(2, CR, 5))}), 0,
                      CR, 2, 5, 0xFCD11C, "4", "4 ( @ 5%"},
        ClickScenario{"ClickOnOpenBandSwatchKeepsMenuOpen",
                      sequence({click(swatch(5)), hover(item(5, CR, 4)), click(swatch(5))}), 5, CR,
                      5, 4, 0xBDBDBD, "10", "0 ( @ 10%"},
        ClickScenario{"Band3DigitNineInMfr", whiteBand3InMfr(), 0, MFR, 3, 10, 0xFFFFFF, "9",
                      "19 ( @ 5%", Probe{harness::centre(bodyBandBox(3)), 0xFFFFFF}},
        ClickScenario{"Band3ItemTenBecomesSilverInCr",
                      sequence({whiteBand3InMfr(), click(crButton)}), 0, CR, 3, 9, 0xBDBDBD, "0.01",
                      "0.01 ( @ 5%", Probe{harness::centre(bodyBandBox(3)), 0xBDBDBD}},
        ClickScenario{"Band3BackInMfrShowsDigitEight",
                      sequence({whiteBand3InMfr(), click(crButton), click(mfrButton)}), 0, MFR, 3,
                      9, 0x999999, "8", "18 ( @ 5%",
                      Probe{harness::centre(bodyBandBox(3)), 0x999999}},
        // Band 4's swatch opens its menu state in CR, but no menu is drawn or tracked:
        // where its second item would be, the background shows.
        ClickScenario{"Band4SwatchInCrShowsNoMenu",
                      sequence({click(swatch(4)), hover(item(4, MFR, 2))}), 4, CR, 4, 1, 0x000000,
                      "1", "0 ( @ 5%", Probe{item(4, MFR, 2), harness::backgroundColour}},
        ClickScenario{"Band4InCrCommitsUnchangedSelection",
                      sequence({click(swatch(4)), hover(item(4, MFR, 2)), click(nowhere)}), 0, CR,
                      4, 1, 0x000000, "1", "0 ( @ 5%"},
        ClickScenario{
            "TypeButtonsCloseMenuAfterCommit",
            sequence({click(mfrButton), click(swatch(4)), hover(item(4, MFR, 3)), click(crButton)}),
            0, CR, 4, 3, 0xFF0000, "100", "0 ( @ 5%"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
