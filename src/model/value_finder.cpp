// Values are held as whole numbers and a power of ten, never as binary fractions, so a
// typed 4.7k is 47 x 10^2 and compares equal to yellow, violet, red however it was
// written. Doubles appear only where a value becomes text, through the readout's own
// scaling and realToText, so a value reads here as the tool would show it.
#include "model/value_finder.h"

#include <algorithm>
#include <cassert>

#include "model/resistance_value.h"

namespace {

// Enough for the significand's 18 digits and one spare: 10^19 still fits 64 bits.
constexpr int keptDigits = 18;
constexpr std::array<std::uint64_t, 20> powersOfTen = [] {
    std::array<std::uint64_t, 20> powers{1};
    for (std::size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 10;
    }
    return powers;
}();
constexpr int lastPowerOfTen = static_cast<int>(powersOfTen.size()) - 1;

// An exponent typed as 1e999999 needs no more than this to be out of range.
constexpr int exponentBound = 100000;

// 0.1 Ω, CR's brown, black, silver; 999 MΩ, MFR's white, white, white, blue.
constexpr DecimalValue smallestShown = {1, -1, false};
constexpr DecimalValue largestShown = {999, 6, false};

int digitCount(std::uint64_t n) {
    int count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

// 10^power as the nearest double; 1/10 and 1/100 are the doubles of 0.1 and 0.01.
double powerOfTenAsDouble(int power) {
    double result = 1;
    for (int i = 0; i < power || i < -power; ++i) {
        result *= 10;
    }
    return power < 0 ? 1 / result : result;
}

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

// ---- Reading ---------------------------------------------------------------------------

char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A walk over the typed bytes that never reads past the end.
struct Scanner {
    std::string_view text;
    std::size_t at = 0;

    [[nodiscard]] bool atEnd() const { return at >= text.size(); }
    [[nodiscard]] char peek(std::size_t ahead = 0) const {
        return at + ahead < text.size() ? text[at + ahead] : '\0';
    }
    [[nodiscard]] bool startsWith(std::string_view prefix) const {
        return at <= text.size() && text.substr(at).starts_with(prefix);
    }
    [[nodiscard]] bool startsWithWord(std::string_view word) const {
        if (text.size() - at < word.size()) {
            return false;
        }
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (lowerCase(text[at + i]) != word[i]) {
                return false;
            }
        }
        return true;
    }

    // The length of the space at the scan position, 0 for none: copied text brings
    // no-break and thin spaces as often as plain ones.
    [[nodiscard]] std::size_t spaceLength() const {
        if (peek() == ' ' || peek() == '\t') {
            return 1;
        }
        for (std::string_view space : {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89"}) {
            if (startsWith(space)) {
                return space.size();
            }
        }
        return 0;
    }
    void skipSpaces() {
        for (std::size_t length = spaceLength(); length > 0; length = spaceLength()) {
            at += length;
        }
    }

    // The ohm sign and the Greek capital omega look alike, and both get typed.
    [[nodiscard]] std::size_t ohmSignLength() const {
        for (std::string_view sign : {"\xE2\x84\xA6", "\xCE\xA9"}) {
            if (startsWith(sign)) {
                return sign.size();
            }
        }
        return 0;
    }
    [[nodiscard]] bool atMinus() const { return peek() == '-' || startsWith("\xE2\x88\x92"); }
};

// What a letter means between or after the digits: a power of ten, or the ohm sign.
struct UnitLetter {
    std::size_t length = 0;  // 0: no such letter here
    int power = 0;
    bool ohm = false;
};

UnitLetter prefixAt(const Scanner& scan) {
    switch (scan.peek()) {
        case 'k':
        case 'K':
            return {1, 3, false};
        case 'M':
            return {1, 6, false};
        case 'G':
            return {1, 9, false};
        default:
            return {};
    }
}

UnitLetter ohmAt(const Scanner& scan) {
    if (scan.peek() == 'R' || scan.peek() == 'r') {
        return {1, 0, true};
    }
    const std::size_t sign = scan.ohmSignLength();
    return sign > 0 ? UnitLetter{sign, 0, true} : UnitLetter{};
}

UnitLetter letterAt(const Scanner& scan) {
    const UnitLetter prefix = prefixAt(scan);
    return prefix.length > 0 ? prefix : ohmAt(scan);
}

// The significant digits as they are read, leading zeros dropped, and the power of ten
// that places them.
struct DigitRun {
    std::uint64_t significand = 0;
    int kept = 0;
    int exponent = 0;
    bool moreDigits = false;

    void add(int digit, bool afterPoint) {
        if (significand == 0 && digit == 0) {
            exponent -= afterPoint ? 1 : 0;
            return;
        }
        if (kept < keptDigits) {
            significand = significand * 10 + static_cast<std::uint64_t>(digit);
            ++kept;
            exponent -= afterPoint ? 1 : 0;
            return;
        }
        moreDigits = moreDigits || digit != 0;
        exponent += afterPoint ? 0 : 1;
    }
};

// Reads a run of digits; returns how many there were.
int readDigits(Scanner& scan, DigitRun& run, bool afterPoint) {
    int count = 0;
    while (isDigit(scan.peek())) {
        run.add(scan.peek() - '0', afterPoint);
        ++scan.at;
        ++count;
    }
    return count;
}

// A decimal mark at the scan position: a point or comma, or a unit letter with a digit
// right after it (4k7, R47, 0R22, 4Ω7).
enum class Mark { None, Point, Comma, Letter };

Mark markAt(const Scanner& scan, UnitLetter& letter) {
    if (scan.peek() == '.') {
        return Mark::Point;
    }
    if (scan.peek() == ',') {
        return Mark::Comma;
    }
    letter = letterAt(scan);
    if (letter.length > 0 && isDigit(scan.peek(letter.length))) {
        return Mark::Letter;
    }
    return Mark::None;
}

// An exponent as in 4.7e3, saturated well beyond the range; 0 when there is none.
int readExponent(Scanner& scan) {
    if (scan.peek() != 'e' && scan.peek() != 'E') {
        return 0;
    }
    std::size_t digitsAt = 1;
    const bool negative = scan.peek(1) == '-';
    if (scan.peek(1) == '+' || negative) {
        digitsAt = 2;
    }
    if (!isDigit(scan.peek(digitsAt))) {
        return 0;
    }
    scan.at += digitsAt;
    int magnitude = 0;
    while (isDigit(scan.peek())) {
        if (magnitude < exponentBound) {
            magnitude = magnitude * 10 + (scan.peek() - '0');
        }
        ++scan.at;
    }
    return negative ? -magnitude : magnitude;
}

TypedValue refuse(Refusal refusal) {
    return {{}, refusal};
}

}  // namespace

int leadingPlace(const DecimalValue& value) {
    return value.exponent + digitCount(value.significand) - 1;
}

WholeUnits inUnits(const DecimalValue& value, int unit) {
    const int shift = value.exponent - unit;
    if (shift >= 0) {
        assert(shift <= lastPowerOfTen);
        return {value.significand * powersOfTen[static_cast<std::size_t>(shift)], value.moreDigits};
    }
    if (-shift > lastPowerOfTen) {
        return {0, value.significand != 0 || value.moreDigits};
    }
    const std::uint64_t unitSize = powersOfTen[static_cast<std::size_t>(-shift)];
    return {value.significand / unitSize, value.significand % unitSize != 0 || value.moreDigits};
}

int compareValues(const DecimalValue& value, const DecimalValue& other) {
    const int place = leadingPlace(value);
    const int otherPlace = leadingPlace(other);
    if (place != otherPlace) {
        return place < otherPlace ? -1 : 1;
    }
    // With the first digits in the same place, the value counted in the other's last
    // place has no more digits than the other.
    const WholeUnits units = inUnits(value, other.exponent);
    if (units.whole != other.significand) {
        return units.whole < other.significand ? -1 : 1;
    }
    return units.remainder ? 1 : 0;
}

bool upperIsNearer(const DecimalValue& value, const DecimalValue& lower,
                   const DecimalValue& upper) {
    // Counted one place finer than either end, both ends are multiples of ten, so their
    // sum is even and twice the value's whole units can equal it only when the value
    // lies exactly halfway, with nothing left over.
    const int unit = std::min(lower.exponent, upper.exponent) - 1;
    const std::uint64_t ends = inUnits(lower, unit).whole + inUnits(upper, unit).whole;
    const WholeUnits units = inUnits(value, unit);
    // Halfway, or a remainder past it, goes up.
    return 2 * units.whole >= ends;
}

double toDouble(const DecimalValue& value) {
    const auto significand = static_cast<double>(value.significand);
    return value.exponent < 0 ? significand / powerOfTenAsDouble(-value.exponent)
                              : significand * powerOfTenAsDouble(value.exponent);
}

const char* refusalMessage(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            return "";
        case Refusal::Empty:
            return "Type a value, for example 4k7 or 4.7 kΩ.";
        case Refusal::TooLong:
            return "That is too long for a value.";
        case Refusal::NotAValue:
            return "That is not a value: write it like 4k7, 4.7 kΩ, 4700 or R47.";
        case Refusal::Negative:
            return "A resistance cannot be negative.";
        case Refusal::Zero:
            return "A resistance of zero has no colour code to find.";
        case Refusal::MilliOrMega:
            return "A lower-case m could mean milli or mega: write M for mega.";
        case Refusal::TwoDecimalMarks:
            return "There is more than one decimal mark.";
        case Refusal::TextAfterUnit:
            return "There is text after the unit.";
        case Refusal::CommaOrThousands:
            return "A comma before three digits could mark thousands or decimals: leave it out, "
                   "or use a point.";
        case Refusal::TooSmall:
            return "The smallest value the bands show is 0.1 Ω.";
        case Refusal::TooLarge:
            return "The largest value the bands show is 999 MΩ.";
    }
    return "";
}

TypedValue readTypedValue(std::string_view text) {
    if (text.size() > longestTypedValue) {
        return refuse(Refusal::TooLong);
    }
    Scanner scan{text};
    scan.skipSpaces();
    if (scan.atEnd()) {
        return refuse(Refusal::Empty);
    }
    if (scan.atMinus()) {
        return refuse(Refusal::Negative);
    }

    // The number: digits, at most one decimal mark, digits.
    DigitRun run;
    const char firstDigit = scan.peek();
    const int integerDigits = readDigits(scan, run, false);
    int fractionDigits = 0;
    UnitLetter markLetter;
    const Mark mark = markAt(scan, markLetter);
    if (mark == Mark::None && scan.peek() == 'm' && isDigit(scan.peek(1))) {
        return refuse(Refusal::MilliOrMega);
    }
    if (mark != Mark::None) {
        scan.at += mark == Mark::Letter ? markLetter.length : 1;
        fractionDigits = readDigits(scan, run, true);
        UnitLetter secondLetter;
        if (scan.peek() == 'm' && isDigit(scan.peek(1))) {
            return refuse(Refusal::MilliOrMega);
        }
        if (markAt(scan, secondLetter) != Mark::None) {
            return refuse(Refusal::TwoDecimalMarks);
        }
    }
    if (integerDigits + fractionDigits == 0) {
        return refuse(Refusal::NotAValue);
    }

    const int exponent = mark == Mark::Letter ? 0 : readExponent(scan);

    // The unit: a prefix unless the mark was one, then the ohm sign unless the mark was
    // one, spaces around either.
    int prefixPower = mark == Mark::Letter ? markLetter.power : 0;
    bool unitSeen = mark == Mark::Letter;
    bool ohmSeen = mark == Mark::Letter && markLetter.ohm;
    scan.skipSpaces();
    if (mark != Mark::Letter) {
        if (scan.peek() == 'm') {
            return refuse(Refusal::MilliOrMega);
        }
        const UnitLetter prefix = prefixAt(scan);
        scan.at += prefix.length;
        prefixPower = prefix.power;
        unitSeen = prefix.length > 0;
        scan.skipSpaces();
    }
    if (!ohmSeen) {
        std::size_t ohm = ohmAt(scan).length;
        if (ohm == 0) {
            ohm = scan.startsWithWord("ohms") ? 4 : scan.startsWithWord("ohm") ? 3 : 0;
        }
        scan.at += ohm;
        unitSeen = unitSeen || ohm > 0;
        scan.skipSpaces();
    }
    if (!scan.atEnd()) {
        return refuse(unitSeen ? Refusal::TextAfterUnit : Refusal::NotAValue);
    }

    // 4,700 is 4.7 in much of Europe and 4700 in much of the rest of the world.
    if (mark == Mark::Comma && fractionDigits == 3 && integerDigits >= 1 && integerDigits <= 3 &&
        firstDigit != '0') {
        return refuse(Refusal::CommaOrThousands);
    }
    if (run.significand == 0) {
        return refuse(Refusal::Zero);
    }

    DecimalValue value{run.significand, run.exponent + exponent + prefixPower, run.moreDigits};
    while (value.significand % 10 == 0) {
        value.significand /= 10;
        ++value.exponent;
    }
    if (compareValues(value, smallestShown) < 0) {
        return refuse(Refusal::TooSmall);
    }
    if (compareValues(value, largestShown) > 0) {
        return refuse(Refusal::TooLarge);
    }
    return {value, Refusal::None};
}

TypeAnswer findBands(const DecimalValue& value, ResistorType type) {
    const int digitBands = digitBandCount(type);
    const auto mostDigits = static_cast<int>(powersOfTen[static_cast<std::size_t>(digitBands)]);
    const int leastDigits = mostDigits / 10;
    // The power that puts the value's first significant digit on the first band.
    const int power = leadingPlace(value) - (digitBands - 1);
    TypeAnswer answer;
    if (power < lowestMultiplierPower) {
        answer.above = ShownValue{leastDigits, lowestMultiplierPower};
        return answer;
    }
    if (power > highestMultiplierPower) {
        answer.below = ShownValue{mostDigits - 1, highestMultiplierPower};
        return answer;
    }
    const WholeUnits units = inUnits(value, power);
    const ShownValue below{static_cast<int>(units.whole), power};
    if (!units.remainder) {
        answer.exact = below;
        return answer;
    }
    answer.below = below;
    ShownValue above{below.digits + 1, power};
    if (above.digits == mostDigits) {
        above = {leastDigits, power + 1};  // 99 and one more is 10 x ten
    }
    if (above.multiplierPower <= highestMultiplierPower) {
        answer.above = above;
    }
    return answer;
}

DecimalValue decimalValue(ShownValue shown) {
    return {static_cast<std::uint64_t>(shown.digits), shown.multiplierPower, false};
}

BandItems bandItems(ResistorType type, ShownValue shown, int toleranceItem) {
    BandItems bands;
    bands.type = type;
    const int digitBands = digitBandCount(type);
    for (int band = 1; band <= digitBands; ++band) {
        const std::uint64_t place = powersOfTen[static_cast<std::size_t>(digitBands - band)];
        const auto digit =
            static_cast<std::int32_t>(static_cast<std::uint64_t>(shown.digits) / place % 10);
        bands.items[static_cast<std::size_t>(band)] = digit + 1;  // item k is digit k - 1
    }
    bands.items[static_cast<std::size_t>(digitBands + 1)] = multiplierItem(shown.multiplierPower);
    bands.items[BandCount] = toleranceItem;
    return bands;
}

double shownResistance(ShownValue shown) {
    return static_cast<double>(shown.digits) *
           multiplierValue[static_cast<std::size_t>(multiplierItem(shown.multiplierPower))];
}

std::string ohmsText(double ohms) {
    const ScaledValue scaled = scaleResistance(ohms);
    return realToText(scaled.value) + " " + scaled.prefix + "Ω";
}
