// The custom amp's built-in boost at 176.4 kHz (a 44.1 kHz host at 4x) over the guitar test phrase,
// continuous, against the amplifier benchmarks' reference loop in the same run (see AmpModelBench.h):
// at its defaults (Gain 0), at full gain, and with Tone and Level moving every block so that the
// wrappers refactorise and crossfade.
#include "bench/AmpModelBench.h"
#include "tests/dsp-library/models/custom-amp/FenwrightPurpleNightmareTSModel.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace
{
using namespace Vantor::AmpModelBench;
using VantorTest::FenwrightPurpleNightmareTSModel;

// One block lasts 2048 / 176400 s, about 11.6 ms of audio.
constexpr double rate = 176400.0;
constexpr int block = 512 * 4;

// The benchmark library calls this afresh for each run, so each run starts with a new model.
// Within a run the model and step carry on from one iteration to the next.
void run (benchmark::State& state, std::vector<std::pair<std::int32_t, float>> parameters, bool moveKnobs)
{
    const auto phrase = Vantor::TestPhrase::guitar (rate);
    std::vector<double> out (phrase.size());
    FenwrightPurpleNightmareTSModel model ((float)rate);
    // The knobs are set before the first timed block, so this is not in modelSeconds. An empty
    // list leaves the model as its constructor set it.
    for (const auto& [index, value] : parameters)
    {
        model.parameters[index].value = value;
        model.setParameter (index, value);
    }
    std::int64_t step = 0;
    double modelSeconds = 0.0, referenceSeconds = 0.0;
    for (auto _ : state)
    {
        // The reference runs in every iteration but before start is taken, so a change in machine
        // speed during the run touches both sums and largely cancels in the ratio. It shares out
        // with the model, which then overwrites it.
        referenceSeconds += referenceLoop (phrase, out);
        const double start = threadCpuSeconds();
        for (size_t at = 0; at < phrase.size(); at += block)
        {
            if (moveKnobs)
            {
                // step 0 gives 0.0, step 63 gives 1.0 and step 64 jumps back to 0.0, while
                // parameter 3 runs the opposite way. The setParameter calls lie inside the timed
                // interval, so what they cost is counted.
                const float v = (float)(step++ % 64) / 63.0f;
                model.setParameter (2, v);
                model.setParameter (3, 1.0f - v);
            }
            model.processMono (phrase.data() + at, out.data() + at, (int)std::min<size_t> (block, phrase.size() - at));
        }
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
        const double t = threadCpuSeconds() - start;
        modelSeconds += t;
        state.SetIterationTime (t);
    }
    const double samplesRun = (double)state.iterations() * (double)phrase.size();
    state.SetItemsProcessed ((std::int64_t)samplesRun);
    state.counters["ns_per_sample"] = 1e9 * modelSeconds / samplesRun;
    // The divisor is the length of the audio in seconds: 1000 ns per sample would give 0.1764
    // here.
    state.counters["cpu_s_per_s"] = modelSeconds / (samplesRun / rate);
    state.counters["reference_ns_per_sample"] = 1e9 * referenceSeconds / samplesRun;
    state.counters["ratio_vs_reference"] = modelSeconds / referenceSeconds;
}

void registerAll()
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::int32_t, float>> parameters;
        bool move;
    };
    // The lambda copies c, because the list of cases is gone when the benchmark runs.
    for (const auto& c : {Case{"Boost/Defaults", {}, false}, Case{"Boost/FullGain", {{1, 1.0f}}, false},
                          Case{"Boost/ToneLevelMoving", {{1, 0.5f}}, true}})
        benchmark::RegisterBenchmark (c.name, [c] (benchmark::State& s) { run (s, c.parameters, c.move); })
            ->UseManualTime()
            ->Unit (benchmark::kMillisecond)
            ->MinTime (2.0);
}

// Initialising this constant registers the cases during static initialisation; the comma
// expression only supplies its value.
[[maybe_unused]] const bool registered = (registerAll(), true);
} // namespace
