// The fuzz pedal's cost per sample at 176.4 kHz (a 44.1 kHz host at 4x) over the test phrase,
// against the shared reference loop (one tanh and one biquad per sample) in the same run, with the
// circuit solver's mean Newton iterations per sample. Blocks of 512 host samples.
#include "bench/AmpModelBench.h"
#include "dsp-library/models/WayHugeSwollenPickleMKII/WayHugeSwollenPickleMKII.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace
{
using Vantor::AmpModelBench::referenceLoop;
using Vantor::AmpModelBench::threadCpuSeconds;
using Knobs = std::vector<std::pair<int, float>>;

constexpr double rate = 176400.0;
constexpr int blockSize = 2048;

// Each run builds its own pedal, whose state then carries over from iteration to iteration, so the
// phrase repeats without a reset.
void run (benchmark::State& state, const Knobs& knobs, double inputGain)
{
    // The phrase is scaled once in this local copy, ahead of all timing. The reference loop gets
    // the scaled signal too, so both sides of the ratio see the same input.
    auto phrase = Vantor::TestPhrase::guitar (rate);
    for (double& x : phrase)
        x *= inputGain;
    std::vector<double> out (phrase.size());
    auto pedal = std::make_unique<VantorLib::WayHugeSwollenPickleMKII> ((float)rate);
    for (const auto& [index, value] : knobs)
    {
        pedal->parameters[index].value = value;
        pedal->setParameter (index, value);
    }
    // The counters are read through this reference again after the loop, so it has to refer to the
    // pedal's own circuit and not to a snapshot.
    const auto& circuit = pedal->getCircuit();
    double seconds = 0.0, referenceSeconds = 0.0;
    // Taking the counts here leaves out whatever the constructor and the knob settings added, so
    // the differences below belong to the timed blocks alone.
    const std::uint64_t startIterations = circuit.totalIterations, startFailures = circuit.failedSamples;
    for (auto _ : state)
    {
        referenceSeconds += referenceLoop (phrase, out);
        const double start = threadCpuSeconds();
        // The last block takes what remains of the phrase, so its length need not be a multiple of
        // 2048.
        for (size_t at = 0; at < phrase.size(); at += (size_t)blockSize)
            pedal->processMono (phrase.data() + at, out.data() + at,
                                (int)std::min<size_t> ((size_t)blockSize, phrase.size() - at));
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
        const double t = threadCpuSeconds() - start;
        seconds += t;
        // Only the pedal's time is handed over, so the minimum time set in add counts the pedal
        // and not the reference loop.
        state.SetIterationTime (t);
    }
    const double samples = (double)state.iterations() * (double)phrase.size();
    state.SetItemsProcessed ((std::int64_t)samples);
    state.counters["ns_per_sample"] = 1e9 * seconds / samples;
    state.counters["cpu_s_per_s"] = seconds / (samples / rate);
    state.counters["reference_ns_per_sample"] = 1e9 * referenceSeconds / samples;
    state.counters["ratio_vs_reference"] = seconds / referenceSeconds;
    state.counters["newton_iterations_per_sample"] = (double)(circuit.totalIterations - startIterations) / samples;
    // This is a total over the whole run, unlike the mean above it, so it can grow with the number
    // of iterations.
    state.counters["failed_samples"] = (double)(circuit.failedSamples - startFailures);
}

void add (const char* name, Knobs knobs, double inputGain)
{
    // The captures are copies because add has returned long before the library calls the lambda.
    benchmark::RegisterBenchmark (name, [knobs, inputGain] (benchmark::State& s) { run (s, knobs, inputGain); })
        ->UseManualTime()
        ->Unit (benchmark::kMillisecond)
        ->MinTime (1.0);
}

[[maybe_unused]] const bool registered = []
{
    add ("Fuzz/Defaults/176k", {}, 1.0);
    add ("Fuzz/FullSustainCrunch/176k", {{2, 1.0f}, {4, 1.0f}, {3, 0.5f}}, 1.0);
    // The input gain of 4 raises the phrase by about 12 dB with the knobs left alone.
    add ("Fuzz/Defaults/Hot4x/176k", {}, 4.0);
    return true;
}();
} // namespace
