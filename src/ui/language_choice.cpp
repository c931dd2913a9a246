// A wish and a catalogue match when their tags, read as language and region and compared
// without case, agree; a region the catalogues lack still finds its language, for a
// German reader in Austria reads German before a second choice of French.
#include "ui/language_choice.h"

#include <cstddef>

#include "model/resistance_value.h"

namespace {

// "de_DE.UTF-8", "de-de" and "de_DE@euro" are all "de-de"; "C" and "POSIX" are "en".
std::string tagOf(std::string_view wish) {
    std::string tag;
    for (const char c : wish) {
        if (c == '.' || c == '@' || c == ';') {
            break;
        }
        tag += c == '_' ? '-' : asciiLowerCase(c);
    }
    while (!tag.empty() && tag.back() == ' ') {
        tag.pop_back();
    }
    while (!tag.empty() && tag.front() == ' ') {
        tag.erase(0, 1);
    }
    return tag == "c" || tag == "posix" ? "en" : tag;
}

std::string_view languageOf(std::string_view tag) {
    return tag.substr(0, tag.find('-'));
}

// The available tag that meets one wish, its region first, then its language; "" for
// none.
std::string match(std::string_view wish, const std::vector<std::string_view>& available) {
    const std::string wanted = tagOf(wish);
    if (wanted.empty()) {
        return "";
    }
    for (const std::string_view tag : available) {
        if (tagOf(tag) == wanted) {
            return std::string(tag);
        }
    }
    // The language alone before another region of it: "pt" for "pt-AO" before "pt-BR".
    for (const bool plainOnly : {true, false}) {
        for (const std::string_view tag : available) {
            const std::string candidate = tagOf(tag);
            if (languageOf(candidate) == languageOf(wanted) &&
                (!plainOnly || candidate == languageOf(candidate))) {
                return std::string(tag);
            }
        }
    }
    return languageOf(wanted) == "en" ? "en" : "";
}

}  // namespace

std::string chooseLanguage(const std::vector<std::string_view>& preferences,
                           const std::vector<std::string_view>& available) {
    for (const std::string_view preference : preferences) {
        std::size_t at = 0;
        while (at <= preference.size()) {
            std::size_t end = preference.find(':', at);
            if (end == std::string_view::npos) {
                end = preference.size();
            }
            std::string chosen = match(preference.substr(at, end - at), available);
            if (!chosen.empty()) {
                return chosen;
            }
            at = end + 1;
        }
    }
    return "en";
}
