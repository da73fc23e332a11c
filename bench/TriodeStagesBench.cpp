// Triode stages: per-sample cost of each stage kind at 176.4 kHz against a plain tanh loop
// measured in the same run (the dynamic stage's Newton solve per sample is the one to watch),
// and the construction cost of each kind (sweeps and tabulation).
#include "dsp-library/devices/DeviceConstants.h"
#include "dsp-library/triode/CathodeFollowerBypassedCathodeInputStage.h"
#include "dsp-library/triode/CathodeFollowerUnbypassedCathodeInputStage.h"
#include "dsp-library/triode/CathodyneStage.h"
#include "dsp-library/triode/DynamicTriodeStage.h"
#include "dsp-library/triode/FullyBypassedCathodeTriodeStage.h"
#include "dsp-library/triode/HalfBypassedCathodeTriodeStage.h"
#include "dsp-library/triode/UnbypassedCathodeTriodeStage.h"
#include "dsp-library/triode/UnbypassedCathodeWithLoadToGridFeedbackTriodeStage.h"

#include "bench/TanhReference.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

using namespace VantorLib;

namespace
{
// One block is 512 / 176400 s, about 2.9 ms of audio. The stages, the test signal and the
// real-time share all take this rate, and the counter name in processBlock spells it out, so a new
// rate needs a new name there too.
constexpr double rate = 176400.0;
constexpr int blockSize = 512;

// The value arrays below are laid out for one stage type each and run from 9 to 20 entries. Equal
// length does not make them interchangeable: highGainFirst and leadSixth both hold ten values but
// feed different constructors.
const double highGainFirst[10] = {309, 73000, 180000, 1800, 500000, 1e12, 2.2e-11, 2.2e-8, 0, 4.7e-6};
const double leadThird[12] = {309, 60000, 100000, 3000, 470000, 1e12, 0, 2.2e-8, 0, 2.2e-6, 1500, 1500};
const double bassGain[9] = {367, 300000, 47000, 1500, 500000, 1e12, 0, 1e-6, 0};
const double leadSixth[10] = {380, 500000, 100000, 2200, 500000, 1e12, 0, 1e-6, 0, 1e6};
const double leadInverter[13] = {380, 10000, 1e6, 100, 1000, 100000, 50000, 1e12, 1e12, 0, 0, 0, 0};
const double bassInput[20] = {367, 50000,  220000, 3300,  1e7,  1e12,   0, 0, 0, 0,
                              367, 220000, 0,      47000, 1e12, 100000, 0, 0, 0, 0};
const double highGainInput[20] = {367, 470000, 120000, 680,    1e7,  1e12,  0, 0, 0, 2.2e-6,
                                  367, 120000, 0,      120000, 1e12, 45000, 0, 0, 0, 0};
const double leadA[10] = {340, 83000, 210000, 1820, 500000, 1e12, 0, 1e-6, 0, 1e-6};
// Starting state handed to the stage built from leadA, so the two arrays are to be changed as a
// pair.
const double leadARest[4] = {-2.1610607560241108e-19, 169.52678119765918, 1.4774345629585617, -1.346950705048084e-09};

// The functions from here on are factories rather than shared objects, so each benchmark run
// starts with a new stage and no state left by an earlier run.
std::unique_ptr<FullyBypassedCathodeTriodeStage> fully()
{
    return std::make_unique<FullyBypassedCathodeTriodeStage> (&triodeTubeKoren, highGainFirst, rate);
}
std::unique_ptr<HalfBypassedCathodeTriodeStage> half()
{
    return std::make_unique<HalfBypassedCathodeTriodeStage> (&triodeTubeKoren, leadThird, rate);
}
std::unique_ptr<UnbypassedCathodeTriodeStage> unbypassed()
{
    return std::make_unique<UnbypassedCathodeTriodeStage> (&triodeTubeKoren, bassGain, 0, rate);
}
std::unique_ptr<UnbypassedCathodeWithLoadToGridFeedbackTriodeStage> feedback()
{
    return std::make_unique<UnbypassedCathodeWithLoadToGridFeedbackTriodeStage> (&triodeTubeKoren, leadSixth, 0, rate);
}
std::unique_ptr<CathodyneStage> cathodyne()
{
    return std::make_unique<CathodyneStage> (&triodeTubeKoren, leadInverter, 1, rate);
}
std::unique_ptr<CathodeFollowerUnbypassedCathodeInputStage> followerUnbypassed()
{
    return std::make_unique<CathodeFollowerUnbypassedCathodeInputStage> (&triodeTubeKoren, bassInput, rate, true);
}
std::unique_ptr<CathodeFollowerBypassedCathodeInputStage> followerBypassed()
{
    return std::make_unique<CathodeFollowerBypassedCathodeInputStage> (&triodeTubeKoren, highGainInput, rate);
}
std::unique_ptr<DynamicTriodeStage> dynamic()
{
    // This stage runs on a different tube model from the other seven, so its cost relative to
    // theirs reflects the model as well as the stage.
    auto stage = std::make_unique<DynamicTriodeStage> (&triodeTubeVantorIdeal, leadA, rate);
    // Both setup calls belong to the factory, so the construction benchmark of this stage times
    // them too.
    stage->setOutputScaling (true);
    stage->setInitialState (leadARest, true);
    return stage;
}

// Times one stage over the same block again and again. The stage is not reset between passes, and
// 512 samples of 220 Hz cover only about 0.64 of a cycle, so at 2 V the input reaches its positive
// peak but jumps from about -1.5 V back to 0 at each block boundary.
template<typename Make>
void processBlock (benchmark::State& state, Make make, double amplitude)
{
    const auto in = TanhReference::testSignal (amplitude, rate, blockSize);
    std::vector<double> out (in.size());
    auto stage = make();
    // Measured on the same input right before the stage, outside both the library's timing and the
    // clock below. It costs 4000 x 512, about two million, tanh calls per run.
    const double reference = TanhReference::secondsPerSample (in);
    // The report needs the elapsed seconds while this function is still running, so the loop is
    // also timed by hand. Keep setup work above this line.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        for (int n = 0; n < blockSize; ++n)
            out[n] = stage->processSample (in[n]);
        // The output is never read, so without these two calls the compiler could drop the whole
        // sample loop.
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
    // Read before anything else after the loop. For example, 1000 passes in 51.2 ms are 512000
    // samples at 100 ns each, which is 1.76 percent of real time at this rate.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    TanhReference::report (state, elapsed.count(), reference, blockSize, rate, "percent_of_realtime_at_176k4");
}

// The object made in each pass is a temporary that dies in the same pass, so the figure includes
// destruction as well as construction.
template<typename Make>
void construct (benchmark::State& state, Make make)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (make());
}
} // namespace

// Per-sample cost; 2 V is a typical interstage level, 50 V drives into grid conduction and cut-off.
BENCHMARK_CAPTURE (processBlock, FullyBypassed, fully, 2.0);
BENCHMARK_CAPTURE (processBlock, HalfBypassed, half, 2.0);
BENCHMARK_CAPTURE (processBlock, Unbypassed, unbypassed, 2.0);
BENCHMARK_CAPTURE (processBlock, LoadToGridFeedback, feedback, 2.0);
BENCHMARK_CAPTURE (processBlock, Cathodyne, cathodyne, 2.0);
BENCHMARK_CAPTURE (processBlock, FollowerUnbypassed, followerUnbypassed, 2.0);
BENCHMARK_CAPTURE (processBlock, FollowerBypassed, followerBypassed, 2.0);
BENCHMARK_CAPTURE (processBlock, Dynamic, dynamic, 2.0);
// Same factory as the line above with 25 times the amplitude, so the two differ by signal level
// alone; the tanh reference is measured on the louder block too.
BENCHMARK_CAPTURE (processBlock, DynamicHardDrive, dynamic, 50.0);

BENCHMARK_CAPTURE (construct, FullyBypassed, fully)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (construct, HalfBypassed, half)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (construct, Unbypassed, unbypassed)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (construct, LoadToGridFeedback, feedback)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (construct, Cathodyne, cathodyne)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (construct, FollowerUnbypassed, followerUnbypassed)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (construct, FollowerBypassed, followerBypassed)->Unit (benchmark::kMillisecond);
// Shown in microseconds while the other construction figures are in milliseconds; mind the unit
// when comparing them.
BENCHMARK_CAPTURE (construct, Dynamic, dynamic)->Unit (benchmark::kMicrosecond);
