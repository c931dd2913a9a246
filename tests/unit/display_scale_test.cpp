// The scale rules: each desktop signal read alone, their precedence, the fit to the
// work area, pointer positions mapped back, and rows widened for presentation.
#include "display/display_scale.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
        {"TIRVANE_SCALE alone", {"2", {}, {}, {}}, 2},
        {"GDK_SCALE alone", {{}, "3", {}, {}}, 3},
        {"XSETTINGS alone", {{}, {}, 2, {}}, 2},
        {"Xft.dpi alone", {{}, {}, {}, resources}, 3},
        {"TIRVANE_SCALE=1 turns scaling off", {"1", "3", 2, resources}, 1},
        {"an invalid TIRVANE_SCALE passes on", {"0", "3", 2, resources}, 3},
        {"GDK_SCALE=abc reads as 1 and decides", {{}, "abc", 2, resources}, 1},
        {"an empty GDK_SCALE passes on", {{}, "", 2, resources}, 2},
        {"XSETTINGS before Xft.dpi", {{}, {}, 2, resources}, 2},
        {"an invalid XSETTINGS factor passes on", {{}, {}, 0, resources}, 3},
        {"Xft.dpi 144 decides for 1", {{}, {}, {}, "Xft.dpi:\t144\n"}, 1},
        {"resources without Xft.dpi", {{}, {}, {}, "Xft.hinting:\t1\n"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chooseScale(c.signals), c.scale);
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

TEST(DisplayScale, PointerPositionsMapBackByFlooring) {
    const struct {
        int physical, scale, page;
    } cases[] = {
        {0, 2, 0},      {1, 2, 0},   {1278, 2, 639}, {1279, 2, 639}, {1280, 2, 640},
        {959, 2, 479},  {-1, 2, -1}, {-2, 2, -1},    {-3, 2, -2},    {5, 3, 1},
        {1919, 3, 639}, {-1, 3, -1}, {639, 1, 639},  {-1, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.physical << " at " << c.scale);
        EXPECT_EQ(toPagePosition(c.physical, c.scale), c.page);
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
