// Push-pull power stage: per-sample cost at 176.4 kHz against a plain tanh loop measured in the
// same run, and the construction cost with and without the curve sweeps.
#include "dsp-library/devices/ParametricPushPullPentodeCoupledStages.h"

#include "bench/TanhReference.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

using namespace VantorLib;

namespace
{
constexpr double rate = 176400.0;
constexpr int blockSize = 512;
const PentodeStageCircuit half{525, 510, 4700, 1500, 2200, 1, 1e50, 1e50, 0, 0, 0};
// Both halves use the same component values, so the circuit is symmetric.
const PushPullPentodeCircuit circuit{half, half};

// Both vectors need at least three entries, where index t goes to variant t. The tables are passed
// as views while the caller's vectors keep owning them; here these belong to the static object
// behind tables().
std::unique_ptr<ParametricPushPullPentodeCoupledStages>
modelPowerStage (const std::vector<PentodeCurveTables>& pushTables, const std::vector<PentodeCurveTables>& pullTables)
{
    auto stage =
        std::make_unique<ParametricPushPullPentodeCoupledStages> (circuit, 1, -45.0, -1.06, rate, false, false);
    for (int t = 0; t < 3; ++t)
    {
        stage->getVariant (t)->getPushStage()->setCurveTables (pushTables[t].view());
        stage->getVariant (t)->getPullStage()->setCurveTables (pullTables[t].view());
    }
    // Comes last, once all three variants have their curves.
    stage->updateBiasState();
    return stage;
}

struct Tables
{
    std::vector<PentodeCurveTables> push, pull;
    Tables()
    {
        // Eleven values per half, as listed in the initialiser above, times two halves makes 22.
        double values[22];
        circuit.copyTo (values);
        for (int t = 0; t < 3; ++t)
        {
            // Declared before the two stages that receive pointers to its models, so it is
            // destroyed after them.
            const PentodeTypeModels models (t);
            PushPullPentodeStage p (&models.getPush(), values, rate, false);
            PushPullPentodeStage q (&models.getPull(), values, rate, false);
            push.push_back (p.generateCurveTables());
            pull.push_back (q.generateCurveTables());
        }
    }
};

// The sweeps run once, on the first call. The benchmarks call this ahead of their timed loops, so
// that cost does not enter their results.
const Tables& tables()
{
    static const Tables t;
    return t;
}
} // namespace

static void BM_PowerStageProcessBlock (benchmark::State& state)
{
    const auto in = TanhReference::testSignal (40.0, rate, blockSize);
    std::vector<double> out (in.size());
    auto stage = modelPowerStage (tables().push, tables().pull);
    const double reference = TanhReference::secondsPerSample (in);
    // One clock spans all iterations, so reading it costs nothing per block. The reference is
    // measured on the same input just before.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        stage->processBlock (in.data(), out.data(), blockSize);
        benchmark::DoNotOptimize (out.data());
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    TanhReference::report (state, elapsed.count(), reference, blockSize, rate, "percent_of_realtime_at_176k4");
}
BENCHMARK (BM_PowerStageProcessBlock);

static void BM_TanhReference (benchmark::State& state)
{
    const auto in = TanhReference::testSignal (40.0, rate, blockSize);
    std::vector<double> out (in.size());
    for (auto _ : state)
    {
        for (size_t n = 0; n < in.size(); ++n)
            out[n] = std::tanh (in[n] * 0.025);
        benchmark::DoNotOptimize (out.data());
        // Makes the compiler treat the stores to out as visible, so it cannot drop the repeated
        // loop whose result never changes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_TanhReference);

// What the amplifier models do: build all seven variants without sweeps, load three types'
// tables (one spline per curve) and set the biases.
static void BM_PowerStageConstructionFromTables (benchmark::State& state)
{
    // Fetched before the loop so that only construction and table loading are timed. The temporary
    // stage is also destroyed within the iteration, which counts towards it.
    const auto& t = tables();
    for (auto _ : state)
        benchmark::DoNotOptimize (modelPowerStage (t.push, t.pull));
}
BENCHMARK (BM_PowerStageConstructionFromTables)->Unit (benchmark::kMillisecond);

// Building all seven variants with their own sweeps (thousands of 4 x 4 Newton solves per half).
static void BM_PowerStageConstructionWithSweeps (benchmark::State& state)
{
    // The first flag is true here and false in modelPowerStage: it turns on the sweeps. Each
    // iteration repeats them in full, so the registration fixes the count at three.
    for (auto _ : state)
        benchmark::DoNotOptimize (
            std::make_unique<ParametricPushPullPentodeCoupledStages> (circuit, 1, -45.0, -1.06, rate, true, false));
}
BENCHMARK (BM_PowerStageConstructionWithSweeps)->Unit (benchmark::kMillisecond)->Iterations (3);
