// A type's bands show a value exactly when the value, counted in units of the power that
// puts its first digit on the first band, is a whole number with no part left over; the
// nearest values on either side are that whole number and the next one up.
#include "model/value_finder.h"

#include <cassert>
#include <cmath>
#include <cstddef>

namespace {

int multiplierItem(int power) {
    const double multiplier = powerOfTenAsDouble(power);
    for (int item = 1; item <= MultiplierItems; ++item) {
        if (multiplierValue[static_cast<std::size_t>(item)] == multiplier) {
            return item;
        }
    }
    assert(false && "a multiplier power outside the band tables");
    return 1;
}

TypeFinding findForType(const DecimalValue& value, ResistorType type, int toleranceItem) {
    const BandValuesAround around = findBandValues(value, type);
    TypeFinding finding{type, {}};
    const auto add = [&](Side side, bool nearest, BandValue bandValue) {
        finding.options.push_back(
            {side, nearest, bandValue, bandItems(type, bandValue, toleranceItem)});
    };
    if (around.exact) {
        add(Side::Exact, true, *around.exact);
        return finding;
    }
    const bool upper =
        around.below && around.above &&
        upperIsNearer(value, decimalValue(*around.below), decimalValue(*around.above));
    if (around.below) {
        add(Side::Below, !around.above || !upper, *around.below);
    }
    if (around.above) {
        add(Side::Above, !around.below || upper, *around.above);
    }
    return finding;
}

NearestInSeries nearestIn(ESeries series, const DecimalValue& value) {
    const NearestMember nearest = nearestMember(series, value);
    // The side comes from the exact values: an error too small for a double has one.
    const int valueSide = compareValues(value, nearest.member);
    return {series, nearest.member,
            valueSide == 0  ? Side::Exact
            : valueSide > 0 ? Side::Below
                            : Side::Above,
            std::abs(nearest.errorPercent)};
}

}  // namespace

BandValuesAround findBandValues(const DecimalValue& value, ResistorType type) {
    const int digitBands = digitBandCount(type);
    const auto mostDigits = static_cast<int>(powerOfTen(digitBands));
    const int leastDigits = mostDigits / 10;
    // The power that puts the value's first significant digit on the first band.
    const int power = leadingPlace(value) - (digitBands - 1);
    BandValuesAround around;
    if (power < lowestMultiplierPower) {
        around.above = BandValue{leastDigits, lowestMultiplierPower};
        return around;
    }
    if (power > highestMultiplierPower) {
        around.below = BandValue{mostDigits - 1, highestMultiplierPower};
        return around;
    }
    const WholeUnits units = inUnits(value, power);
    const BandValue below{static_cast<int>(units.whole), power};
    if (!units.partLeft) {
        around.exact = below;
        return around;
    }
    around.below = below;
    BandValue above{below.digits + 1, power};
    if (above.digits == mostDigits) {
        above = {leastDigits, power + 1};  // 99 and one more is 10 x ten
    }
    if (above.multiplierPower <= highestMultiplierPower) {
        around.above = above;
    }
    return around;
}

DecimalValue decimalValue(BandValue bandValue) {
    return {static_cast<std::uint64_t>(bandValue.digits), bandValue.multiplierPower, false};
}

BandItems bandItems(ResistorType type, BandValue bandValue, int toleranceItem) {
    BandItems bands;
    bands.type = type;
    const int digitBands = digitBandCount(type);
    for (int band = 1; band <= digitBands; ++band) {
        const std::uint64_t place = powerOfTen(digitBands - band);
        const auto digit =
            static_cast<std::int32_t>(static_cast<std::uint64_t>(bandValue.digits) / place % 10);
        bands.items[static_cast<std::size_t>(band)] = digit + 1;  // item k is digit k - 1
    }
    bands.items[static_cast<std::size_t>(multiplierBand(type))] =
        multiplierItem(bandValue.multiplierPower);
    bands.items[BandCount] = toleranceItem;
    return bands;
}

double bandOhms(BandValue bandValue) {
    return static_cast<double>(bandValue.digits) *
           multiplierValue[static_cast<std::size_t>(multiplierItem(bandValue.multiplierPower))];
}

Finding findValue(std::string_view typed, int toleranceItem) {
    Finding finding;
    if (toleranceItem < 0 || toleranceItem > ToleranceItems) {
        finding.refusal = Refusal::NoSuchTolerance;
        return finding;
    }
    finding.typed = readTypedValue(typed);
    finding.refusal = finding.typed.refusal;
    if (finding.refusal != Refusal::None) {
        return finding;
    }
    const DecimalValue& value = finding.typed.value;
    finding.types = {findForType(value, ResistorType::CR, toleranceItem),
                     findForType(value, ResistorType::MFR, toleranceItem)};
    for (const ESeries series : allSeries) {
        if (seriesHolds(series, value)) {
            finding.holdingSeries.push_back(series);
        }
    }
    for (std::size_t i = 0; i < seriesWithNearest.size(); ++i) {
        finding.nearestInSeries[i] = nearestIn(seriesWithNearest[i], value);
    }
    return finding;
}

std::optional<BandItems> bandsToShow(const Finding& finding, ResistorType type) {
    for (const TypeFinding& each : finding.types) {
        if (each.type != type || finding.refusal != Refusal::None) {
            continue;
        }
        for (const BandOption& option : each.options) {
            if (option.nearest) {
                return option.items;
            }
        }
    }
    return std::nullopt;
}
