// Each desktop signal read alone, and the order in which they decide.
#include "display/scale_signals.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "presentation_printing.h"

namespace {

TEST(ScaleSignals, TirvaneScaleTakesOnlyWholeNumbersFromOne) {
    const struct {
        const char* text;
        std::optional<int> scale;
    } cases[] = {
        {"1", 1},
        {"2", 2},
        {"3", 3},
        {"0", std::nullopt},
        {"-2", std::nullopt},
        {"", std::nullopt},
        {"1.5", std::nullopt},
        {"2x", std::nullopt},
        {"abc", std::nullopt},
        {"999", MaxScale},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readTirvaneScale(c.text), c.scale);
    }
}

TEST(ScaleSignals, GdkScaleIsReadAsGtkReadsIt) {
    const struct {
        const char* text;
        std::optional<int> scale;
    } cases[] = {
        {"2", 2},  {"1.5", 1},         {"2.9", 2},
        {"0", 1},  {"abc", 1},         {"-3", 1},
        {" 3", 3}, {"", std::nullopt}, {"99999999999", MaxScale},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readGdkScale(c.text), c.scale);
    }
}

TEST(ScaleSignals, XftDpiIsFoundAmongOtherResources) {
    EXPECT_EQ(readXftDpi("Xft.dpi:\t192\n"), 192.0);
    EXPECT_EQ(readXftDpi("Xcursor.size:\t48\nXft.dpi:  168.0 \nXft.hinting:\t1\n"), 168.0);
    EXPECT_EQ(readXftDpi("Xft.antialias:\t1\nXft.dpi:\t96\nXft.dpi:\t144"), 144.0);  // last wins
    EXPECT_EQ(readXftDpi("Xft.dpi:\t96\nXft.dpi:\tlarge\n"), std::nullopt);
    EXPECT_EQ(readXftDpi("Xft.dpix:\t192\n*dpi:\t192\nXft.dpi 192\n"), std::nullopt);
    EXPECT_EQ(readXftDpi("Xft.dpi:\t0\n"), std::nullopt);
    EXPECT_EQ(readXftDpi(""), std::nullopt);
}

TEST(ScaleSignals, TheFirstValidSignalWins) {
    const std::string resources = "Xft.dpi:\t288\n";
    const struct {
        const char* name;
        ScaleSignals signals;
        int scale;
    } cases[] = {
        {"none", {}, 1},
        {"TIRVANE_SCALE alone", {"2", {}, {}, {}, {}}, 2},
        {"GDK_SCALE alone", {{}, "3", {}, {}, {}}, 3},
        {"XSETTINGS alone", {{}, {}, 2, {}, {}}, 2},
        {"Xft.dpi alone", {{}, {}, {}, resources, {}}, 3},
        {"TIRVANE_SCALE=1 turns scaling off", {"1", "3", 2, resources, {}}, 1},
        {"an invalid TIRVANE_SCALE passes on", {"0", "3", 2, resources, {}}, 3},
        {"GDK_SCALE=abc reads as 1 and decides", {{}, "abc", 2, resources, {}}, 1},
        {"an empty GDK_SCALE passes on", {{}, "", 2, resources, {}}, 2},
        {"XSETTINGS before Xft.dpi", {{}, {}, 2, resources, {}}, 2},
        {"an invalid XSETTINGS factor passes on", {{}, {}, 0, resources, {}}, 3},
        {"Xft.dpi 144 decides for 1", {{}, {}, {}, "Xft.dpi:\t144\n", {}}, 1},
        {"resources without Xft.dpi", {{}, {}, {}, "Xft.hinting:\t1\n", {}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(choosePresentation(c.signals), wholePresentation(c.scale));
    }
}

TEST(ScaleSignals, AWholeNumberSignalComesBeforeTheWindowsDpi) {
    const struct {
        const char* name;
        ScaleSignals signals;
        Presentation presentation;
    } cases[] = {
        {"the dpi alone", {{}, {}, {}, {}, 144}, {960, 720}},
        {"TIRVANE_SCALE=1 turns scaling off", {"1", {}, {}, {}, 192}, {640, 480}},
        {"TIRVANE_SCALE=3 decides", {"3", {}, {}, {}, 144}, {1920, 1440}},
        {"an invalid TIRVANE_SCALE passes on", {"1.5", {}, {}, {}, 120}, {800, 600}},
        {"no dpi read", {{}, {}, {}, {}, 0}, {640, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(choosePresentation(c.signals), c.presentation);
    }
}

}  // namespace
