// The scale rules. Each desktop convention is read the way its own toolkit reads it,
// so the tool comes up at the size every other program on that desktop has.
#include "display/scale_signals.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "display/dpi_scale.h"

namespace {

// Strips blanks from both ends by narrowing the view, so the result still points into the caller's
// text; text of blanks alone comes back empty. '\n' is not in the set because readXftDpi has
// already split the text at newlines.
std::string_view trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A signal that is present but unreadable falls through to the next one. A non-empty GDK_SCALE
// ends the search even when it holds no number: "abc" reads as 1, so the factor and Xft.dpi below
// it are not consulted.
std::optional<int> wholeScaleSignal(const ScaleSignals& signals) {
    if (signals.tirvaneScale) {
        if (const auto scale = readTirvaneScale(*signals.tirvaneScale)) {
            return *scale;
        }
    }
    if (signals.gdkScale) {
        if (const auto scale = readGdkScale(*signals.gdkScale)) {
            return *scale;
        }
    }
    if (signals.windowScalingFactor && *signals.windowScalingFactor >= 1) {
        return std::min(*signals.windowScalingFactor, MaxScale);
    }
    if (signals.resources) {
        if (const auto dpi = readXftDpi(*signals.resources)) {
            return scaleForDpi(*dpi);
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> readTirvaneScale(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars skips no blanks and takes no '+', and the check on `stop` refuses trailing text,
    // so " 2", "+2" and "1.5" all give nothing. "99" becomes 16, but a number too large for int is
    // an error and gives nothing.
    if (text.empty() || error != std::errc{} || stop != end || value < 1) {
        return std::nullopt;
    }
    return std::min(value, MaxScale);
}

std::optional<int> readGdkScale(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // As atol() reads it: blanks, a sign, then digits up to the first other character;
    // GTK takes anything below 1 as 1.
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    int value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Capping at every digit keeps value * 10 + 9 at 169 or less, so no length of input
        // overflows; "250" goes 2, 16, 16.
        value = std::min(value * 10 + (text[at] - '0'), MaxScale);
    }
    return negative || value < 1 ? 1 : value;
}

std::optional<double> readXftDpi(std::string_view resources) {
    std::optional<double> dpi;
    while (!resources.empty()) {
        const std::size_t newline = resources.find('\n');
        const std::string_view line = resources.substr(0, newline);
        resources.remove_prefix(newline == std::string_view::npos ? resources.size() : newline + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || trim(line.substr(0, colon)) != "Xft.dpi") {
            continue;
        }
        // A later entry for the same name replaces an earlier one, as in the resource database.
        const std::string_view value = trim(line.substr(colon + 1));
        double number = 0;
        const auto [stop, error] =
            std::from_chars(value.data(), value.data() + value.size(), number);
        // This assigns even on failure, so a malformed later entry clears a good earlier one.
        // isfinite is needed because from_chars accepts "inf" and "nan".
        dpi = error == std::errc{} && stop == value.data() + value.size() &&
                      std::isfinite(number) && number > 0
                  ? std::optional<double>(number)
                  : std::nullopt;
    }
    return dpi;
}

Presentation choosePresentation(const ScaleSignals& signals) {
    if (const auto scale = wholeScaleSignal(signals)) {
        return wholePresentation(*scale);
    }
    // Reached only when no whole factor was found; a dpi of zero or less falls through to the
    // default 640 x 480.
    if (signals.windowsDpi && *signals.windowsDpi > 0) {
        return presentationForDpi(*signals.windowsDpi);
    }
    return {};
}
