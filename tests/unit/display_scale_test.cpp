// The scale rules: each desktop signal read alone, their precedence, the fit to the
// work area, pointer positions mapped back, and rows widened for presentation.
#include "display/display_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Names a presentation by its size in failure messages.
void PrintTo(const Presentation& presentation, std::ostream* out) {
    *out << presentation.width << " x " << presentation.height;
}

namespace {

TEST(DisplayScale, TirvaneScaleTakesOnlyWholeNumbersFromOne) {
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

TEST(DisplayScale, GdkScaleIsReadAsGtkReadsIt) {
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

TEST(DisplayScale, XftDpiRoundsDownUnlessThreeQuartersOfTheWayToTheNextFactor) {
    const struct {
        double dpi;
        int scale;
    } cases[] = {
        {96, 1},  {120, 1}, {144, 1}, {168, 2}, {192, 2},
        {240, 2}, {264, 3}, {288, 3}, {72, 1},  {1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(scaleForDpi(c.dpi), c.scale);
    }
}

TEST(DisplayScale, XftDpiIsFoundAmongOtherResources) {
    EXPECT_EQ(readXftDpi("Xft.dpi:\t192\n"), 192.0);
    EXPECT_EQ(readXftDpi("Xcursor.size:\t48\nXft.dpi:  168.0 \nXft.hinting:\t1\n"), 168.0);
    EXPECT_EQ(readXftDpi("Xft.antialias:\t1\nXft.dpi:\t96\nXft.dpi:\t144"), 144.0);  // last wins
    EXPECT_EQ(readXftDpi("Xft.dpi:\t96\nXft.dpi:\tlarge\n"), std::nullopt);
    EXPECT_EQ(readXftDpi("Xft.dpix:\t192\n*dpi:\t192\nXft.dpi 192\n"), std::nullopt);
    EXPECT_EQ(readXftDpi("Xft.dpi:\t0\n"), std::nullopt);
    EXPECT_EQ(readXftDpi(""), std::nullopt);
}

// An XSETTINGS blob in either byte order, one setting at a time.
class SettingsBlob {
public:
    explicit SettingsBlob(bool bigEndian) : bigEndian_(bigEndian) {
        bytes_ = {static_cast<unsigned char>(bigEndian ? 1 : 0), 0, 0, 0};
        u32(7);  // serial
        u32(0);  // number of settings, counted as they are added
    }
    SettingsBlob& integer(const std::string& name, std::int32_t value) {
        header(0, name);
        u32(static_cast<std::uint32_t>(value));
        return *this;
    }
    SettingsBlob& text(const std::string& name, const std::string& value) {
        header(1, name);
        u32(static_cast<std::uint32_t>(value.size()));
        padded(value);
        return *this;
    }
    SettingsBlob& colour(const std::string& name) {
        header(2, name);
        for (int i = 0; i < 4; ++i) {
            u16(0xFFFF);
        }
        return *this;
    }
    [[nodiscard]] std::vector<unsigned char> bytes() const { return bytes_; }

private:
    void header(unsigned char type, const std::string& name) {
        bytes_.push_back(type);
        bytes_.push_back(0);
        u16(static_cast<std::uint16_t>(name.size()));
        padded(name);
        u32(3);  // last-change serial
        ++count_;
        const std::size_t at = 8;
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian_ ? 24 - 8 * i : 8 * i;
            bytes_[at + i] = static_cast<unsigned char>(count_ >> shift);
        }
    }
    void padded(const std::string& text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        while (bytes_.size() % 4 != 0) {
            bytes_.push_back(0);
        }
    }
    void u16(std::uint16_t value) { put(value, 2); }
    void u32(std::uint32_t value) { put(value, 4); }
    void put(std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = bigEndian_ ? 8 * (size - 1 - i) : 8 * i;
            bytes_.push_back(static_cast<unsigned char>(value >> shift));
        }
    }

    bool bigEndian_;
    std::uint32_t count_ = 0;
    std::vector<unsigned char> bytes_;
};

class XSettings : public ::testing::TestWithParam<bool> {};

TEST_P(XSettings, FindsTheScalingFactorAmongStringsColoursAndOtherIntegers) {
    const auto blob = SettingsBlob(GetParam())
                          .text("Net/ThemeName", "Adwaita")
                          .integer("Gdk/UnscaledDPI", 98304)
                          .colour("Gtk/Colour")
                          .integer("Gdk/WindowScalingFactor", 2)
                          .text("Gtk/FontName", "Cantarell 11")
                          .bytes();
    EXPECT_EQ(readWindowScalingFactor(blob), 2);
}

TEST_P(XSettings, GivesNothingWithoutAFactorOfAtLeastOne) {
    EXPECT_EQ(readWindowScalingFactor(SettingsBlob(GetParam()).bytes()), std::nullopt);
    EXPECT_EQ(readWindowScalingFactor(
                  SettingsBlob(GetParam()).integer("Gdk/WindowScalingFactor", 0).bytes()),
              std::nullopt);
    // The name as a string setting is not the integer setting.
    EXPECT_EQ(readWindowScalingFactor(
                  SettingsBlob(GetParam()).text("Gdk/WindowScalingFactor", "2").bytes()),
              std::nullopt);
}

TEST_P(XSettings, TruncatedAnywhereGivesNothing) {
    const auto blob = SettingsBlob(GetParam())
                          .integer("Gdk/WindowScalingFactor", 3)
                          .text("Net/ThemeName", "Adwaita")
                          .bytes();
    ASSERT_EQ(readWindowScalingFactor(blob), 3);
    for (std::size_t size = 0; size < blob.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_EQ(readWindowScalingFactor(std::span(blob.data(), size)), std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(ByteOrder, XSettings, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "MSBFirst" : "LSBFirst"; });

TEST(XSettingsBlob, AnUnknownByteOrderOrTypeGivesNothing) {
    auto blob = SettingsBlob(false).integer("Gdk/WindowScalingFactor", 2).bytes();
    blob[0] = 2;
    EXPECT_EQ(readWindowScalingFactor(blob), std::nullopt);
    blob[0] = 0;
    blob[12] = 3;  // the setting's type
    EXPECT_EQ(readWindowScalingFactor(blob), std::nullopt);
}

TEST(DisplayScale, TheFirstValidSignalWins) {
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

// Windows stretches a program that does not scale itself to the dpi's exact ratio; the
// window is never smaller than that, and whole blocks where the whole factor is as large.
TEST(DisplayScale, AWindowsDpiAsksForWholeBlocksOrTheExactStretch) {
    const struct {
        int dpi;
        Presentation presentation;
    } cases[] = {
        {96, {640, 480}},
        {120, {800, 600}},
        {144, {960, 720}},
        {168, {1280, 960}},
        {192, {1280, 960}},
        {288, {1920, 1440}},
        {240, {1600, 1200}},
        {100, {667, 500}},
        {72, {640, 480}},
        {264, {1920, 1440}},
        {99999, wholePresentation(MaxScale)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(presentationForDpi(c.dpi), c.presentation);
    }
    for (int dpi = 96; dpi <= MaxScale * 96; ++dpi) {
        SCOPED_TRACE(dpi);
        const Presentation p = presentationForDpi(dpi);
        const int stretchedWidth = (PageWidth * dpi + 48) / 96;
        const int stretchedHeight = (PageHeight * dpi + 48) / 96;
        EXPECT_GE(p.width, stretchedWidth);
        EXPECT_GE(p.height, stretchedHeight);
        const bool whole = p.width % PageWidth == 0 && p == wholePresentation(p.width / PageWidth);
        EXPECT_TRUE(whole || (p.width == stretchedWidth && p.height == stretchedHeight));
    }
}

TEST(DisplayScale, AWholeNumberSignalComesBeforeTheWindowsDpi) {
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

TEST(DisplayScale, ShrinksUntilTheFramedWindowFitsTheWorkArea) {
    const struct {
        int scale, workWidth, workHeight, frameWidth, frameHeight, fitting;
    } cases[] = {
        {4, 1920, 1080, 0, 0, 2},   // 2560 x 1920 and 1920 x 1440 are too tall
        {2, 1280, 960, 0, 0, 2},    // exactly fits
        {2, 1280, 960, 2, 0, 1},    // the frame's two pixels do not
        {2, 1280, 1024, 0, 65, 1},  // nor its title bar
        {3, 3840, 2160, 16, 48, 3}, {1, 320, 240, 0, 0, 1},  // never below 1
        {2, 0, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " in " << c.workWidth << "x" << c.workHeight);
        EXPECT_EQ(fitScale(c.scale, c.workWidth, c.workHeight, c.frameWidth, c.frameHeight),
                  c.fitting);
    }
}

TEST(DisplayScale, FitsAPresentationOrFallsToAWholeFactorThatFits) {
    const struct {
        Presentation wanted;
        int workWidth, workHeight, frameWidth, frameHeight;
        Presentation fitting;
    } cases[] = {
        {{960, 720}, 1920, 1040, 16, 39, {960, 720}},     // fits as it is
        {{960, 720}, 960, 759, 0, 39, {960, 720}},        // exactly
        {{960, 720}, 960, 758, 0, 39, {640, 480}},        // one pixel short: not 2
        {{1920, 1440}, 1920, 1040, 16, 39, {1280, 960}},  // 3 is too tall, 2 fits
        {{1600, 1200}, 2560, 1200, 16, 39, {1280, 960}},  // 2.5 falls to 2, not 3
        {{1280, 960}, 1280, 1024, 16, 39, {640, 480}},    // never below the page
        {{640, 480}, 320, 240, 0, 0, {640, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.wanted.width << " in " << c.workWidth << "x" << c.workHeight);
        EXPECT_EQ(fitPresentation(c.wanted, c.workWidth, c.workHeight, c.frameWidth, c.frameHeight),
                  c.fitting);
    }
}

TEST(DisplayScale, PlacesAWindowInsideTheWorkArea) {
    const Rect work{-1920, 0, -1, 1039};  // a monitor left of the primary one
    const struct {
        const char* name;
        Rect window;
        Rect placed;
    } cases[] = {
        {"inside stays", Rect::fromSize(-1800, 100, 1000, 800),
         Rect::fromSize(-1800, 100, 1000, 800)},
        {"past the right edge", Rect::fromSize(-500, 100, 1000, 800),
         Rect::fromSize(-1000, 100, 1000, 800)},
        {"past the bottom", Rect::fromSize(-1800, 900, 1000, 800),
         Rect::fromSize(-1800, 240, 1000, 800)},
        {"past the left and top", Rect::fromSize(-2000, -30, 1000, 800),
         Rect::fromSize(-1920, 0, 1000, 800)},
        {"at the far corner", Rect::fromSize(-1000, 240, 1000, 800),
         Rect::fromSize(-1000, 240, 1000, 800)},
        {"wider and taller", Rect::fromSize(-1000, 500, 2000, 1100),
         Rect::fromSize(-1920, 0, 2000, 1100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect placed = placeInside(c.window, work);
        EXPECT_EQ((std::array{placed.x1, placed.y1, placed.x2, placed.y2}),
                  (std::array{c.placed.x1, c.placed.y1, c.placed.x2, c.placed.y2}));
    }
}

TEST(DisplayScale, PointerPositionsMapToThePagePixelUnderTheCentre) {
    const struct {
        int position, window, page, mapped;
    } cases[] = {
        {0, 1280, 640, 0},
        {1, 1280, 640, 0},
        {1278, 1280, 640, 639},
        {1279, 1280, 640, 639},
        {1280, 1280, 640, 640},
        {959, 960, 480, 479},
        {-1, 1280, 640, -1},
        {-2, 1280, 640, -1},
        {-3, 1280, 640, -2},
        {5, 1920, 640, 1},
        {1919, 1920, 640, 639},
        {639, 640, 640, 639},
        {-1, 640, 640, -1},
        {640, 640, 640, 640},
        // 1.5: window pixels 0, 1, 2 show page pixel 0, an even mix of 0 and 1, then 1
        {0, 960, 640, 0},
        {1, 960, 640, 1},
        {2, 960, 640, 1},
        {3, 960, 640, 2},
        {959, 960, 640, 639},
        {960, 960, 640, 640},
        {-1, 960, 640, -1},
        // 1.25: pixels 0 to 4 show 0, a quarter of 0 and the rest of 1, half 1 and 2, ...
        {0, 800, 640, 0},
        {1, 800, 640, 1},
        {2, 800, 640, 2},
        {3, 800, 640, 2},
        {4, 800, 640, 3},
        {799, 800, 640, 639},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " of " << c.window);
        EXPECT_EQ(toPagePosition(c.position, c.window, c.page), c.mapped);
    }
}

// Every window pixel maps to a page pixel that covers at least half of it, in order, and
// every page pixel is reached: a click anywhere on what shows a page pixel acts on it.
TEST(DisplayScale, PointerMappingAgreesWithWhatEachWindowPixelShows) {
    for (const int window : {640, 667, 800, 960, 1067, 1120, 1280, 1600, 1920}) {
        SCOPED_TRACE(window);
        int previous = -1;
        for (int x = 0; x < window; ++x) {
            const int page = toPagePosition(x, window, PageWidth);
            // In units of 1 / window of a page pixel: the window pixel spans PageWidth.
            const long long from = std::max<long long>(1LL * x * PageWidth, 1LL * page * window);
            const long long to =
                std::min<long long>(1LL * (x + 1) * PageWidth, 1LL * (page + 1) * window);
            ASSERT_GE(2 * (to - from), PageWidth) << "at " << x;
            ASSERT_TRUE(page == previous || page == previous + 1) << "at " << x;
            previous = page;
        }
        EXPECT_EQ(previous, PageWidth - 1);
    }
}

TEST(DisplayScale, WidenRowRepeatsEachPixelAndWritesNothingBeyond) {
    const std::array<Pixel, 3> source = {0x111111, 0x222222, 0x333333};
    std::array<Pixel, 8> target{};
    target.fill(0xABCDEF);
    widenRow(source.data(), target.data(), 3, 2);
    EXPECT_EQ(target, (std::array<Pixel, 8>{0x111111, 0x111111, 0x222222, 0x222222, 0x333333,
                                            0x333333, 0xABCDEF, 0xABCDEF}));
    target.fill(0xABCDEF);
    widenRow(source.data(), target.data(), 2, 3);
    EXPECT_EQ(target, (std::array<Pixel, 8>{0x111111, 0x111111, 0x111111, 0x222222, 0x222222,
                                            0x222222, 0xABCDEF, 0xABCDEF}));
    target.fill(0xABCDEF);
    widenRow(source.data(), target.data(), 1, 5);  // beyond the factors with their own loop
    EXPECT_EQ(target, (std::array<Pixel, 8>{0x111111, 0x111111, 0x111111, 0x111111, 0x111111,
                                            0xABCDEF, 0xABCDEF, 0xABCDEF}));
}

}  // namespace

// A 3 x 3 page shown at 2 into a target with a spare column per row: page rows 1 and 2
// go to target rows 2 to 5, and the rows above and the spare column stay untouched.
TEST(DisplayScale, CopyScaledRowsWritesBlocksOnlyForTheRowsAsked) {
    Image page(3, 3, 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            page.row(y)[x] = static_cast<Pixel>(0x10 * y + x + 1);
        }
    }
    constexpr Pixel S = 0xABCDEF;  // sentinel
    constexpr int pitchPixels = 7;
    std::array<Pixel, pitchPixels * 6> target{};
    target.fill(S);
    copyScaledRows(page, 1, 2, 2, reinterpret_cast<unsigned char*>(target.data() + 2 * pitchPixels),
                   pitchPixels * static_cast<std::ptrdiff_t>(sizeof(Pixel)));
    const std::array<Pixel, pitchPixels* 6> expected = {
        S,    S,    S,    S,    S,    S,    S,  //
        S,    S,    S,    S,    S,    S,    S,  //
        0x11, 0x11, 0x12, 0x12, 0x13, 0x13, S,  //
        0x11, 0x11, 0x12, 0x12, 0x13, 0x13, S,  //
        0x21, 0x21, 0x22, 0x22, 0x23, 0x23, S,  //
        0x21, 0x21, 0x22, 0x22, 0x23, 0x23, S,  //
    };
    EXPECT_EQ(target, expected);

    target.fill(S);
    copyScaledRows(page, 0, 0, 1, reinterpret_cast<unsigned char*>(target.data()),
                   pitchPixels * static_cast<std::ptrdiff_t>(sizeof(Pixel)));
    EXPECT_EQ((std::array<Pixel, 4>{target[0], target[1], target[2], target[3]}),
              (std::array<Pixel, 4>{0x01, 0x02, 0x03, S}));
    EXPECT_EQ(target[pitchPixels], S);
}

namespace {

constexpr Pixel S = 0xABCDEF;  // sentinel

}  // namespace

// A 2 x 2 page at 1.5 into 3 x 3 with a spare column: corners keep their page pixel,
// edges mix two evenly, the centre all four; nothing past the area is touched.
TEST(DisplayScale, APresentationBetweenWholeFactorsAveragesThePixelsUnderEachWindowPixel) {
    Image page(2, 2, 0);
    page.row(0)[0] = 0x000000;
    page.row(0)[1] = 0xFF0000;
    page.row(1)[0] = 0x00FF00;
    page.row(1)[1] = 0x0000FF;
    constexpr int pitchPixels = 4;
    std::array<Pixel, pitchPixels * 4> target{};
    target.fill(S);
    copyPresentedRows(page, 0, 1, {3, 3}, reinterpret_cast<unsigned char*>(target.data()),
                      pitchPixels * static_cast<std::ptrdiff_t>(sizeof(Pixel)));
    const std::array<Pixel, pitchPixels* 4> expected = {
        0x000000, 0x800000, 0xFF0000, S,  //
        0x008000, 0x404040, 0x800080, S,  //
        0x00FF00, 0x008080, 0x0000FF, S,  //
        S,        S,        S,        S,  //
    };
    EXPECT_EQ(target, expected);

    // Page row 1 alone is shown by window rows 1 and 2: row 1 mixes it with row 0.
    EXPECT_EQ(presentedRows(1, 1, 2, 3).first, 1);
    EXPECT_EQ(presentedRows(1, 1, 2, 3).last, 2);
    target.fill(S);
    copyPresentedRows(page, 1, 1, {3, 3},
                      reinterpret_cast<unsigned char*>(target.data() + pitchPixels),
                      pitchPixels * static_cast<std::ptrdiff_t>(sizeof(Pixel)));
    const std::array<Pixel, pitchPixels* 4> rowOneOnly = {
        S,        S,        S,        S,  //
        0x008000, 0x404040, 0x800080, S,  //
        0x00FF00, 0x008080, 0x0000FF, S,  //
        S,        S,        S,        S,  //
    };
    EXPECT_EQ(target, rowOneOnly);
}

TEST(DisplayScale, AtOneAndAQuarterFourPixelsBecomeFiveWithSharesInQuarters) {
    Image page(4, 1, 0);
    const std::array<Pixel, 4> blues = {0, 100, 200, 40};
    std::copy(blues.begin(), blues.end(), page.row(0));
    std::array<Pixel, 6> target{};
    target.fill(S);
    copyPresentedRows(page, 0, 0, {5, 1}, reinterpret_cast<unsigned char*>(target.data()),
                      static_cast<std::ptrdiff_t>(sizeof target));
    // 1/4 of 0 and 3/4 of 100; half 100, half 200; 3/4 of 200 and 1/4 of 40.
    EXPECT_EQ(target, (std::array<Pixel, 6>{0, 75, 150, 160, 40, S}));
}

TEST(DisplayScale, PresentedRowsCoverTheWindowRowsThatShowAPageBand) {
    const struct {
        int first, last, pageHeight, windowHeight, windowFirst, windowLast;
    } cases[] = {
        {0, 479, 480, 480, 0, 479},     {10, 12, 480, 960, 20, 25}, {10, 12, 480, 1440, 30, 38},
        {0, 0, 480, 720, 0, 1},         {1, 1, 480, 720, 1, 2},     {2, 3, 480, 720, 3, 5},
        {479, 479, 480, 720, 718, 719}, {1, 1, 480, 600, 1, 2},     {4, 4, 480, 600, 5, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "-" << c.last << " at " << c.windowHeight);
        const RowBand rows = presentedRows(c.first, c.last, c.pageHeight, c.windowHeight);
        EXPECT_EQ(rows.first, c.windowFirst);
        EXPECT_EQ(rows.last, c.windowLast);
    }
}

// Never blurrier than a stretch: a sharp edge anywhere in a row stays sharp but for at
// most one window pixel that mixes its two sides.
TEST(DisplayScale, EveryEdgeIsAtMostOneWindowPixelWide) {
    Image page(PageWidth, 1, 0);
    std::vector<Pixel> shown(1600);
    for (const int width : {667, 800, 960, 1120, 1600}) {
        for (int edge = 1; edge < PageWidth; ++edge) {
            std::fill(page.row(0), page.row(0) + edge, 0x000000);
            std::fill(page.row(0) + edge, page.row(0) + PageWidth, 0xFFFFFF);
            copyPresentedRows(page, 0, 0, {width, 1},
                              reinterpret_cast<unsigned char*>(shown.data()), 0);
            const auto mixed = std::count_if(shown.begin(), shown.begin() + width, [](Pixel p) {
                return p != 0x000000 && p != 0xFFFFFF;
            });
            ASSERT_LE(mixed, 1) << "edge at " << edge << ", width " << width;
        }
    }
}

TEST(DisplayScale, AWholeFactorGivesBlocksAndAnAreaBelowThePageGetsNothing) {
    Image page(2, 1, 0);
    page.row(0)[0] = 0x111111;
    page.row(0)[1] = 0x222222;
    std::array<Pixel, 10> target{};
    target.fill(S);
    const auto pitch = static_cast<std::ptrdiff_t>(5 * sizeof(Pixel));
    copyPresentedRows(page, 0, 0, {4, 2}, reinterpret_cast<unsigned char*>(target.data()), pitch);
    EXPECT_EQ(target, (std::array<Pixel, 10>{0x111111, 0x111111, 0x222222, 0x222222, S,  //
                                             0x111111, 0x111111, 0x222222, 0x222222, S}));
    target.fill(S);
    copyPresentedRows(page, 0, 0, {1, 1}, reinterpret_cast<unsigned char*>(target.data()), pitch);
    EXPECT_EQ(target, (std::array<Pixel, 10>{S, S, S, S, S, S, S, S, S, S}));
}
