// The answers the web page reads, whole: the page shows their words and colours as they
// stand and feeds their items back for the pointer steps, so their form is checked to
// the character.
#include <gtest/gtest.h>

#include <string>

#include "shell/finder_answers.h"

namespace {

TEST(FinderAnswer, ExactOnBothTypesWithATolerance) {
    EXPECT_EQ(
        finderAnswerJson("4k7", 5),
        R"({"ok":true,"value":"4.7 kΩ","tolerance":"± 5 %","types":[)"
        R"({"type":"CR","exact":true,"lines":["CR shows 4.7 kΩ exactly: yellow, violet, red, gold."],)"
        R"("shown":[{"place":"exact","nearest":true,"value":"4.7 kΩ","items":[5,8,3,0,3],"bands":[)"
        R"({"band":1,"name":"yellow","colour":"#fcd11c","meaning":"4"},)"
        R"({"band":2,"name":"violet","colour":"#9900ff","meaning":"7"},)"
        R"({"band":3,"name":"red","colour":"#ff0000","meaning":"× 100"},)"
        R"({"band":5,"name":"gold","colour":"#c6ad47","meaning":"± 5 %"}]}]},)"
        R"({"type":"MFR","exact":true,)"
        R"("lines":["MFR shows 4.7 kΩ exactly: yellow, violet, black, brown, gold."],)"
        R"("shown":[{"place":"exact","nearest":true,"value":"4.7 kΩ","items":[5,8,1,2,3],"bands":[)"
        R"({"band":1,"name":"yellow","colour":"#fcd11c","meaning":"4"},)"
        R"({"band":2,"name":"violet","colour":"#9900ff","meaning":"7"},)"
        R"({"band":3,"name":"black","colour":"#000000","meaning":"0"},)"
        R"({"band":4,"name":"brown","colour":"#996633","meaning":"× 10"},)"
        R"({"band":5,"name":"gold","colour":"#c6ad47","meaning":"± 5 %"}]}]}],)"
        R"("series":{"holding":["E6","E12","E24","E192"],)"
        R"("nearest":[{"series":"E24","value":"4.7 kΩ","error":0},)"
        R"({"series":"E96","value":"4.75 kΩ","error":1.06}],)"
        R"("lines":["4.7 kΩ is in E6, E12, E24 and E192.","Nearest in E24: 4.7 kΩ, exact.",)"
        R"("Nearest in E96: 4.75 kΩ, 1.06 % above."]}})");
}

TEST(FinderAnswer, NearestBelowAndAboveKeepingTheTolerance) {
    const std::string answer = finderAnswerJson("4.75k", 0);
    EXPECT_NE(answer.find(R"("tolerance":null,)"), std::string::npos);
    EXPECT_NE(
        answer.find(
            R"({"type":"CR","exact":false,"lines":["CR cannot show 4.75 kΩ exactly; 4.8 kΩ is the nearest it can.",)"
            R"("Below: 4.7 kΩ, yellow, violet, red.","Above: 4.8 kΩ, yellow, grey, red."],)"
            R"("shown":[{"place":"below","nearest":false,"value":"4.7 kΩ","items":[5,8,3,0,0],"bands":[)"
            R"({"band":1,"name":"yellow","colour":"#fcd11c","meaning":"4"},)"
            R"({"band":2,"name":"violet","colour":"#9900ff","meaning":"7"},)"
            R"({"band":3,"name":"red","colour":"#ff0000","meaning":"× 100"}]},)"
            R"({"place":"above","nearest":true,"value":"4.8 kΩ","items":[5,9,3,0,0],"bands":[)"),
        std::string::npos)
        << answer;
    EXPECT_NE(answer.find(
                  R"("lines":["4.75 kΩ is in E96 and E192.",)"
                  R"("Nearest in E24: 4.7 kΩ, 1.05 % below.","Nearest in E96: 4.75 kΩ, exact."])"),
              std::string::npos)
        << answer;
}

TEST(FinderAnswer, OneSideOnlyAtTheEndOfATypesRange) {
    const std::string answer = finderAnswerJson("0.5", 10);
    EXPECT_NE(
        answer.find(
            R"({"type":"MFR","exact":false,)"
            R"("lines":["MFR cannot show 0.5 Ω exactly; 1 Ω, its smallest value, is the nearest it can.",)"
            R"("Above: 1 Ω, brown, black, black, silver, silver."],)"
            R"("shown":[{"place":"above","nearest":true,"value":"1 Ω","items":[2,1,1,9,4],)"),
        std::string::npos)
        << answer;
}

TEST(FinderAnswer, RefusalsCarryTheirSentence) {
    EXPECT_EQ(
        finderAnswerJson("4m7", 5),
        R"({"ok":false,"message":"A lower-case m could mean milli or mega: write M for mega."})");
    EXPECT_EQ(
        finderAnswerJson("4k7", 3),
        R"({"ok":false,"message":"Choose a tolerance of 1, 2, 5 or 10 %, or keep the band."})");
    // Typed bytes never reach the answer, so it stays valid JSON whatever was typed.
    EXPECT_EQ(
        finderAnswerJson("\"\\\x01", 0),
        R"({"ok":false,"message":"That is not a value: write it like 4k7, 4.7 kΩ, 4700 or R47."})");
}

TEST(PointerStepsAnswer, StepsForTheBandsAndNoneForItemsTheToolLacks) {
    EXPECT_EQ(pointerStepsJson(0, {5, 8, 3, 0, 3}),
              "[[47,186,0],[47,186,1],"     // the CR button
              "[59,263,0],[59,263,1],"      // band 1's swatch
              "[69,362,0],[69,362,1],"      // its item 5, the digit 4
              "[184,263,0],[184,263,1],"    // band 2's swatch
              "[194,416,0],[194,416,1],"    // its item 8, the digit 7
              "[309,263,0],[309,263,1],"    // band 3's swatch
              "[319,325,0],[319,325,1],"    // its item 3, x100
              "[559,263,0],[559,263,1],"    // band 5's swatch
              "[569,323,0],[569,323,1]]");  // its item 3, 5 %
    EXPECT_EQ(pointerStepsJson(2, {5, 8, 3, 0, 3}), "[]");
    EXPECT_EQ(pointerStepsJson(0, {5, 8, 10, 0, 3}), "[]");
}

}  // namespace
