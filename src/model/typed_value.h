// A value typed as people write it on parts and schematics, read exactly, or the reason
// it cannot be.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/decimal_value.h"

// The value itself, spaces around it left out; nothing longer is read.
inline constexpr std::size_t longestTypedValue = 64;
// The text as it comes from the page, spaces around the value included: a longer one is
// refused however it ends, so a reader that stops one byte past this never takes a cut
// text for a value.
inline constexpr std::size_t longestTypedText = 256;

// Why the finder refuses what it was given.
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
    NoSuchTolerance,
};

struct TypedValue {
    DecimalValue value;
    // Every significant digit as typed, trailing zeros left out, the first in the place
    // leadingPlace(value) gives: the value written in full, beyond the 18 digits kept.
    std::string digits;
    Refusal refusal = Refusal::None;
};

// 4k7, 4.7k, 4,7 kΩ, 4700, 4.7e3, 470R, R47, 0R22, 2M2, 1 MΩ, 10 ohm: k or K kilo, M mega,
// G giga; R or Ω between digits as the decimal point; the ohm sign or word optional.
// Anything that would need a guess is refused, and so is a value outside 0.1 Ω to 999 MΩ,
// the range the two types show between them.
[[nodiscard]] TypedValue readTypedValue(std::string_view text);
