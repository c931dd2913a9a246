// Every text here is built from the program's own tables and conversions: colour names
// through colourName, values through the readout's scaling and realToText, so the page
// says what the tool would show. Nothing typed is ever copied into an answer.
#include "shell/finder_answers.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "model/e_series.h"
#include "model/resistance_value.h"
#include "model/value_finder.h"
#include "ui/pointer_steps.h"

namespace {

constexpr std::array<ESeries, 2> nearestSeries = {ESeries::E24, ESeries::E96};

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += parts[i];
    }
    return out;
}

std::string list(const std::vector<std::string>& elements) {
    return "[" + joined(elements, ",") + "]";
}

std::string quotedList(const std::vector<std::string>& texts) {
    std::vector<std::string> elements;
    elements.reserve(texts.size());
    for (const std::string& text : texts) {
        elements.push_back(quoted(text));
    }
    return list(elements);
}

// "E6, E12 and E24"
std::string inWords(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            out += i + 1 == names.size() ? " and " : ", ";
        }
        out += names[i];
    }
    return out;
}

std::string colourText(Pixel colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour & 0xFFFFFFU));
    return text;
}

struct Band {
    int band;
    Pixel colour;
    std::string meaning;
};

// The bands that a set of items paints, with what each means, as the band rule derives
// them.
std::vector<Band> paintedBands(const BandItems& bands) {
    std::vector<Band> painted;
    for (int band = 1; band <= BandCount; ++band) {
        const auto item = static_cast<std::size_t>(bands.items[static_cast<std::size_t>(band)]);
        if (item == 0) {
            continue;
        }
        switch (bandRole(band, bands.type)) {
            case BandRole::Digit:
                painted.push_back(
                    {band, digitColour[item], intToText(static_cast<std::int32_t>(item) - 1)});
                break;
            case BandRole::Multiplier:
                painted.push_back(
                    {band, multiplierColour[item], "× " + realToText(multiplierValue[item])});
                break;
            case BandRole::Tolerance:
                painted.push_back(
                    {band, toleranceColour[item], std::string("± ") + toleranceText[item] + " %"});
                break;
        }
    }
    return painted;
}

std::string bandJson(const Band& band) {
    return "{\"band\":" + intToText(band.band) + ",\"name\":" + quoted(colourName(band.colour)) +
           ",\"colour\":" + quoted(colourText(band.colour)) +
           ",\"meaning\":" + quoted(band.meaning) + "}";
}

struct Shown {
    const char* place;  // "exact", "below" or "above"
    bool nearest;
    ShownValue value;
};

// One way a type shows the value, for the page, and the words that go with it.
struct ShownAnswer {
    std::string json;
    std::string valueText;
    std::string colours;  // "yellow, violet, red, gold"
};

ShownAnswer shownAnswer(ResistorType type, const Shown& shown, int toleranceItem) {
    const BandItems items = bandItems(type, shown.value, toleranceItem);
    std::vector<std::string> itemTexts;
    for (int band = 1; band <= BandCount; ++band) {
        itemTexts.push_back(intToText(items.items[static_cast<std::size_t>(band)]));
    }
    std::vector<std::string> bandTexts;
    std::vector<std::string> names;
    for (const Band& band : paintedBands(items)) {
        bandTexts.push_back(bandJson(band));
        names.emplace_back(colourName(band.colour));
    }
    ShownAnswer answer;
    answer.valueText = ohmsText(shownResistance(shown.value));
    answer.colours = joined(names, ", ");
    answer.json = "{\"place\":" + quoted(shown.place) +
                  ",\"nearest\":" + (shown.nearest ? "true" : "false") +
                  ",\"value\":" + quoted(answer.valueText) + ",\"items\":" + list(itemTexts) +
                  ",\"bands\":" + list(bandTexts) + "}";
    return answer;
}

// "CR cannot show 4.75 kΩ exactly; 4.8 kΩ is the nearest it can."
std::string cannotShowLine(const char* typeName, const std::string& typedText,
                           const TypeAnswer& answer, const std::string& nearestText) {
    const char* end = !answer.below   ? ", its smallest value,"
                      : !answer.above ? ", its largest value,"
                                      : "";
    return std::string(typeName) + " cannot show " + typedText + " exactly; " + nearestText + end +
           " is the nearest it can.";
}

// "CR shows 4.7 kΩ exactly: yellow, violet, red, gold."
std::string exactLine(const char* typeName, const ShownAnswer& words) {
    return std::string(typeName) + " shows " + words.valueText + " exactly: " + words.colours + ".";
}

// "Below: 4.7 kΩ, yellow, violet, red."
std::string sideLine(const Shown& shown, const ShownAnswer& words) {
    const char* side = std::string_view(shown.place) == "below" ? "Below: " : "Above: ";
    return side + words.valueText + ", " + words.colours + ".";
}

std::string typeJson(ResistorType type, const DecimalValue& value, int toleranceItem) {
    const char* typeName = type == ResistorType::CR ? "CR" : "MFR";
    const TypeAnswer answer = findBands(value, type);

    std::vector<Shown> shown;
    if (answer.exact) {
        shown.push_back({"exact", true, *answer.exact});
    } else {
        const bool upper =
            answer.below && answer.above &&
            upperIsNearer(value, decimalValue(*answer.below), decimalValue(*answer.above));
        if (answer.below) {
            shown.push_back({"below", !answer.above || !upper, *answer.below});
        }
        if (answer.above) {
            shown.push_back({"above", !answer.below || upper, *answer.above});
        }
    }

    std::vector<std::string> lines;
    std::vector<std::string> shownTexts;
    for (const Shown& each : shown) {
        const ShownAnswer words = shownAnswer(type, each, toleranceItem);
        shownTexts.push_back(words.json);
        if (answer.exact) {
            lines.push_back(exactLine(typeName, words));
            continue;
        }
        if (each.nearest) {
            lines.insert(lines.begin(), cannotShowLine(typeName, ohmsText(toDouble(value)), answer,
                                                       words.valueText));
        }
        lines.push_back(sideLine(each, words));
    }
    return std::string("{\"type\":") + quoted(typeName) +
           ",\"exact\":" + (answer.exact ? "true" : "false") + ",\"lines\":" + quotedList(lines) +
           ",\"shown\":" + list(shownTexts) + "}";
}

// The error in per cent, to two places, for the text; a tiny error still says which way.
std::string errorText(double errorPercent) {
    const double rounded = std::round(std::abs(errorPercent) * 100) / 100;
    const char* side = errorPercent < 0 ? " below" : " above";
    if (rounded == 0) {
        return std::string("less than 0.01 %") + side;
    }
    return realToText(rounded) + " %" + side;
}

std::string seriesJson(const DecimalValue& value) {
    const std::string typedText = ohmsText(toDouble(value));
    std::vector<std::string> holding;
    for (const ESeries series : allSeries) {
        if (seriesHolds(series, value)) {
            holding.emplace_back(seriesName(series));
        }
    }
    std::vector<std::string> lines = {
        typedText + (holding.empty() ? " is in no E-series." : " is in " + inWords(holding) + ".")};
    std::vector<std::string> nearestElements;
    for (const ESeries series : nearestSeries) {
        const NearestMember nearest = nearestMember(series, value);
        const std::string memberText = ohmsText(toDouble(nearest.member));
        const double roundedError = std::round(nearest.errorPercent * 100) / 100;
        nearestElements.push_back("{\"series\":" + quoted(seriesName(series)) +
                                  ",\"value\":" + quoted(memberText) +
                                  ",\"error\":" + realToText(roundedError) + "}");
        lines.push_back(std::string("Nearest in ") + seriesName(series) + ": " + memberText + ", " +
                        (compareValues(value, nearest.member) == 0
                             ? "exact"
                             : errorText(nearest.errorPercent)) +
                        ".");
    }
    return "{\"holding\":" + quotedList(holding) + ",\"nearest\":" + list(nearestElements) +
           ",\"lines\":" + quotedList(lines) + "}";
}

std::string refusalJson(const char* message) {
    return "{\"ok\":false,\"message\":" + quoted(message) + "}";
}

// The tolerance band's item for a percentage; 0 keeps the band, -1 is no tolerance the
// tool has.
int toleranceItemFor(int percent) {
    if (percent == 0) {
        return 0;
    }
    for (int item = 1; item <= ToleranceItems; ++item) {
        if (intToText(percent) == toleranceText[static_cast<std::size_t>(item)]) {
            return item;
        }
    }
    return -1;
}

}  // namespace

std::string finderAnswerJson(std::string_view typed, int tolerancePercent) {
    const int toleranceItem = toleranceItemFor(tolerancePercent);
    if (toleranceItem < 0) {
        return refusalJson("Choose a tolerance of 1, 2, 5 or 10 %, or keep the band.");
    }
    const TypedValue read = readTypedValue(typed);
    if (read.refusal != Refusal::None) {
        return refusalJson(refusalMessage(read.refusal));
    }
    const std::string tolerance =
        toleranceItem == 0 ? "null"
                           : quoted(std::string("± ") +
                                    toleranceText[static_cast<std::size_t>(toleranceItem)] + " %");
    return "{\"ok\":true,\"value\":" + quoted(ohmsText(toDouble(read.value))) +
           ",\"tolerance\":" + tolerance + ",\"types\":[" +
           typeJson(ResistorType::CR, read.value, toleranceItem) + "," +
           typeJson(ResistorType::MFR, read.value, toleranceItem) +
           "],\"series\":" + seriesJson(read.value) + "}";
}

std::string pointerStepsJson(int type, const std::array<int, BandCount>& items) {
    if (type != static_cast<int>(ResistorType::CR) && type != static_cast<int>(ResistorType::MFR)) {
        return "[]";
    }
    BandItems target;
    target.type = static_cast<ResistorType>(type);
    for (int band = 1; band <= BandCount; ++band) {
        target.items[static_cast<std::size_t>(band)] = items[static_cast<std::size_t>(band - 1)];
    }
    std::vector<std::string> steps;
    for (const PointerStep& step : stepsToShow(target)) {
        steps.push_back("[" + intToText(step.x) + "," + intToText(step.y) + "," +
                        intToText(step.buttons) + "]");
    }
    return list(steps);
}
