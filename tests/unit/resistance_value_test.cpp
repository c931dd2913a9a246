// The value from the bands, its scaling, and the number/text conversions, checked
// against exact decimal arithmetic so that no binary representation error can show.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "model/band_tables.h"
#include "model/resistance_value.h"
#include "ui/click_handling.h"
#include "ui/readout.h"

namespace {

class BandStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        setStartSelection();
        setStartState();
    }
};

// Item numbers of the colour menus.
enum Digit { Black = 1, Brown, Red, Orange, Yellow, Green, Blue, Violet, Grey, White };
enum Multiplier { X1 = 1, X10, X100, X1k, X10k, X100k, X1M, Gold, Silver };

struct ValueCase {
    const char* name;
    ResistorType type;
    std::array<int, 4> items;  // bands 1 to 4; band 4 only counts in MFR
    const char* digits;
    double resistance;
    double displayValue;
    const char* prefix;
    const char* shown;
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class WorkedValues : public BandStateTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(WorkedValues, BandsGiveValuePrefixAndText) {
    const ValueCase& c = GetParam();
    resistorType = c.type;
    for (int band = 1; band <= 4; ++band) {
        bandSelection[band] = c.items[static_cast<std::size_t>(band - 1)];
        applySelection(band);
    }
    composeValue();
    EXPECT_EQ(digitsText, c.digits);
    EXPECT_EQ(resistance, c.resistance);
    EXPECT_EQ(displayValue, c.displayValue);
    EXPECT_EQ(unitPrefix, c.prefix);
    EXPECT_EQ(realToText(displayValue), c.shown);
}

constexpr auto CR = ResistorType::CR;
constexpr auto MFR = ResistorType::MFR;

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkedValues,
    ::testing::Values(
        // Band 4 holds a multiplier in every CR row: it must not count.
        ValueCase{"CrAllBlack", CR, {Black, Black, X1, X1M}, "00", 0, 0, "", "0"},
        ValueCase{
            "CrYellowVioletRed", CR, {Yellow, Violet, X100, X1M}, "47", 4700, 4.7, "k", "4.7"},
        ValueCase{"CrYellowVioletGold", CR, {Yellow, Violet, Gold, X1}, "47", 4.7, 4.7, "", "4.7"},
        ValueCase{"CrBrownRedGold",
                  CR,
                  {Brown, Red, Gold, X1},
                  "12",
                  1.2000000000000002,
                  1.2000000000000002,
                  "",
                  "1.2"},
        ValueCase{
            "CrBlackBrownSilver", CR, {Black, Brown, Silver, X1}, "01", 0.01, 0.01, "", "0.01"},
        ValueCase{"CrWhiteWhiteRed", CR, {White, White, X100, X1}, "99", 9900, 9.9, "k", "9.9"},
        ValueCase{"CrBrownBlackBlue", CR, {Brown, Black, X1M, X1}, "10", 10000000, 10, "M", "10"},
        ValueCase{
            "MfrBrownBlackBlackBrown", MFR, {Brown, Black, Black, X10}, "100", 1000, 1, "k", "1"},
        ValueCase{
            "MfrWhitesOrange", MFR, {White, White, White, X1k}, "999", 999000, 999, "k", "999"},
        ValueCase{"MfrBrownBlackBlackYellow",
                  MFR,
                  {Brown, Black, Black, X10k},
                  "100",
                  1000000,
                  1,
                  "M",
                  "1"},
        ValueCase{
            "MfrWhitesBlue", MFR, {White, White, White, X1M}, "999", 999000000, 999, "M", "999"},
        ValueCase{
            "MfrWhitesSilver", MFR, {White, White, White, Silver}, "999", 9.99, 9.99, "", "9.99"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScaleValue, PrefixBoundaries) {
    struct Case {
        double resistance;
        double displayValue;
        const char* prefix;
    };
    // 999999.5 lies between the two ranges and is left unscaled.
    for (const Case& c :
         {Case{999, 999, ""}, Case{1000, 1, "k"}, Case{999999, 999.999, "k"},
          Case{999999.5, 999999.5, ""}, Case{1000000, 1, "M"}, Case{0.01, 0.01, ""}}) {
        SCOPED_TRACE(c.resistance);
        resistance = c.resistance;
        scaleValue();
        EXPECT_EQ(displayValue, c.displayValue);
        EXPECT_EQ(unitPrefix, c.prefix);
    }
}

TEST(RealToText, FifteenDigitsPositionalNoTrailingZeros) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : {
             Case{0, "0"},
             Case{-0.0, "0"},
             Case{1000000, "1000000"},
             Case{999000000, "999000000"},
             Case{1e15, "1000000000000000"},
             Case{123456789012345678.0, "123456789012346000"},
             Case{0.1, "0.1"},
             Case{0.01, "0.01"},
             Case{0.09, "0.09"},
             Case{0.00001, "0.00001"},
             Case{99.9, "99.9"},
             Case{999.999, "999.999"},
             Case{999999 / 1000.0, "999.999"},
             Case{12 * 0.1, "1.2"},
             Case{0.1 * 3, "0.3"},
             Case{0.1 + 0.2, "0.3"},
             Case{2.0 / 3.0, "0.666666666666667"},
             Case{0.9999999999999999, "1"},  // the rounding carries into a new digit
             Case{-2.5, "-2.5"},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(realToText(c.value), c.text);
    }
}

TEST(IntToText, DecimalWithSign) {
    EXPECT_EQ(intToText(0), "0");
    EXPECT_EQ(intToText(9), "9");
    EXPECT_EQ(intToText(-12), "-12");
    EXPECT_EQ(intToText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

TEST(TextToReal, LongestLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    for (const Case& c : {
             Case{"", 0},
             Case{"abc", 0},
             Case{"   12", 12},
             Case{"007", 7},
             Case{"-3.5", -3.5},
             Case{"+7", 7},
             Case{"12abc", 12},
             Case{"1.5.2", 1.5},
             Case{"5.", 5},
             Case{" - 5", 0},  // the sign must touch the digits
             Case{"0.01", 0.01},
             Case{"0.1", 0.1},
             Case{"999", 999},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textToReal(c.text), c.value);
    }
}

TEST(TextToReal, GivesBackEveryMultiplierExactly) {
    for (std::size_t item = 1; item < multiplierValue.size(); ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(textToReal(realToText(multiplierValue[item])), multiplierValue[item]);
    }
}

// ---- Every band combination, bands to readout text -------------------------------------

// The readout number for digits x 10^exponent, by integer arithmetic only: the value in
// hundredths of an ohm is whole for every combination.
std::string exactReadout(std::int64_t digits, int exponent, const std::string& tolerance) {
    std::int64_t hundredths = digits;
    for (int i = 0; i < exponent + 2; ++i) {
        hundredths *= 10;
    }
    std::string prefix;
    int fractionDigits = 2;
    if (hundredths >= 1000 * 100 && hundredths <= 999999 * 100) {
        prefix = "k";
        fractionDigits = 5;
    } else if (hundredths >= 1000000 * 100) {
        prefix = "M";
        fractionDigits = 8;
    }
    std::int64_t unit = 1;
    for (int i = 0; i < fractionDigits; ++i) {
        unit *= 10;
    }
    std::string fraction = std::to_string(hundredths % unit);
    fraction.insert(0, static_cast<std::size_t>(fractionDigits) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    std::string number = std::to_string(hundredths / unit);
    if (!fraction.empty()) {
        number += "." + fraction;
    }
    return number + " " + prefix + "( @ " + tolerance + "%";
}

// Powers of ten of the multiplier items: black x1 to blue x1000000, gold, silver.
constexpr std::array<int, 10> multiplierExponent = {0, 0, 1, 2, 3, 4, 5, 6, -1, -2};
constexpr std::array<const char*, 5> tolerancePercent = {"", "1", "2", "5", "10"};

std::string readoutFor(ResistorType type, const std::array<int, 6>& items) {
    resistorType = type;
    for (int band = 1; band <= BandCount; ++band) {
        bandSelection[band] = items[static_cast<std::size_t>(band)];
    }
    // Band 4 has no role in CR and keeps whatever it held.
    for (int band : {1, 2, 3, 5}) {
        applySelection(band);
    }
    if (type == ResistorType::MFR) {
        applySelection(4);
    }
    composeValue();
    composeReadout();
    return readoutText;
}

TEST_F(BandStateTest, EveryCrCombinationReadsExactly) {
    bandText[4] = "1000000";  // left from MFR: must not count in CR
    for (int a = 1; a <= DigitItems; ++a) {
        for (int b = 1; b <= DigitItems; ++b) {
            for (int m = 1; m <= MultiplierItems; ++m) {
                for (int t = 1; t <= ToleranceItems; ++t) {
                    const std::string expected = exactReadout(
                        (a - 1) * 10 + (b - 1), multiplierExponent[m], tolerancePercent[t]);
                    ASSERT_EQ(readoutFor(ResistorType::CR, {0, a, b, m, Silver, t}), expected)
                        << "CR items " << a << " " << b << " " << m << " " << t;
                }
            }
        }
    }
}

TEST_F(BandStateTest, EveryMfrCombinationReadsExactly) {
    for (int a = 1; a <= DigitItems; ++a) {
        for (int b = 1; b <= DigitItems; ++b) {
            for (int c = 1; c <= DigitItems; ++c) {
                for (int m = 1; m <= MultiplierItems; ++m) {
                    for (int t = 1; t <= ToleranceItems; ++t) {
                        const std::string expected =
                            exactReadout((a - 1) * 100 + (b - 1) * 10 + (c - 1),
                                         multiplierExponent[m], tolerancePercent[t]);
                        ASSERT_EQ(readoutFor(ResistorType::MFR, {0, a, b, c, m, t}), expected)
                            << "MFR items " << a << " " << b << " " << c << " " << m << " " << t;
                    }
                }
            }
        }
    }
}

TEST_F(BandStateTest, StartStateReadsZeroOhmAtFivePercent) {
    EXPECT_EQ(resistorType, ResistorType::CR);
    EXPECT_EQ(bandColour,
              (std::array<Pixel, 6>{0, 0x000000, 0x000000, 0x000000, 0x000000, 0xC6AD47}));
    EXPECT_EQ(bandText, (std::array<std::string, 6>{"", "0", "0", "1", "1", "5"}));
    EXPECT_EQ(bandSelection, (std::array<std::int32_t, 6>{0, 1, 1, 1, 1, 3}));
    composeValue();
    composeReadout();
    EXPECT_EQ(readoutText, "0 ( @ 5%");
}

}  // namespace
