// The finder's answer as the page shows it: a finding in values and reasons goes in, and
// every sentence, label and band meaning comes out, made here in one pass.
#pragma once

#include <string>
#include <vector>

#include "display/image.h"
#include "model/value_finder.h"

struct BandWords {
    std::string name;     // "yellow"
    Pixel colour;         // for the page's colour chip
    std::string meaning;  // "4", "× 100", "± 5 %"
};

struct OptionWords {
    std::string label;  // "4.7 kΩ" when exact, else "below: 4.7 kΩ" or "above: 4.8 kΩ"
    std::vector<BandWords> bands;
};

struct TypeWords {
    std::string heading;
    std::vector<std::string> lines;
    std::vector<OptionWords> options;
    bool showable;  // whether it has bands to show on the tool
};

struct SeriesWords {
    std::string heading;
    std::vector<std::string> lines;
};

// Either a refusal, one sentence, or the types in the order CR, MFR and the series.
struct FinderAnswer {
    std::string refusal;
    std::vector<TypeWords> types;
    SeriesWords series;
};

[[nodiscard]] FinderAnswer finderAnswer(const Finding& finding);

// The tolerance field's choices, in the order of the tolerance items: keeping the band,
// then each tolerance the tool has.
[[nodiscard]] std::vector<std::string> toleranceChoices();
