// The tables are written out rather than computed: the rounding formula gives 2.6 for
// E24's 2.7 and misses seven more of its members, and 9.19 for E192's 9.20. Each member
// is a whole number of the series' last place in the decade from 1 to 10: E6 to E24 have
// two significant digits, E48 to E192 three.
#include "model/e_series.h"

#include <algorithm>
#include <span>

namespace {

// clang-format off
constexpr std::array<int, 6> e6 = {
    10, 15, 22, 33, 47, 68,
};

constexpr std::array<int, 12> e12 = {
    10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82,
};

// 27 to 47 and 82 lie off the formula's 26, 29, 32, 35, 38, 42, 46 and 83.
constexpr std::array<int, 24> e24 = {
    10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
    33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91,
};

constexpr std::array<int, 48> e48 = {
    100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169,
    178, 187, 196, 205, 215, 226, 237, 249, 261, 274, 287, 301,
    316, 332, 348, 365, 383, 402, 422, 442, 464, 487, 511, 536,
    562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953,
};

constexpr std::array<int, 96> e96 = {
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130,
    133, 137, 140, 143, 147, 150, 154, 158, 162, 165, 169, 174,
    178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232,
    237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
    316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412,
    422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549,
    562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732,
    750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976,
};

// 920 where the formula gives 919.
constexpr std::array<int, 192> e192 = {
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114,
    115, 117, 118, 120, 121, 123, 124, 126, 127, 129, 130, 132,
    133, 135, 137, 138, 140, 142, 143, 145, 147, 149, 150, 152,
    154, 156, 158, 160, 162, 164, 165, 167, 169, 172, 174, 176,
    178, 180, 182, 184, 187, 189, 191, 193, 196, 198, 200, 203,
    205, 208, 210, 213, 215, 218, 221, 223, 226, 229, 232, 234,
    237, 240, 243, 246, 249, 252, 255, 258, 261, 264, 267, 271,
    274, 277, 280, 284, 287, 291, 294, 298, 301, 305, 309, 312,
    316, 320, 324, 328, 332, 336, 340, 344, 348, 352, 357, 361,
    365, 370, 374, 379, 383, 388, 392, 397, 402, 407, 412, 417,
    422, 427, 432, 437, 442, 448, 453, 459, 464, 470, 475, 481,
    487, 493, 499, 505, 511, 517, 523, 530, 536, 542, 549, 556,
    562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642,
    649, 657, 665, 673, 681, 690, 698, 706, 715, 723, 732, 741,
    750, 759, 768, 777, 787, 796, 806, 816, 825, 835, 845, 856,
    866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988,
};
// clang-format on

struct SeriesTable {
    const char* name;
    int digits;  // significant digits of each member
    std::span<const int> members;
};

SeriesTable tableOf(ESeries series) {
    switch (series) {
        case ESeries::E6:
            return {"E6", 2, e6};
        case ESeries::E12:
            return {"E12", 2, e12};
        case ESeries::E24:
            return {"E24", 2, e24};
        case ESeries::E48:
            return {"E48", 3, e48};
        case ESeries::E96:
            return {"E96", 3, e96};
        case ESeries::E192:
            return {"E192", 3, e192};
    }
    return {"", 2, e6};
}

// The power of ten that counts the value's decade in the members' last place.
int memberUnit(const SeriesTable& table, const DecimalValue& value) {
    return leadingPlace(value) - (table.digits - 1);
}

DecimalValue member(int digits, int unit) {
    return {static_cast<std::uint64_t>(digits), unit, false};
}

}  // namespace

const char* seriesName(ESeries series) {
    return tableOf(series).name;
}

bool seriesHolds(ESeries series, const DecimalValue& value) {
    const SeriesTable table = tableOf(series);
    const WholeUnits units = inUnits(value, memberUnit(table, value));
    if (units.partLeft) {
        return false;
    }
    return std::find(table.members.begin(), table.members.end(), static_cast<int>(units.whole)) !=
           table.members.end();
}

NearestMember nearestMember(ESeries series, const DecimalValue& value) {
    const SeriesTable table = tableOf(series);
    const int unit = memberUnit(table, value);
    const WholeUnits units = inUnits(value, unit);
    // Every decade starts with its first member, so one lies at or below the value; the
    // one above may be the next decade's first.
    const auto above =
        std::upper_bound(table.members.begin(), table.members.end(), static_cast<int>(units.whole));
    const DecimalValue lower = member(*(above - 1), unit);
    NearestMember nearest{lower, 0};
    if (compareValues(value, lower) != 0) {
        const DecimalValue upper = above != table.members.end()
                                       ? member(*above, unit)
                                       : member(table.members.front(), unit + 1);
        nearest.member = upperIsNearer(value, lower, upper) ? upper : lower;
        const double typed = toDouble(value);
        nearest.errorPercent = (toDouble(nearest.member) - typed) / typed * 100;
    }
    return nearest;
}
