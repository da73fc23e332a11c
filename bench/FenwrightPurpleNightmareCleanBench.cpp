// The custom model's two clean preamp circuits alone (solveCleanBlock) over the test phrase at 192 kHz
// as their grid voltage, silent, at the phrase's level and driven 8x, in 2048-sample blocks, with the shared
// reference loop in the same run and the mean iterations per sample of the two circuits together.
#include "dsp-library/devices/DeviceConstants.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareCleanCircuits.h"

#include "bench/AmpModelBench.h"

namespace
{
using namespace Vantor::AmpModelBench;

void runCase (benchmark::State& state, double gain)
{
    auto phrase = Vantor::TestPhrase::guitar (modelRate);
    for (auto& v : phrase)
        v *= gain;
    std::vector<double> out (phrase.size());
    VantorLib::CleanInputCircuit input (&VantorLib::triodeTubeVantor, (float)modelRate);
    VantorLib::CleanOutputCircuit output (&VantorLib::triodeTubeVantor, (float)modelRate);
    double modelSeconds = 0.0, referenceSeconds = 0.0;
    std::int64_t iterations = 0;
    for (auto _ : state)
    {
        referenceSeconds += referenceLoop (phrase, out);
        const double start = threadCpuSeconds();
        for (size_t at = 0; at < phrase.size(); at += blockSize)
        {
            const int n = (int)std::min<size_t> (blockSize, phrase.size() - at);
            iterations += VantorLib::solveCleanBlock (input, output, phrase.data() + at, out.data() + at, n);
        }
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
        const double t = threadCpuSeconds() - start;
        modelSeconds += t;
        state.SetIterationTime (t);
    }
    const double samplesRun = (double)state.iterations() * (double)phrase.size();
    state.counters["ns_per_sample"] = 1e9 * modelSeconds / samplesRun;
    state.counters["ratio_vs_reference"] = modelSeconds / referenceSeconds;
    state.counters["iterations_per_sample"] = (double)iterations / samplesRun;
}
} // namespace

BENCHMARK_CAPTURE (runCase, Silence, 0.0)->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK_CAPTURE (runCase, Phrase, 1.0)->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK_CAPTURE (runCase, Driven, 8.0)->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (1.0);
