// Typed bytes through the finder's reading and answering, as the page's Find hands them
// over: the first byte chooses the tolerance, one past each end of the list included, the
// rest is the text. Besides the sanitizers' findings, a broken promise of the finding or
// of its answer stops the run: a refusal or both types, an exact option equal to the
// value, options below and above on their own sides, one nearest a type, and JSON with
// no raw control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/value_finder.h"
#include "shell/answer_json.h"
#include "ui/finder_words.h"

namespace {

// -1 to ToleranceItems + 1.
constexpr int toleranceChoiceCount = ToleranceItems + 3;

bool optionOnItsSide(const DecimalValue& value, const BandOption& option) {
    const int side = compareValues(value, decimalValue(option.value));
    switch (option.side) {
        case Side::Exact:
            return side == 0;
        case Side::Below:
            return side > 0;
        case Side::Above:
            return side < 0;
    }
    return false;
}

bool keepsItsPromises(const Finding& finding) {
    for (const TypeFinding& type : finding.types) {
        int nearest = 0;
        for (const BandOption& option : type.options) {
            if (!optionOnItsSide(finding.typed.value, option)) {
                return false;
            }
            nearest += option.nearest ? 1 : 0;
        }
        if (type.options.empty() || type.options.size() > 2 || nearest != 1 ||
            !bandsToShow(finding, type.type)) {
            return false;
        }
    }
    return true;
}

bool answerKeepsItsPromises(const Finding& finding, const FinderAnswer& answer,
                            const std::string& json) {
    const bool refused = finding.refusal != Refusal::None;
    if (refused == answer.refusal.empty() || answer.types.size() != (refused ? 0U : 2U)) {
        return false;
    }
    for (const char c : json) {
        if (static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return json.starts_with('{') && json.ends_with('}');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const int toleranceChoice = data[0] % toleranceChoiceCount - 1;
    const std::string_view typed(reinterpret_cast<const char*>(data + 1), size - 1);
    const Finding finding = findValue(typed, toleranceChoice);
    if (finding.refusal == Refusal::None && !keepsItsPromises(finding)) {
        std::abort();
    }
    const FinderAnswer answer = finderAnswer(finding);
    if (!answerKeepsItsPromises(finding, answer, answerJson(answer))) {
        std::abort();
    }
    return 0;
}
