#pragma once

// The reference the tube-stage benchmarks measure against in the same run: a plain tanh loop over
// the same 220 Hz test block, and the counters that relate a stage's per-sample cost to it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace TanhReference
{
// blockSize samples of a 220 Hz sine of the given amplitude at the given rate.
inline std::vector<double> testSignal (double amplitude, double rate, int blockSize)
{
    std::vector<double> in (blockSize);
    for (int n = 0; n < blockSize; ++n)
        in[n] = amplitude * std::sin (2.0 * M_PI * 220.0 * n / rate);
    return in;
}

// Seconds per sample of y = tanh(x) over the same block.
inline double secondsPerSample (const std::vector<double>& in)
{
    std::vector<double> out (in.size());
    const int reps = 4000;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < reps; ++r)
    {
        for (size_t n = 0; n < in.size(); ++n)
            out[n] = std::tanh (in[n] * 0.025);
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / (reps * static_cast<double> (in.size()));
}

// Items, cost per sample, the tanh cost, their ratio and the share of real time at the rate, for a
// run of state.iterations() blocks that took elapsedSeconds.
inline void report (benchmark::State& state, double elapsedSeconds, double referenceSecondsPerSample, int blockSize,
                    double rate, const std::string& realtimeCounter)
{
    const double perSample = elapsedSeconds / (static_cast<double> (state.iterations()) * blockSize);
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["ns_per_sample"] = perSample * 1e9;
    state.counters["tanh_ns_per_sample"] = referenceSecondsPerSample * 1e9;
    state.counters["ratio_vs_tanh"] = perSample / referenceSecondsPerSample;
    state.counters[realtimeCounter] = 100.0 * perSample * rate;
}
} // namespace TanhReference
