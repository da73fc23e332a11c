// The equaliser's and the overdrive's cost per sample at 176.4 kHz (a 44.1 kHz host at 4x, the
// rate the overdrive runs at in the chain), over the test phrase, against the shared reference loop
// (one tanh and one biquad per sample) in the same run. The equaliser also at 48 kHz, where the
// processor runs it. Blocks of 512 host samples.
#include "bench/AmpModelBench.h"
#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110Simplified.h"
#include "simulation/amp/GorvathODModel.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using Vantor::AmpModelBench::referenceLoop;
using Vantor::AmpModelBench::threadCpuSeconds;
using Process = std::function<void (const double*, double*, int)>;

struct Case
{
    double rate;
    int blockSize;
    std::function<Process (double rate)> make;
};

void run (benchmark::State& state, const Case& c)
{
    const auto phrase = Vantor::TestPhrase::guitar (c.rate);
    std::vector<double> out (phrase.size());
    Process process = c.make (c.rate);
    double seconds = 0.0, referenceSeconds = 0.0;
    for (auto _ : state)
    {
        referenceSeconds += referenceLoop (phrase, out);
        const double start = threadCpuSeconds();
        for (size_t at = 0; at < phrase.size(); at += (size_t)c.blockSize)
            process (phrase.data() + at, out.data() + at,
                     (int)std::min<size_t> ((size_t)c.blockSize, phrase.size() - at));
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
        const double t = threadCpuSeconds() - start;
        seconds += t;
        state.SetIterationTime (t);
    }
    const double samples = (double)state.iterations() * (double)phrase.size();
    state.SetItemsProcessed ((std::int64_t)samples);
    state.counters["ns_per_sample"] = 1e9 * seconds / samples;
    state.counters["cpu_s_per_s"] = seconds / (samples / c.rate);
    state.counters["reference_ns_per_sample"] = 1e9 * referenceSeconds / samples;
    state.counters["ratio_vs_reference"] = seconds / referenceSeconds;
}

Process equaliser (double rate, std::vector<std::pair<int, float>> knobs)
{
    auto eq = std::make_shared<VantorLib::FocusriteIsa110Simplified> ((float)rate);
    for (const auto& [index, value] : knobs)
        eq->setParameter (index, value);
    return [eq] (const double* in, double* out, int n) { eq->processMono (in, out, n); };
}

Process overdrive (double rate, std::vector<std::pair<int, float>> knobs)
{
    auto pedal = std::make_shared<Vantor::GorvathODModel> ("OD", (float)rate);
    pedal->setMaximumBlockSize (2048);
    for (const auto& [index, value] : knobs)
        pedal->setParameter (index, value);
    return [pedal] (const double* in, double* out, int n) { pedal->processMono (in, out, n); };
}

// Every stage in use: high-pass on, low-pass at 12.5 kHz, both shelves and both bands turned.
const std::vector<std::pair<int, float>> shapedEq{{1, 0.3f}, {2, 0.4f}, {3, 0.6f}, {4, 0.8f},
                                                  {5, 0.3f}, {6, 0.2f}, {8, 0.7f}, {11, 0.3f}};
const std::vector<std::pair<int, float>> leadOverdrive{{1, 1.0f}, {4, 1.0f}, {5, 1.0f}, {6, 1.0f}};

void add (const char* name, Case c)
{
    benchmark::RegisterBenchmark (name, [c] (benchmark::State& state) { run (state, c); })
        ->UseManualTime()
        ->Unit (benchmark::kMillisecond)
        ->MinTime (1.0);
}

[[maybe_unused]] const bool registered = []
{
    add ("Equaliser/Defaults/176k", {176400.0, 2048, [] (double r) { return equaliser (r, {}); }});
    add ("Equaliser/Shaped/176k", {176400.0, 2048, [] (double r) { return equaliser (r, shapedEq); }});
    add ("Equaliser/Shaped/48k", {48000.0, 512, [] (double r) { return equaliser (r, shapedEq); }});
    add ("Overdrive/Defaults/176k", {176400.0, 2048, [] (double r) { return overdrive (r, {{1, 0.5f}}); }});
    add ("Overdrive/Lead/176k", {176400.0, 2048, [] (double r) { return overdrive (r, leadOverdrive); }});
    return true;
}();
} // namespace
