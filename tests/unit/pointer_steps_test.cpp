// The pointer steps that show bands, fed frame by frame through the input rules and the
// frame steps, from several states the tool may be in: they must leave exactly the
// bands asked for, every menu closed, and the readout that those bands give.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "frame_harness.h"
#include "ui/pointer_steps.h"

namespace {

using harness::Point;

constexpr auto CR = ResistorType::CR;
constexpr auto MFR = ResistorType::MFR;

// One step as the page will give it: the pointer moved there, and a press and release
// there before the frame's polls.
void runStep(const PointerStep& step) {
    const Point at{step.x, step.y};
    harness::setMouse(at, step.buttons);
    harness::setMouse(at, 0);
    harness::composeFrame();
}

void runSteps(const std::vector<PointerStep>& steps) {
    for (const PointerStep& step : steps) {
        runStep(step);
    }
}

void click(Point at) {
    runSteps({{at.x, at.y, 0}, {at.x, at.y, primaryButton}});
}

// The state the band rule gives a band from an item under a type.
struct BandState {
    Pixel colour;
    std::string text;
};

BandState ruleFor(int band, ResistorType type, int item) {
    const auto entry = static_cast<std::size_t>(item);
    switch (bandRole(band, type)) {
        case BandRole::Digit:
            return {digitColour[entry], intToText(item - 1)};
        case BandRole::Multiplier:
            return {multiplierColour[entry], realToText(multiplierValue[entry])};
        case BandRole::Tolerance:
            break;
    }
    return {toleranceColour[entry], toleranceText[entry]};
}

// Where the tool is before the steps run.
enum class Start {
    Fresh,
    DigitMenuOpenAndHovered,  // band 2's menu open, the digit 6 hovered but not committed
    MfrWithBand3White,        // MFR, band 3 committed to item 10, the digit 9
    ToleranceMenuHovered,     // band 5's menu open, brown (1 %) hovered
};

void reach(Start start) {
    switch (start) {
        case Start::Fresh:
            break;
        case Start::DigitMenuOpenAndHovered:
            click(harness::swatch(2));
            runStep({harness::item(2, CR, 7).x, harness::item(2, CR, 7).y, 0});
            ASSERT_EQ(openMenu, 2);
            ASSERT_EQ(bandSelection[2], 7);
            break;
        case Start::MfrWithBand3White:
            click(harness::mfrButton);
            click(harness::swatch(3));
            click(harness::item(3, MFR, 10));
            ASSERT_EQ(resistorType, MFR);
            ASSERT_EQ(bandSelection[3], 10);
            break;
        case Start::ToleranceMenuHovered:
            click(harness::swatch(5));
            runStep({harness::item(5, CR, 1).x, harness::item(5, CR, 1).y, 0});
            ASSERT_EQ(bandSelection[5], 1);
            break;
    }
}

struct ShowCase {
    const char* name;
    Start start;
    ResistorType type;
    std::array<int, 6> items;  // by band 1 to 5; 0 leaves the band
    const char* readout;
};

void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << c.name;
}

class ShowBands : public harness::FrameTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowBands, LeaveTheBandsAskedForAndTheirReadout) {
    const ShowCase& c = GetParam();
    reach(c.start);
    BandItems target;
    target.type = c.type;
    target.items = c.items;
    runSteps(stepsToShow(target));

    EXPECT_EQ(resistorType, c.type);
    EXPECT_EQ(openMenu, 0);
    for (int band = 1; band <= BandCount; ++band) {
        const int item = c.items[static_cast<std::size_t>(band)];
        if (item == 0) {
            continue;
        }
        SCOPED_TRACE(band);
        const BandState expected = ruleFor(band, c.type, item);
        EXPECT_EQ(bandSelection[band], item);
        EXPECT_EQ(bandColour[band], expected.colour);
        EXPECT_EQ(bandText[band], expected.text);
    }
    EXPECT_EQ(readoutText, c.readout);
}

// Items: digit d is item d + 1; multipliers x1 to x1 000 000 are 1 to 7, gold x0.1 is 8,
// silver x0.01 is 9; tolerances 1, 2, 5, 10 % are 1 to 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowBands,
    ::testing::Values(
        ShowCase{"FreshToCr4k7", Start::Fresh, CR, {0, 5, 8, 3, 0, 3}, "4.7 k( @ 5%"},
        ShowCase{"FreshToCrSilverMultiplier", Start::Fresh, CR, {0, 2, 1, 9, 0, 4}, "0.1 ( @ 10%"},
        ShowCase{
            "FreshToMfrDigit9OnBand3", Start::Fresh, MFR, {0, 10, 10, 10, 7, 4}, "999 M( @ 10%"},
        // The first click commits what the open menu had hovered; the steps then set
        // band 2 again.
        ShowCase{"OpenMenuToCrKeepingTolerance",
                 Start::DigitMenuOpenAndHovered,
                 CR,
                 {0, 2, 1, 6, 0, 0},
                 "1 M( @ 5%"},
        ShowCase{"OpenMenuToMfr",
                 Start::DigitMenuOpenAndHovered,
                 MFR,
                 {0, 5, 8, 1, 2, 1},
                 "4.7 k( @ 1%"},
        // Band 3's item 10 becomes 9 on the way to CR, then the steps pick silver.
        ShowCase{"MfrWhiteBand3ToCrSilver",
                 Start::MfrWithBand3White,
                 CR,
                 {0, 10, 10, 9, 0, 2},
                 "0.99 ( @ 2%"},
        ShowCase{"MfrWhiteBand3ToMfrGold",
                 Start::MfrWithBand3White,
                 MFR,
                 {0, 2, 1, 1, 8, 3},
                 "10 ( @ 5%"},
        // Keeping the tolerance keeps what its open menu commits at the first click: the
        // item hovered, as any click would.
        ShowCase{"HoveredToleranceIsCommittedWhenKept",
                 Start::ToleranceMenuHovered,
                 CR,
                 {0, 3, 3, 2, 0, 0},
                 "220 ( @ 1%"}));

// Each menu item of each band, the last rows of the menus included, reached from the
// start: all bands on item k, or on their last item where the menu is shorter.
class StepsFromStart : public harness::FrameTest {};

TEST_F(StepsFromStart, EveryItemOfEveryMenuIsReached) {
    for (const ResistorType type : {CR, MFR}) {
        for (int k = 1; k <= DigitItems; ++k) {
            BandItems target;
            target.type = type;
            for (int band = 1; band <= BandCount; ++band) {
                const MenuLayout* layout = menuLayoutFor(band, type);
                target.items[static_cast<std::size_t>(band)] =
                    layout == nullptr ? 0 : std::min(k, layout->itemCount);
            }
            runSteps(stepsToShow(target));
            for (int band = 1; band <= BandCount; ++band) {
                const int item = target.items[static_cast<std::size_t>(band)];
                if (item != 0) {
                    EXPECT_EQ(bandSelection[band], item)
                        << (type == CR ? "CR" : "MFR") << " band " << band << " item " << item;
                }
            }
            EXPECT_EQ(openMenu, 0);
        }
    }
}

TEST(PointerSteps, EveryPressFollowsAMoveToTheSamePlace) {
    BandItems target;
    target.type = MFR;
    target.items = {0, 5, 8, 1, 2, 3};
    const std::vector<PointerStep> steps = stepsToShow(target);
    // The type button, then a swatch and an item for each of the five bands.
    ASSERT_EQ(steps.size(), 2U + 5U * 4U);
    for (std::size_t i = 0; i < steps.size(); i += 2) {
        EXPECT_EQ(steps[i].buttons, 0) << i;
        EXPECT_EQ(steps[i + 1].buttons, primaryButton) << i;
        EXPECT_EQ(steps[i].x, steps[i + 1].x) << i;
        EXPECT_EQ(steps[i].y, steps[i + 1].y) << i;
    }
}

TEST(PointerSteps, ItemsOutsideAMenuGiveNoSteps) {
    for (const auto& [type, items] :
         {std::pair{CR, std::array<int, 6>{0, 11, 1, 1, 0, 3}},
          std::pair{CR, std::array<int, 6>{0, 1, 1, 10, 0, 3}},  // CR's band 3 has 9 items
          std::pair{MFR, std::array<int, 6>{0, 1, 1, 1, 1, 5}},
          std::pair{MFR, std::array<int, 6>{0, -1, 1, 1, 1, 0}},
          std::pair{static_cast<ResistorType>(2), std::array<int, 6>{0, 1, 1, 1, 1, 0}}}) {
        BandItems target;
        target.type = type;
        target.items = items;
        EXPECT_TRUE(stepsToShow(target).empty());
    }
}

}  // namespace
