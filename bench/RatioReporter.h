// RatioReporter: the console reporter of the benchmarks that print one benchmark's time
// over another's at the end: it keeps the mean real time of every run, and its processor
// time (on a loaded machine the work a run does shows in the one better than in the other). Header only (every
// .cpp in bench/ is a benchmark of its own).
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0) {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
                cpu[run.benchmark_name()] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> cpu;
};
