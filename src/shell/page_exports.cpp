// The finder's calls exported to the web page, each crossing once: a Find gives the whole
// answer, a Show plays the bands of the last one on the tool. A returned text lives until
// the next call that returns text; the page reads it at once. The page calls these only
// while the program waits, so nothing here runs beside the frame loop.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "display/screen.h"
#include "model/value_finder.h"
#include "shell/answer_json.h"
#include "ui/finder_words.h"
#include "ui/pointer_steps.h"

namespace {

std::string lastText;
Finding lastFinding;

const char* keptText(std::string text) {
    lastText = std::move(text);
    return lastText.c_str();
}

}  // namespace

// `used` keeps them, and so exports them, though nothing in the program calls them.
extern "C" {

// `typed` is the field's text as UTF-8; toleranceChoice indexes tirvaneToleranceChoices.
[[gnu::used]] const char* tirvaneFind(const char* typed, int toleranceChoice) {
    // Only one byte past the longest text read is looked at, however long the text, so
    // a longer one is refused, never read as the value its first bytes spell.
    std::size_t length = 0;
    while (typed != nullptr && length <= longestTypedText && typed[length] != '\0') {
        ++length;
    }
    lastFinding =
        findValue(std::string_view(typed == nullptr ? "" : typed, length), toleranceChoice);
    return keptText(answerJson(finderAnswer(lastFinding)));
}

[[gnu::used]] const char* tirvaneToleranceChoices() {
    return keptText(textListJson(toleranceChoices()));
}

// type 0 CR, 1 MFR.
[[gnu::used]] void tirvaneShowFound(int type) {
    if (type != static_cast<int>(ResistorType::CR) && type != static_cast<int>(ResistorType::MFR)) {
        return;
    }
    const std::optional<BandItems> bands =
        bandsToShow(lastFinding, static_cast<ResistorType>(type));
    if (bands) {
#if defined(__EMSCRIPTEN__)  // the code checks also read this file in a native build
        playPointerSteps(stepsToShow(*bands));
#endif
    }
}
}
