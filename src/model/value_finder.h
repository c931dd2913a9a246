// The other way round from the readout: for a typed value, the bands of each type that
// show it, or the nearest values each type can show below and above it, and where the
// value stands among the E-series. The finding is values and reasons; the words are
// made elsewhere.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "model/band_tables.h"
#include "model/decimal_value.h"
#include "model/e_series.h"
#include "model/typed_value.h"

// A value a type's bands show: as many significant digits as the type has digit bands,
// the first not zero, times 10^multiplierPower, one of the multipliers x0.01 to
// x1 000 000.
struct BandValue {
    int digits;
    int multiplierPower;
};

inline constexpr int lowestMultiplierPower = -2;
inline constexpr int highestMultiplierPower = 6;

// The value itself when the type's bands show it, or the nearest values they show on
// either side; at the ends of the type's range one side has none.
struct BandValuesAround {
    std::optional<BandValue> exact;
    std::optional<BandValue> below;
    std::optional<BandValue> above;
};

[[nodiscard]] BandValuesAround findBandValues(const DecimalValue& value, ResistorType type);

[[nodiscard]] DecimalValue decimalValue(BandValue bandValue);

// The bands of a type as menu item numbers, by band 1 to 5; 0 leaves a band as it is.
struct BandItems {
    ResistorType type = ResistorType::CR;
    std::array<std::int32_t, BandCount + 1> items{};
};

// toleranceItem 0 leaves band 5 as it is; a band that takes no part is left alone too.
[[nodiscard]] BandItems bandItems(ResistorType type, BandValue bandValue, int toleranceItem);

// The resistance the tool computes from the bands, as composeValue does.
[[nodiscard]] double bandOhms(BandValue bandValue);

// ---- The whole finding -----------------------------------------------------------------

// Where a value the finder offers lies against the typed value.
enum class Side { Exact, Below, Above };

struct BandOption {
    Side side;
    bool nearest;  // the one the show button puts on the tool
    BandValue value;
    BandItems items;
};

// The exact option alone, or the one below and the one above, either missing at an end
// of the type's range.
struct TypeFinding {
    ResistorType type = ResistorType::CR;
    std::vector<BandOption> options;
};

struct NearestInSeries {
    ESeries series;
    DecimalValue member;
    Side side;
    double errorPercent;  // |member - value| / value, in per cent
};

inline constexpr std::array<ESeries, 2> seriesWithNearest = {ESeries::E24, ESeries::E96};

struct Finding {
    Refusal refusal = Refusal::None;
    TypedValue typed;
    std::array<TypeFinding, 2> types;  // CR, MFR
    std::vector<ESeries> holdingSeries;
    std::array<NearestInSeries, seriesWithNearest.size()> nearestInSeries{};
};

// toleranceItem 0 keeps the tolerance band; 1 to ToleranceItems set it.
[[nodiscard]] Finding findValue(std::string_view typed, int toleranceItem);

// The bands to show for a type, from its nearest option; nothing when the finding has
// none.
[[nodiscard]] std::optional<BandItems> bandsToShow(const Finding& finding, ResistorType type);
