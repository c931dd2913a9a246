// The E-series against the standard's tables, and the series and nearest members found
// for typed values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "model/e_series.h"
#include "model/typed_value.h"

namespace {

DecimalValue typed(const char* text) {
    const TypedValue read = readTypedValue(text);
    EXPECT_EQ(read.refusal, Refusal::None) << text;
    return read.value;
}

// The standard's tables are the rounded geometric series except at the members it names.
TEST(ESeriesTables, AreTheRoundedSeriesSaveForTheStandardsOwnMembers) {
    const std::map<int, int> e24Exceptions = {{10, 27}, {11, 30}, {12, 33}, {13, 36},
                                              {14, 39}, {15, 43}, {16, 47}, {22, 82}};
    const std::map<int, int> e192Exceptions = {{185, 920}};
    struct Series {
        ESeries series;
        int count;
        int digits;
        int steps;  // of the finest series of its digits per member: E6 takes every 4th of E24
    };
    const std::vector<Series> all = {{ESeries::E6, 6, 2, 4},   {ESeries::E12, 12, 2, 2},
                                     {ESeries::E24, 24, 2, 1}, {ESeries::E48, 48, 3, 4},
                                     {ESeries::E96, 96, 3, 2}, {ESeries::E192, 192, 3, 1}};
    for (const Series& s : all) {
        SCOPED_TRACE(seriesName(s.series));
        const int finest = s.digits == 2 ? 24 : 192;
        const std::map<int, int>& exceptions = s.digits == 2 ? e24Exceptions : e192Exceptions;
        const double scale = s.digits == 2 ? 10 : 100;
        std::vector<int> members;
        for (int i = 0; i < s.count; ++i) {
            const int index = i * s.steps;
            const auto formula =
                static_cast<int>(std::lround(std::pow(10.0, index / double(finest)) * scale));
            const auto exception = exceptions.find(index);
            const int member = exception == exceptions.end() ? formula : exception->second;
            members.push_back(member);
            if (member != formula) {
                EXPECT_FALSE(seriesHolds(s.series, {static_cast<std::uint64_t>(formula), 0}))
                    << formula;
            }
        }
        // Exactly these in every decade, and nothing else.
        for (const int power : {-3, 0, 5}) {
            for (int digits = finest == 24 ? 10 : 100; digits < (finest == 24 ? 100 : 1000);
                 ++digits) {
                const bool member =
                    std::find(members.begin(), members.end(), digits) != members.end();
                ASSERT_EQ(seriesHolds(s.series, {static_cast<std::uint64_t>(digits), power}),
                          member)
                    << digits << "e" << power;
            }
        }
    }
}

TEST(ESeriesTables, NamedE24MembersAreHeld) {
    for (const char* text : {"2.7", "3.0", "3.3", "3.6", "3.9", "4.3", "4.7", "8.2"}) {
        EXPECT_TRUE(seriesHolds(ESeries::E24, typed(text))) << text;
    }
}

struct SeriesCase {
    const char* text;
    std::vector<ESeries> holding;
    std::pair<DecimalValue, double> e24;  // nearest member and its error in per cent
    std::pair<DecimalValue, double> e96;
};

TEST(ESeriesMatches, HoldingSeriesAndNearestMembers) {
    using enum ESeries;
    const std::vector<SeriesCase> cases = {
        {"4k7", {E6, E12, E24, E192}, {{47, 2}, 0}, {{475, 1}, 1.0638}},
        {"3k", {E24}, {{30, 2}, 0}, {{301, 1}, 0.3333}},
        {"4.75k", {E96, E192}, {{47, 2}, -1.0526}, {{475, 1}, 0}},
        {"9k2", {E192}, {{91, 2}, -1.0870}, {{931, 1}, 1.1957}},
        {"4.71k", {}, {{47, 2}, -0.2123}, {{475, 1}, 0.8493}},
        {"0.1", {E6, E12, E24, E48, E96, E192}, {{10, -2}, 0}, {{100, -3}, 0}},
        // Halfway between 4.3 and 4.7 goes up; 9.8 is nearer the next decade's 10.
        {"4.5", {}, {{47, -1}, 4.4444}, {{453, -2}, 0.6667}},
        {"9.8", {}, {{10, 0}, 2.0408}, {{976, -2}, -0.4082}},
        {"999M", {}, {{10, 8}, 0.1001}, {{100, 7}, 0.1001}},
    };
    for (const SeriesCase& c : cases) {
        SCOPED_TRACE(c.text);
        const DecimalValue value = typed(c.text);
        std::vector<ESeries> holding;
        for (const ESeries series : allSeries) {
            if (seriesHolds(series, value)) {
                holding.push_back(series);
            }
        }
        EXPECT_EQ(holding, c.holding);
        for (const auto& [series, expected] : {std::pair{E24, c.e24}, std::pair{E96, c.e96}}) {
            const NearestMember nearest = nearestMember(series, value);
            EXPECT_EQ(compareValues(nearest.member, expected.first), 0)
                << seriesName(series) << " " << nearest.member.significand << "e"
                << nearest.member.exponent;
            EXPECT_NEAR(nearest.errorPercent, expected.second, 0.0001) << seriesName(series);
        }
    }
}

}  // namespace
