// The console table as usual, keeping each benchmark's median for the
// ratios a benchmark program prints after it.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace affine {

class TMedianReporter : public benchmark::ConsoleReporter {
public:
    using benchmark::ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& reports) override
    {
        benchmark::ConsoleReporter::ReportRuns(reports);
        for (const Run& r : reports)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                Medians[r.run_name.args.empty() ? r.run_name.function_name
                                                : r.run_name.function_name + "/" + r.run_name.args] = r;
    }

protected:
    // By the benchmark's name, "/" and its argument where it has one.
    std::map<std::string, Run> Medians;
};

} // namespace affine
