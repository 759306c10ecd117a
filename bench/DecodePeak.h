// DecodePeak: the decode loop of the picture benchmarks that measure memory beside time:
// each iteration's peak resident growth, the largest kept as the peak_MB counter. Header
// only (every .cpp in bench/ is a benchmark of its own).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "model/picture/PictureDecoder.h"

// The process's resident size and its peak since the last reset, in bytes (/proc/self/status).
inline double StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string name = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(name, 0) == 0) return std::stod(line.substr(name.size())) * 1024;
    return 0;
}

// Resets the peak resident size to the current one.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Decodes the bytes each iteration; a decode `asExpected` refuses skips the benchmark with
// `fault`.
inline void DecodeMeasuringPeak(benchmark::State& state, const std::string& bytes,
                                const std::function<bool(const DecodedPicture&)>& asExpected, const char* fault) {
    double peak = 0;
    for (auto _ : state) {
        ResetPeak();
        const double before = StatusBytes("VmRSS");
        const DecodedPicture decoded = DecodePicture(bytes);
        peak = std::max(peak, StatusBytes("VmHWM") - before);
        if (!asExpected(decoded)) state.SkipWithError(fault);
        benchmark::DoNotOptimize(decoded.bitmap.constBits());
    }
    state.counters["peak_MB"] = peak / 1e6;
}
