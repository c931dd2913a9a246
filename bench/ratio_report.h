// Keeps what every benchmark measured while the console shows it as usual, so that the
// run can end with one table of ratios: the program's time over a reference's time for
// the same work, next to the goal for that ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // CPU nanoseconds per iteration, the median over repetitions; NaN when it did not run.
    [[nodiscard]] double nanoseconds(const std::string& name) const;

private:
    std::map<std::string, double> medians_;
    std::map<std::string, std::vector<double>> samples_;
};

struct RatioRow {
    std::string measured;   // the case, "<case>/tirvane" is its benchmark
    std::string reference;  // the engine, "<case>/<engine>" is its benchmark
    double goal = 0;        // 0: no goal
    bool strictlyBelow = false;
};

void printRatioTable(const RatioReporter& reporter, const std::vector<RatioRow>& rows,
                     std::ostream& out);
