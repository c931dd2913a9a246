// The standard E-series of preferred values, E6 to E192, as the IEC 60063 tables give
// them: which series hold a value, and the member of a series nearest to it.
#pragma once

#include <array>

#include "model/decimal_value.h"

enum class ESeries { E6, E12, E24, E48, E96, E192 };

inline constexpr std::array<ESeries, 6> allSeries = {ESeries::E6,  ESeries::E12, ESeries::E24,
                                                     ESeries::E48, ESeries::E96, ESeries::E192};

[[nodiscard]] const char* seriesName(ESeries series);

// Whether the series holds the value in any decade.
[[nodiscard]] bool seriesHolds(ESeries series, const DecimalValue& value);

struct NearestMember {
    DecimalValue member;
    double errorPercent;  // (member - value) / value, in per cent
};

// The member nearest to the value, by difference, the next decade's first member
// included; halfway between two goes to the upper.
[[nodiscard]] NearestMember nearestMember(ESeries series, const DecimalValue& value);
