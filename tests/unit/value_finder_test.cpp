// Finding the bands for a typed value: every band combination read back from the text
// the readout writes for it, the typed forms accepted and refused, and the nearest values
// a type can show.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/band_tables.h"
#include "model/resistance_value.h"
#include "model/typed_value.h"
#include "model/value_finder.h"
#include "ui/click_handling.h"
#include "ui/readout.h"
#include "ui/value_words.h"

namespace {

constexpr auto CR = ResistorType::CR;
constexpr auto MFR = ResistorType::MFR;

// The value part of the readout with its own signs: "4.7 k( @ 5%" gives "4.7 kΩ".
std::string readoutValueText() {
    std::string text = readoutText.substr(0, readoutText.find(" @"));
    const std::size_t ohm = text.find('(');
    return text.replace(ohm, 1, "Ω");
}

DecimalValue typed(const char* text) {
    const TypedValue read = readTypedValue(text);
    EXPECT_EQ(read.refusal, Refusal::None) << text;
    return read.value;
}

// The item numbers of the value bands, bands 1 to 4 (band 4 only in MFR).
std::array<int, 4> valueItems(const BandItems& bands) {
    return {bands.items[1], bands.items[2], bands.items[3], bands.items[4]};
}

// ---- Round trip ------------------------------------------------------------------------

// Every combination with a first digit that is not zero, under both types: the readout's
// own text for it reads back as exactly those bands.
TEST(ValueFinder, EveryCombinationReadsBackFromItsReadoutText) {
    setStartSelection();
    setStartState();
    for (const ResistorType type : {CR, MFR}) {
        resistorType = type;
        const int digitBands = digitBandCount(type);
        std::array<int, 4> items = {2, 1, 1, 1};
        int combinations = 0;
        // An odometer over the value bands: digit bands 1 to 10 (band 1 from 2), then
        // the multiplier 1 to 9.
        for (bool more = true; more; ++combinations) {
            for (int band = 1; band <= 4; ++band) {
                bandSelection[band] = band <= digitBands + 1 ? items[band - 1] : 1;
                applySelection(band);
            }
            composeValue();
            composeReadout();
            const std::string text = readoutValueText();

            const TypedValue read = readTypedValue(text);
            ASSERT_EQ(read.refusal, Refusal::None) << text;
            const BandValuesAround answer = findBandValues(read.value, type);
            ASSERT_TRUE(answer.exact) << text;
            const BandItems bands = bandItems(type, *answer.exact, 0);
            for (int band = 1; band <= digitBands + 1; ++band) {
                ASSERT_EQ(bands.items[band], items[band - 1]) << text << " band " << band;
            }
            ASSERT_EQ(ohmsWords(bandOhms(*answer.exact)), text);

            more = false;
            for (int band = digitBands + 1; band >= 1 && !more; --band) {
                const int last = band == digitBands + 1 ? MultiplierItems : DigitItems;
                const int first = band == 1 ? 2 : 1;
                items[band - 1] = items[band - 1] == last ? first : items[band - 1] + 1;
                more = items[band - 1] != first;
            }
        }
        EXPECT_EQ(combinations, type == CR ? 9 * 10 * 9 : 9 * 10 * 10 * 9);
    }
}

// ---- Typed forms -----------------------------------------------------------------------

struct TypedCase {
    const char* name;
    std::string text;
    Refusal refusal;
    // Where read: the exact bands in CR and in MFR, all 0 where the type cannot show it.
    std::array<int, 4> cr = {};
    std::array<int, 4> mfr = {};
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

class TypedForms : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedForms, ReadAsTheBandsOrRefusedWithTheReason) {
    const TypedCase& c = GetParam();
    const TypedValue read = readTypedValue(c.text);
    EXPECT_EQ(read.refusal, c.refusal);
    if (read.refusal != Refusal::None) {
        return;
    }
    for (const auto& [type, expected] : {std::pair{CR, c.cr}, std::pair{MFR, c.mfr}}) {
        const BandValuesAround answer = findBandValues(read.value, type);
        const std::array<int, 4> found =
            answer.exact ? valueItems(bandItems(type, *answer.exact, 0)) : std::array<int, 4>{};
        EXPECT_EQ(found, expected) << (type == CR ? "CR" : "MFR");
    }
}

// Item numbers: digit d is item d + 1; multipliers x1 to x1 000 000 are 1 to 7, x0.1 8,
// x0.01 9. The answers write the ohm as the Greek capital omega, as Unicode prefers; both
// it and the ohm sign are read.
const std::string ohmSign = "\xE2\x84\xA6";
const std::string omega = "\xCE\xA9";
const std::array<int, 4> fourK7Cr = {5, 8, 3, 0};
const std::array<int, 4> fourK7Mfr = {5, 8, 1, 2};
const std::array<int, 4> none = {};

INSTANTIATE_TEST_SUITE_P(
    Accepted, TypedForms,
    ::testing::Values(
        TypedCase{"LetterAsPoint", "4k7", Refusal::None, fourK7Cr, fourK7Mfr},
        TypedCase{"UpperCaseK", "4K7", Refusal::None, fourK7Cr, fourK7Mfr},
        TypedCase{"PointThenPrefix", "4.7k", Refusal::None, fourK7Cr, fourK7Mfr},
        TypedCase{"CommaWithOhmSign", "4,7 k" + ohmSign, Refusal::None, fourK7Cr, fourK7Mfr},
        TypedCase{"CommaWithOmega", "4,7 k" + omega, Refusal::None, fourK7Cr, fourK7Mfr},
        TypedCase{"PlainOhms", "4700", Refusal::None, fourK7Cr, fourK7Mfr},
        TypedCase{"Exponent", "4.7e3", Refusal::None, fourK7Cr, fourK7Mfr},
        TypedCase{"SignedExponent", "47000E-1", Refusal::None, fourK7Cr, fourK7Mfr},
        TypedCase{"WordsAndSpaces", "  4.7 K Ohms ", Refusal::None, fourK7Cr, fourK7Mfr},
        TypedCase{"NoBreakSpaces", "4.7\xC2\xA0k\xE2\x80\xAF" + ohmSign, Refusal::None, fourK7Cr,
                  fourK7Mfr},
        TypedCase{"LeadingZerosPastEighteenDigits", "000000000000000000000004k7", Refusal::None,
                  fourK7Cr, fourK7Mfr},
        TypedCase{"TrailingR", "470R", Refusal::None, {5, 8, 2, 0}, {5, 8, 1, 1}},
        TypedCase{"LeadingR", "R47", Refusal::None, {5, 8, 9, 0}, none},
        TypedCase{"ZeroThenR", "0R22", Refusal::None, {3, 3, 9, 0}, none},
        TypedCase{"LowerCaseR", "4r7", Refusal::None, {5, 8, 8, 0}, {5, 8, 1, 9}},
        TypedCase{"OhmSignAsPoint", "4" + omega + "7", Refusal::None, {5, 8, 8, 0}, {5, 8, 1, 9}},
        TypedCase{"MegaAsPoint", "2M2", Refusal::None, {3, 3, 6, 0}, {3, 3, 1, 5}},
        TypedCase{"Mega", "1 M" + ohmSign, Refusal::None, {2, 1, 6, 0}, {2, 1, 1, 5}},
        TypedCase{"Giga", "0.5G", Refusal::None, none, {6, 1, 1, 7}},
        TypedCase{"OhmWord", "10 ohm", Refusal::None, {2, 1, 1, 0}, {2, 1, 1, 8}},
        TypedCase{"ZeroBeforeCommaIsNoThousands", "0,470", Refusal::None, {5, 8, 9, 0}, none},
        TypedCase{"CommaBeforeFourDigits", "4,7000 k", Refusal::None, fourK7Cr, fourK7Mfr},
        TypedCase{"Smallest", "0.1", Refusal::None, {2, 1, 9, 0}, none},
        TypedCase{"SpacesAroundPastTheLongestValue", "4k7" + std::string(62, ' '), Refusal::None,
                  fourK7Cr, fourK7Mfr},
        TypedCase{"Largest", "999M", Refusal::None, none, {10, 10, 10, 7}},
        TypedCase{"DigitPastTheEighteenthIsNotDropped", "4.70000000000000000001k", Refusal::None,
                  none, none}));

INSTANTIATE_TEST_SUITE_P(
    Refused, TypedForms,
    ::testing::Values(
        TypedCase{"Empty", "", Refusal::Empty}, TypedCase{"OnlySpaces", "   ", Refusal::Empty},
        TypedCase{"TooLong", std::string(65, '1'), Refusal::TooLong},
        TypedCase{"TooLongWithTheSpacesAroundIt", "4k7" + std::string(254, ' '), Refusal::TooLong},
        TypedCase{"Letters", "abc", Refusal::NotAValue},
        TypedCase{"UnitAlone", ohmSign, Refusal::NotAValue},
        TypedCase{"SpaceInsideTheNumber", "47 00", Refusal::NotAValue},
        TypedCase{"BrokenUtf8", "47\xCE", Refusal::NotAValue},
        TypedCase{"Negative", " -4k7", Refusal::Negative},
        TypedCase{"MinusSign",
                  "\xE2\x88\x92"
                  "4k7",
                  Refusal::Negative},
        TypedCase{"Zero", "0", Refusal::Zero}, TypedCase{"ZeroWithUnit", "0.00k", Refusal::Zero},
        TypedCase{"MilliOrMegaAsPoint", "4m7", Refusal::MilliOrMega},
        TypedCase{"MilliOrMegaPrefix", "1 m" + ohmSign, Refusal::MilliOrMega},
        TypedCase{"MilliOrMegaWord", "4.7 mohm", Refusal::MilliOrMega},
        TypedCase{"TwoPoints", "4.7.1", Refusal::TwoDecimalMarks},
        TypedCase{"ThousandsSeparators", "1,000,000", Refusal::CommaOrThousands},
        TypedCase{"LetterThenPoint", "4k7.1", Refusal::TwoDecimalMarks},
        TypedCase{"PointThenLetter", "4.7k7", Refusal::TwoDecimalMarks},
        TypedCase{"TextAfterTheUnit", "4.7k" + ohmSign + "x", Refusal::TextAfterUnit},
        TypedCase{"SecondPrefix", "4k7 k", Refusal::TextAfterUnit},
        TypedCase{"OhmSignTwice", "470R " + ohmSign, Refusal::TextAfterUnit},
        TypedCase{"DigitAfterPrefix", "4.7 k 7", Refusal::TextAfterUnit},
        TypedCase{"CommaThousandsOrDecimals", "4,700 k" + ohmSign, Refusal::CommaOrThousands},
        TypedCase{"BelowTheRange", "0.0999", Refusal::TooSmall},
        TypedCase{"BelowTheRangeByExponent", "1e-99999999999", Refusal::TooSmall},
        TypedCase{"AboveTheRange", "999.1M", Refusal::TooLarge},
        TypedCase{"AboveTheRangeByExponent", "1e99999999999", Refusal::TooLarge}));

// ---- Nearest values --------------------------------------------------------------------

struct NearCase {
    const char* name;
    const char* text;
    ResistorType type;
    std::optional<std::pair<int, int>> below;  // digits, multiplier power
    std::optional<std::pair<int, int>> above;
    bool upperNearer;
};

void PrintTo(const NearCase& c, std::ostream* os) {
    *os << c.name;
}

class NearestBandValues : public ::testing::TestWithParam<NearCase> {};

TEST_P(NearestBandValues, BracketTheValue) {
    const NearCase& c = GetParam();
    const DecimalValue value = typed(c.text);
    const BandValuesAround answer = findBandValues(value, c.type);
    EXPECT_FALSE(answer.exact);
    const auto pairOf = [](const std::optional<BandValue>& bandValue) {
        return bandValue ? std::optional(std::pair{bandValue->digits, bandValue->multiplierPower})
                         : std::nullopt;
    };
    EXPECT_EQ(pairOf(answer.below), c.below);
    EXPECT_EQ(pairOf(answer.above), c.above);
    if (answer.below && answer.above) {
        EXPECT_EQ(upperIsNearer(value, decimalValue(*answer.below), decimalValue(*answer.above)),
                  c.upperNearer);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestBandValues,
    ::testing::Values(
        NearCase{"HalfwayGoesUp", "4.75k", CR, {{47, 2}}, {{48, 2}}, true},
        NearCase{"BelowHalfway", "4.749999k", CR, {{47, 2}}, {{48, 2}}, false},
        NearCase{"JustShortOfHalfwayInTheTwentiethDigit",
                 "4.7499999999999999999k",
                 CR,
                 {{47, 2}},
                 {{48, 2}},
                 false},
        NearCase{"AboveCrossesADecade", "99.5", CR, {{99, 0}}, {{10, 1}}, true},
        NearCase{"JustAboveABandValue", "4.7000001k", MFR, {{470, 1}}, {{471, 1}}, false},
        NearCase{"NearTheBottom", "0.105", CR, {{10, -2}}, {{11, -2}}, true},
        NearCase{"BelowMfrsSmallest", "0.5", MFR, std::nullopt, {{100, -2}}, false},
        NearCase{"AboveCrsLargest", "500M", CR, {{99, 6}}, std::nullopt, false},
        NearCase{"NextUpNeedsAMultiplierCrLacks", "99.5M", CR, {{99, 6}}, std::nullopt, false}));

}  // namespace
