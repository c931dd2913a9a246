// The finder's answers exported to the web page. Each returns a pointer to a buffer of
// its own that holds the answer until the same function is called again; the page reads
// it at once. The page calls these only while the program waits, so nothing here runs
// beside the frame loop.
#include <cstddef>
#include <string>
#include <string_view>

#include "model/value_finder.h"
#include "shell/finder_answers.h"

namespace {

// Room for the typed text: a cut at a character's edge still leaves it longer than a value.
constexpr std::size_t typedTextBytes = 256;
static_assert(typedTextBytes - 4 > longestTypedValue);

}  // namespace

// `used` keeps them, and so exports them, though nothing in the program calls them.
extern "C" {

// Where the page writes the typed text, NUL-terminated and cut to the buffer, before it
// asks for bands. A text cut short here is still far longer than any value, so it is
// refused as too long, never read as the value its first bytes spell.
[[gnu::used]] char* tirvaneTypedText() {
    static char typed[typedTextBytes];
    return typed;
}

[[gnu::used]] int tirvaneTypedTextBytes() {
    return static_cast<int>(typedTextBytes);
}

// `typed` is the field's text as UTF-8; tolerancePercent 0 keeps the band, or 1, 2, 5, 10.
[[gnu::used]] const char* tirvaneFindBands(const char* typed, int tolerancePercent) {
    static std::string answer;
    // Only a little past the longest value is looked at, however long the text.
    std::size_t length = 0;
    while (typed != nullptr && length <= longestTypedValue && typed[length] != '\0') {
        ++length;
    }
    answer =
        finderAnswerJson(std::string_view(typed == nullptr ? "" : typed, length), tolerancePercent);
    return answer.c_str();
}

// type 0 CR, 1 MFR; band1 to band5 the menu items as the answer's "items" gives them.
[[gnu::used]] const char* tirvanePointerSteps(int type, int band1, int band2, int band3, int band4,
                                              int band5) {
    static std::string steps;
    steps = pointerStepsJson(type, {band1, band2, band3, band4, band5});
    return steps.c_str();
}
}
