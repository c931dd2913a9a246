// The finder's answers as the page reads them: parsed from the JSON, with exactly the
// members the page shows, every sentence to the character, and the bands that the show
// button plays on the tool.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "json_reader.h"
#include "model/value_finder.h"
#include "shell/answer_json.h"
#include "ui/finder_words.h"
#include "ui/pointer_steps.h"

namespace {

using Strings = std::vector<std::string>;

json::Value answerFor(std::string_view typed, int toleranceChoice) {
    return json::parse(finderAnswerJson(typed, toleranceChoice));
}

struct Band {
    std::string name;
    std::string colour;
    std::string meaning;
    bool operator==(const Band&) const = default;
};

void PrintTo(const Band& band, std::ostream* os) {
    *os << band.name << " " << band.colour << " " << band.meaning;
}

std::vector<Band> bandsOf(const json::Value& option) {
    std::vector<Band> bands;
    for (const json::Value& band : option["bands"].items) {
        EXPECT_EQ(band.names(), (Strings{"name", "colour", "meaning"}));
        bands.push_back({band["name"].text, band["colour"].text, band["meaning"].text});
    }
    return bands;
}

const Strings typeMembers = {"heading", "lines", "options", "showable"};

TEST(FinderAnswer, ExactOnBothTypesWithATolerance) {
    const json::Value answer = answerFor("4k7", 3);
    EXPECT_EQ(answer.names(), (Strings{"types", "series"}));
    ASSERT_EQ(answer["types"].items.size(), 2U);

    const json::Value& cr = answer["types"][0];
    EXPECT_EQ(cr.names(), typeMembers);
    EXPECT_EQ(cr["heading"].text, "CR");
    EXPECT_EQ(cr["lines"].texts(), Strings{"CR shows 4.7 kΩ exactly: yellow, violet, red, gold."});
    ASSERT_EQ(cr["options"].items.size(), 1U);
    EXPECT_EQ(cr["options"][0].names(), (Strings{"label", "bands"}));
    EXPECT_EQ(cr["options"][0]["label"].text, "4.7 kΩ");
    EXPECT_EQ(bandsOf(cr["options"][0]), (std::vector<Band>{{"yellow", "#fcd11c", "4"},
                                                            {"violet", "#9900ff", "7"},
                                                            {"red", "#ff0000", "× 100"},
                                                            {"gold", "#c6ad47", "± 5 %"}}));
    EXPECT_TRUE(cr["showable"].boolean);

    const json::Value& mfr = answer["types"][1];
    EXPECT_EQ(mfr["heading"].text, "MFR");
    EXPECT_EQ(mfr["lines"].texts(),
              Strings{"MFR shows 4.7 kΩ exactly: yellow, violet, black, brown, gold."});
    EXPECT_EQ(bandsOf(mfr["options"][0]), (std::vector<Band>{{"yellow", "#fcd11c", "4"},
                                                             {"violet", "#9900ff", "7"},
                                                             {"black", "#000000", "0"},
                                                             {"brown", "#996633", "× 10"},
                                                             {"gold", "#c6ad47", "± 5 %"}}));
    EXPECT_TRUE(mfr["showable"].boolean);

    EXPECT_EQ(answer["series"].names(), (Strings{"heading", "lines"}));
    EXPECT_EQ(answer["series"]["heading"].text, "E-series");
    EXPECT_EQ(answer["series"]["lines"].texts(),
              (Strings{"4.7 kΩ is in E6, E12, E24 and E192.", "Nearest in E24: 4.7 kΩ, exact.",
                       "Nearest in E96: 4.75 kΩ, 1.06 % above."}));
}

TEST(FinderAnswer, NearestBelowAndAboveKeepingTheTolerance) {
    const json::Value answer = answerFor("4.75k", 0);
    const json::Value& cr = answer["types"][0];
    EXPECT_EQ(
        cr["lines"].texts(),
        (Strings{"CR cannot show 4.75 kΩ exactly; 4.8 kΩ is the nearest it can.",
                 "Below: 4.7 kΩ, yellow, violet, red.", "Above: 4.8 kΩ, yellow, grey, red."}));
    ASSERT_EQ(cr["options"].items.size(), 2U);
    EXPECT_EQ(cr["options"][0]["label"].text, "below: 4.7 kΩ");
    EXPECT_EQ(cr["options"][1]["label"].text, "above: 4.8 kΩ");
    // No tolerance band: the tool keeps the one it has.
    EXPECT_EQ(bandsOf(cr["options"][1]), (std::vector<Band>{{"yellow", "#fcd11c", "4"},
                                                            {"grey", "#999999", "8"},
                                                            {"red", "#ff0000", "× 100"}}));
    EXPECT_EQ(answer["series"]["lines"].texts(),
              (Strings{"4.75 kΩ is in E96 and E192.", "Nearest in E24: 4.7 kΩ, 1.05 % below.",
                       "Nearest in E96: 4.75 kΩ, exact."}));
}

// One part of the answer, whole: "refusal", or a type's lines, or the series' lines.
struct LinesCase {
    const char* name;
    std::string typed;
    int toleranceChoice;
    const char* part;  // "refusal", "CR", "MFR" or "series"
    Strings lines;
};

void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << c.name;
}

class AnswerLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(AnswerLines, AreTheSentencesThePageShows) {
    const LinesCase& c = GetParam();
    const json::Value answer = answerFor(c.typed, c.toleranceChoice);
    const std::string part = c.part;
    if (part == "refusal") {
        EXPECT_EQ(answer.names(), Strings{"refusal"});
        EXPECT_EQ(Strings{answer["refusal"].text}, c.lines);
    } else if (part == "series") {
        EXPECT_EQ(answer["series"]["lines"].texts(), c.lines);
    } else {
        EXPECT_EQ(answer["types"][part == "CR" ? 0U : 1U]["lines"].texts(), c.lines);
    }
}

const std::string notAValue = "That is not a value: write it like 4k7, 4.7 kΩ, 4700 or R47.";
const std::string thousands =
    "A comma before three digits could mark thousands or decimals: leave it out, or use a point.";

INSTANTIATE_TEST_SUITE_P(
    Found, AnswerLines,
    ::testing::Values(
        LinesCase{"OneSideOnlyAtTheBottomOfARange",
                  "0.5",
                  4,
                  "MFR",
                  {"MFR cannot show 0.5 Ω exactly; 1 Ω, its smallest value, is the nearest it can.",
                   "Above: 1 Ω, brown, black, black, silver, silver."}},
        LinesCase{
            "OneSideOnlyAtTheTopOfARange",
            "500M",
            0,
            "CR",
            {"CR cannot show 500 MΩ exactly; 99 MΩ, its largest value, is the nearest it can.",
             "Below: 99 MΩ, white, white, blue."}},
        LinesCase{"InNoSeries",
                  "4.71k",
                  0,
                  "series",
                  {"4.71 kΩ is in no E-series.", "Nearest in E24: 4.7 kΩ, 0.21 % below.",
                   "Nearest in E96: 4.75 kΩ, 0.85 % above."}},
        // The error is too small for a double to see; its side comes from the digits.
        LinesCase{"MemberAHairBelow",
                  "470.00000000000001",
                  0,
                  "series",
                  {"470.00000000000001 Ω is in no E-series.",
                   "Nearest in E24: 470 Ω, less than 0.01 % below.",
                   "Nearest in E96: 475 Ω, 1.06 % above."}},
        LinesCase{"MemberAHairAbove",
                  "469.99999999999999",
                  0,
                  "series",
                  {"469.99999999999999 Ω is in no E-series.",
                   "Nearest in E24: 470 Ω, less than 0.01 % above.",
                   "Nearest in E96: 475 Ω, 1.06 % above."}},
        // Written from the digits typed, never rounded onto the value the bands show.
        LinesCase{"TypedValueWrittenInFull",
                  "470.0000000000000000000000001",
                  0,
                  "CR",
                  {"CR cannot show 470.0000000000000000000000001 Ω exactly; 470 Ω is the "
                   "nearest it can.",
                   "Below: 470 Ω, yellow, violet, brown.", "Above: 480 Ω, yellow, grey, brown."}},
        LinesCase{"TypedValueInFullWithAPrefix",
                  "4.7000000000000000001k",
                  0,
                  "series",
                  {"4.7000000000000000001 kΩ is in no E-series.",
                   "Nearest in E24: 4.7 kΩ, less than 0.01 % below.",
                   "Nearest in E96: 4.75 kΩ, 1.06 % above."}},
        LinesCase{"SpacesAroundALongestValue",
                  "4k7" + std::string(62, ' '),
                  0,
                  "CR",
                  {"CR shows 4.7 kΩ exactly: yellow, violet, red."}}));

INSTANTIATE_TEST_SUITE_P(
    Refused, AnswerLines,
    ::testing::Values(
        LinesCase{"Empty", " ", 0, "refusal", {"Type a value, for example 4k7 or 4.7 kΩ."}},
        LinesCase{"TooLong", std::string(65, '1'), 0, "refusal", {"That is too long for a value."}},
        LinesCase{"NotAValue", "abc", 0, "refusal", {notAValue}},
        // Typed bytes never reach the answer, so it stays JSON whatever was typed.
        LinesCase{"QuotesAndControls", "\"\\\x01", 0, "refusal", {notAValue}},
        LinesCase{"Negative", "-4k7", 0, "refusal", {"A resistance cannot be negative."}},
        LinesCase{"Zero", "0", 0, "refusal", {"A resistance of zero has no colour code to find."}},
        LinesCase{"MilliOrMega",
                  "4m7",
                  3,
                  "refusal",
                  {"A lower-case m could mean milli or mega: write M for mega."}},
        LinesCase{
            "TwoDecimalMarks", "4.7.1", 0, "refusal", {"There is more than one decimal mark."}},
        LinesCase{"TextAfterUnit", "4k7 k", 0, "refusal", {"There is text after the unit."}},
        LinesCase{"CommaOrThousands", "4,700", 0, "refusal", {thousands}},
        LinesCase{"ThousandsSeparators", "1,000,000", 0, "refusal", {thousands}},
        LinesCase{
            "TooSmall", "0.09", 0, "refusal", {"The smallest value the bands show is 0.1 Ω."}},
        LinesCase{"TooLarge", "1G", 0, "refusal", {"The largest value the bands show is 999 MΩ."}},
        LinesCase{"NoSuchTolerance",
                  "4k7",
                  5,
                  "refusal",
                  {"Choose a tolerance of 1, 2, 5 or 10 %, or keep the band."}},
        LinesCase{"NegativeTolerance",
                  "4k7",
                  -1,
                  "refusal",
                  {"Choose a tolerance of 1, 2, 5 or 10 %, or keep the band."}}));

// The page lists the choices as the program gives them and passes back the index.
TEST(ToleranceChoices, AreListedInOrderAndEachSetsItsTolerance) {
    const json::Value choices = json::parse(textListJson(toleranceChoices()));
    EXPECT_EQ(choices.texts(), (Strings{"keep the band", "1 %", "2 %", "5 %", "10 %"}));
    for (std::size_t choice = 1; choice < choices.items.size(); ++choice) {
        SCOPED_TRACE(choice);
        const json::Value cr = answerFor("4k7", static_cast<int>(choice))["types"][0];
        EXPECT_EQ(bandsOf(cr["options"][0]).back().meaning, "± " + choices[choice].text);
    }
}

TEST(ShowFound, PlaysTheNearestBandsOfTheType) {
    const std::optional<BandItems> cr = bandsToShow(findValue("4k7", 3), ResistorType::CR);
    ASSERT_TRUE(cr);
    const std::vector<PointerStep> steps = stepsToShow(*cr);
    const std::vector<std::array<int, 3>> expected = {
        {47, 186, 0},  {47, 186, 1},   // the CR button
        {59, 263, 0},  {59, 263, 1},   // band 1's swatch
        {69, 362, 0},  {69, 362, 1},   // its item 5, the digit 4
        {184, 263, 0}, {184, 263, 1},  // band 2's swatch
        {194, 416, 0}, {194, 416, 1},  // its item 8, the digit 7
        {309, 263, 0}, {309, 263, 1},  // band 3's swatch
        {319, 325, 0}, {319, 325, 1},  // its item 3, x100
        {559, 263, 0}, {559, 263, 1},  // band 5's swatch
        {569, 323, 0}, {569, 323, 1},  // its item 3, 5 %
    };
    ASSERT_EQ(steps.size(), expected.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ((std::array<int, 3>{steps[i].x, steps[i].y, steps[i].buttons}), expected[i]) << i;
    }

    const std::optional<BandItems> nearest = bandsToShow(findValue("4.75k", 0), ResistorType::CR);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->items, (std::array<std::int32_t, 6>{0, 5, 9, 3, 0, 0}));
    EXPECT_FALSE(bandsToShow(findValue("4m7", 0), ResistorType::MFR));
}

// Whatever the words hold, the serialised form reads back as the same texts.
TEST(AnswerJson, EscapesEveryTextItWrites) {
    FinderAnswer answer;
    answer.refusal = "a \"quoted\" \\ back\x01slash\nnew line";
    EXPECT_EQ(json::parse(answerJson(answer))["refusal"].text, answer.refusal);
}

}  // namespace
