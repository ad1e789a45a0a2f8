#pragma once

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// Prints the usual console report (plain text when the output is no terminal, so that a pipe or
// a file gets no colour codes) and keeps the time of every benchmark of the run, so that a
// program can state its targets as ratios of times measured in the same run. A benchmark run
// with repetitions counts by the median of them, otherwise by its one run.
// For a side of a ratio: five repetitions, counted by their median (`->Apply(medianOfFive)`).
inline void medianOfFive(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Repetitions(5)->ReportAggregatesOnly(true);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                m_times[name] = run.GetAdjustedRealTime();
        }
    }

    // Time of `measured` over time of `baseline`; negative when either did not run.
    double ratio(const std::string& measured, const std::string& baseline) const
    {
        const double m = time(measured);
        const double b = time(baseline);
        return m < 0 || b <= 0 ? -1 : m / b;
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
    double time(const std::string& name) const
    {
        if (const auto median = m_medians.find(name); median != m_medians.end())
            return median->second;
        const auto single = m_times.find(name);
        return single == m_times.end() ? -1 : single->second;
    }

    std::map<std::string, double> m_medians;
    std::map<std::string, double> m_times;
};
