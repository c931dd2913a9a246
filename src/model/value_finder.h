// The other way round from the readout: a value typed as people write it on parts and
// schematics, read exactly, and the bands of each type that show it, or the nearest
// values each type can show below and above it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/band_tables.h"

// A resistance in ohms held exactly: significand x 10^exponent. A value typed with more
// significant digits than the significand's 18 keeps the first 18 and notes whether a
// non-zero digit followed; that settles every comparison with the values the bands and
// the E-series hold, which have at most three significant digits.
struct DecimalValue {
    std::uint64_t significand = 0;
    int exponent = 0;
    bool moreDigits = false;  // the value lies a little above significand x 10^exponent
};

// The decimal place of the first significant digit: 0 for 4.7, 3 for 4700, -1 for 0.47.
[[nodiscard]] int leadingPlace(const DecimalValue& value);

// The value counted in units of 10^unit: how many whole units, and whether a part of one
// is left over. The caller keeps the whole number below 10^19.
struct WholeUnits {
    std::uint64_t whole;
    bool remainder;
};
[[nodiscard]] WholeUnits inUnits(const DecimalValue& value, int unit);

// -1, 0 or 1 as the value lies below, on or above `other`, which has no moreDigits.
[[nodiscard]] int compareValues(const DecimalValue& value, const DecimalValue& other);

// Whether the value lies nearer to `upper` than to `lower`, which bracket it; halfway
// counts as nearer to `upper`, as ordinary rounding goes.
[[nodiscard]] bool upperIsNearer(const DecimalValue& value, const DecimalValue& lower,
                                 const DecimalValue& upper);

// The nearest double, for the texts; never for a decision.
[[nodiscard]] double toDouble(const DecimalValue& value);

// ---- Reading what is typed -------------------------------------------------------------

// The text comes from a web page and may be of any length; nothing longer is read.
inline constexpr std::size_t longestTypedValue = 64;

// Why a typed value was refused. Each has one sentence for the user.
enum class Refusal {
    None,
    Empty,
    TooLong,
    NotAValue,
    Negative,
    Zero,
    MilliOrMega,
    TwoDecimalMarks,
    TextAfterUnit,
    CommaOrThousands,
    TooSmall,
    TooLarge,
};

[[nodiscard]] const char* refusalMessage(Refusal refusal);

struct TypedValue {
    DecimalValue value;
    Refusal refusal = Refusal::None;
};

// 4k7, 4.7k, 4,7 kΩ, 4700, 4.7e3, 470R, R47, 0R22, 2M2, 1 MΩ, 10 ohm: k or K kilo, M mega,
// G giga; R or Ω between digits as the decimal point; the ohm sign or word optional.
// Anything that would need a guess is refused, and so is a value outside 0.1 Ω to 999 MΩ,
// the range the two types show between them.
[[nodiscard]] TypedValue readTypedValue(std::string_view text);

// ---- What each type can show -----------------------------------------------------------

// A value a type shows: as many significant digits as the type has digit bands, the first
// not zero, times 10^multiplierPower, one of the multipliers x0.01 to x1 000 000.
struct ShownValue {
    int digits;
    int multiplierPower;
};

inline constexpr int lowestMultiplierPower = -2;
inline constexpr int highestMultiplierPower = 6;

[[nodiscard]] constexpr int digitBandCount(ResistorType type) {
    return type == ResistorType::CR ? 2 : 3;
}

// The value itself when the type shows it, or the nearest values it shows on either side;
// at the ends of the type's range one side has none.
struct TypeAnswer {
    std::optional<ShownValue> exact;
    std::optional<ShownValue> below;
    std::optional<ShownValue> above;
};

[[nodiscard]] TypeAnswer findBands(const DecimalValue& value, ResistorType type);

[[nodiscard]] DecimalValue decimalValue(ShownValue shown);

// The bands of a type as menu item numbers, by band 1 to 5; 0 leaves a band as it is.
struct BandItems {
    ResistorType type = ResistorType::CR;
    std::array<std::int32_t, BandCount + 1> items{};
};

// toleranceItem 0 leaves band 5 as it is. In CR band 4 has no role and is left alone.
[[nodiscard]] BandItems bandItems(ResistorType type, ShownValue shown, int toleranceItem);

// The resistance the program computes from its bands, as composeValue does.
[[nodiscard]] double shownResistance(ShownValue shown);

// A resistance in ohms as the readout writes it, with the ohm as the Greek capital omega,
// U+03A9, which Unicode prefers to the ohm sign: "4.7 kΩ", "0.22 Ω".
[[nodiscard]] std::string ohmsText(double ohms);
