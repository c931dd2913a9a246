// CPU time rather than wall time: on a shared two-core machine a preempted run
// inflates wall time of whichever side was unlucky, while the work done stays the same.
// With repetitions the median is taken, as one slow repetition should not move a ratio.
#include "ratio_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

namespace {

constexpr double nanosecondsPerSecond = 1e9;
constexpr double nanosecondsPerMicrosecond = 1e3;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string formatLine(const char* format, auto... values) {
    char line[160];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

std::string microseconds(double ns) {
    return std::isnan(ns) ? std::string("-")
                          : formatLine("%.2f us", ns / nanosecondsPerMicrosecond);
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    // With repetitions only the median is shown: the line the table is built from.
    std::vector<Run> shown;
    std::copy_if(runs.begin(), runs.end(), std::back_inserter(shown), [](const Run& run) {
        return run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    });
    ConsoleReporter::ReportRuns(shown.empty() ? runs : shown);
    for (const Run& run : runs) {
        if (run.error_occurred) {
            continue;
        }
        const double ns = run.GetAdjustedCPUTime() /
                          benchmark::GetTimeUnitMultiplier(run.time_unit) * nanosecondsPerSecond;
        const std::string& name = run.run_name.function_name;
        if (run.run_type == Run::RT_Aggregate) {
            if (run.aggregate_name == "median") {
                medians_[name] = ns;
            }
        } else {
            samples_[name].push_back(ns);
        }
    }
}

double RatioReporter::nanoseconds(const std::string& name) const {
    if (const auto found = medians_.find(name); found != medians_.end()) {
        return found->second;
    }
    if (const auto found = samples_.find(name); found != samples_.end() && !found->second.empty()) {
        return median(found->second);
    }
    return std::numeric_limits<double>::quiet_NaN();
}

void printRatioTable(const RatioReporter& reporter, const std::vector<RatioRow>& rows,
                     std::ostream& out) {
    const char* layout = "%-34s %-8s %14s %14s %8s %9s  %s\n";
    std::string table;
    std::string lastCase;
    for (const RatioRow& r : rows) {
        const double measured = reporter.nanoseconds(r.measured + "/tirvane");
        const double reference = reporter.nanoseconds(r.measured + "/" + r.reference);
        if (std::isnan(measured) && std::isnan(reference)) {
            continue;  // left out by a filter
        }
        const double ratio = measured / reference;
        std::string goal;
        std::string verdict;
        if (r.goal > 0) {
            goal = formatLine(r.strictlyBelow ? "< %.2f" : "<= %.2f", r.goal);
            if (!std::isnan(ratio)) {
                const bool met = r.strictlyBelow ? ratio < r.goal : ratio <= r.goal;
                verdict = met ? "ok" : "MISSED";
            }
        }
        const std::string shownCase = r.measured == lastCase ? "" : r.measured;
        lastCase = r.measured;
        table += formatLine(layout, shownCase.c_str(), r.reference.c_str(),
                            microseconds(measured).c_str(), microseconds(reference).c_str(),
                            std::isnan(ratio) ? "-" : formatLine("%.2f", ratio).c_str(),
                            goal.c_str(), verdict.c_str());
    }
    if (table.empty()) {
        return;
    }
    out << "\nRatios: tirvane's CPU time per iteration over the reference's (median of the "
           "repetitions)\n"
        << formatLine(layout, "case", "vs", "tirvane", "reference", "ratio", "goal", "") << table;
}
