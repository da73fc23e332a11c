// The custom model's two clean preamp circuits alone (solveCleanBlock) over the test phrase at 192 kHz
// as their grid voltage, silent, at the phrase's level and driven 8x, in 2048-sample blocks, with the shared
// reference loop in the same run and the mean iterations per sample of the two circuits together; then
// the phrase through each build of the solve in turn.
#include "dsp-library/devices/DeviceConstants.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareCleanCircuits.h"

#include "bench/AmpModelBench.h"

namespace
{
using namespace Vantor::AmpModelBench;

// The phrase through both circuits in host-sized blocks; the CPU seconds it took.
double timeBlocks (VantorLib::CleanInputCircuit& input, VantorLib::CleanOutputCircuit& output,
                   const std::vector<double>& phrase, std::vector<double>& out, std::int64_t& iterations,
                   VantorLib::CleanSolveBuild build = VantorLib::CleanSolveBuild::automatic)
{
    const double start = threadCpuSeconds();
    for (size_t at = 0; at < phrase.size(); at += blockSize)
    {
        const int n = (int)std::min<size_t> (blockSize, phrase.size() - at);
        iterations += VantorLib::solveCleanBlock (input, output, phrase.data() + at, out.data() + at, n, build);
    }
    benchmark::DoNotOptimize (out.data());
    benchmark::ClobberMemory();
    return threadCpuSeconds() - start;
}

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
        const double t = timeBlocks (input, output, phrase, out, iterations);
        modelSeconds += t;
        state.SetIterationTime (t);
    }
    const double samplesRun = (double)state.iterations() * (double)phrase.size();
    state.counters["ns_per_sample"] = 1e9 * modelSeconds / samplesRun;
    state.counters["ratio_vs_reference"] = modelSeconds / referenceSeconds;
    state.counters["iterations_per_sample"] = (double)iterations / samplesRun;
}

// The phrase through each build of the solve this processor runs, the builds alternated within every
// iteration (each with its own circuits), so a swing of the machine's speed reaches them all alike.
void runBuilds (benchmark::State& state)
{
    using VantorLib::CleanSolveBuild;
    const auto phrase = Vantor::TestPhrase::guitar (modelRate);
    std::vector<double> out (phrase.size());
    struct Run
    {
        CleanSolveBuild build;
        const char* name;
        VantorLib::CleanInputCircuit input{&VantorLib::triodeTubeVantor, (float)modelRate};
        VantorLib::CleanOutputCircuit output{&VantorLib::triodeTubeVantor, (float)modelRate};
        double seconds = 0.0;
    };
    std::vector<Run> runs;
    for (const auto& [build, name] :
         {std::pair{CleanSolveBuild::baseline, "baseline"}, std::pair{CleanSolveBuild::avx, "avx"},
          std::pair{CleanSolveBuild::avx512, "avx512"}})
        if (VantorLib::cleanSolveBuildRuns (build))
            runs.push_back ({build, name});
    std::int64_t iterations = 0;
    for (auto _ : state)
    {
        double total = 0.0;
        for (auto& run : runs)
        {
            const double t = timeBlocks (run.input, run.output, phrase, out, iterations, run.build);
            run.seconds += t;
            total += t;
        }
        state.SetIterationTime (total);
    }
    const double samplesRun = (double)state.iterations() * (double)phrase.size();
    for (const auto& run : runs)
    {
        state.counters[std::string ("ns_per_sample_") + run.name] = 1e9 * run.seconds / samplesRun;
        state.counters[std::string ("vs_baseline_") + run.name] = run.seconds / runs.front().seconds;
    }
}
} // namespace

BENCHMARK (runBuilds)->Name ("Builds")->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (3.0);
BENCHMARK_CAPTURE (runCase, Silence, 0.0)->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK_CAPTURE (runCase, Phrase, 1.0)->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK_CAPTURE (runCase, Driven, 8.0)->UseManualTime()->Unit (benchmark::kMillisecond)->MinTime (1.0);
