#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Prints the usual console report and keeps the time of every benchmark of the run, so that a
// program can state its targets as ratios of times measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred)
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    // Time of `measured` over time of `baseline`; negative when either did not run.
    double ratio(const std::string& measured, const std::string& baseline) const
    {
        const auto m = m_times.find(measured);
        const auto b = m_times.find(baseline);
        return m == m_times.end() || b == m_times.end() || b->second <= 0 ? -1 : m->second / b->second;
    }

    // "target NAME ratio R limit L", with "n/a" for a ratio that could not be measured.
    static void printTarget(const char* name, double ratio, double limit)
    {
        if (ratio < 0)
            std::printf("target %s ratio n/a limit %.1f\n", name, limit);
        else
            std::printf("target %s ratio %.2f limit %.1f\n", name, ratio, limit);
    }

private:
    std::map<std::string, double> m_times;
};
