#include "dsp-library/models/diezel/DiezelVH4.h"

#include "dsp-library/ModelParameterTable.h"
#include "dsp-library/devices/KorenTriodePlateCurrentModel.h"
#include "dsp-library/devices/QuadraticToLinearTriodeGridCurrentModel.h"
#include "dsp-library/devices/VantorTriodePlateCurrentModel.h"
#include "dsp-library/devices/ZoelzerTriodeGridCurrentModel.h"
#include "dsp-library/models/common/HighGainPowerStage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VantorLib
{
const double DiezelVH4::triode1Circuit[10] = {367, 5000, 120000, 2200, 500000, 1e12, 0, 1e-6, 0, 4.7e-5};
const double DiezelVH4::triode2Circuit[10] = {367, 100000, 120000, 680, 970000, 1e12, 0, 1e-6, 0, 1e-6};
const double DiezelVH4::triode3Circuit[10] = {367, 100000, 120000, 680, 500000, 1e12, 0, 1e-6, 0, 1e-6};
const double DiezelVH4::bypassedInputCircuit[20] = {367, 470000, 120000, 680,    1e7,  1e12,  0, 0, 0, 2.2e-6,
                                                    367, 120000, 0,      120000, 1e12, 45000, 0, 0, 0, 0};
const double DiezelVH4::unbypassedInputCircuit[20] = {367, 680000, 120000, 640,    1e7,  1e12,   0, 0, 0, 0,
                                                      367, 120000, 0,      120000, 1e12, 104700, 0, 0, 0, 0};
// The tenth value is carried by the pentode stage and read by nothing the model reaches.
const double DiezelVH4::powerStageHalfCircuit[11] = {463, 460, 10000, 1000, 2200, 1, 1e50, 1e50, 0, 0, 0};
const double DiezelVH4::triodeRestStates[3][4] = {
    {1.6622646690795115e-16, 247.58633038814844, 2.1892506095403297, 1.3369711797555963e-9},
    {1.914665237343585e-18, 178.71171125371495, 1.066966969564122, -2.6050243597770498e-9},
    {-1.3565123879434628e-16, 178.7117112535641, 1.0669669695632455, -8.99444322263384e-11}};

namespace
{
const ZoelzerTriodeGridCurrentModel gridLawA (1.156, 0.0003263, 11.99, 0);
const KorenTriodePlateCurrentModel plateLawA (94.08, 1.4, 1770, 630, 216, 0.424);
const QuadraticToLinearTriodeGridCurrentModel gridLawB (0.0002152147111422227, 0, 0, 5.0);
const VantorTriodePlateCurrentModel plateLawB (89.5544, 4.171717e-8, 4.2, 1.09433e-6, 50.5, 0.16);
const TriodeTubeModel tubeA{&gridLawA, &plateLawA, 62500.0, 2.3e-12, 2.4e-12, 9e-13};
const TriodeTubeModel tubeB{&gridLawB, &plateLawB, 62500.0, 2.3e-12, 2.4e-12, 9e-13};
const TriodeTubeModel tubeC{&gridLawB, &plateLawB, 62500.0, 1e-15, 1e-15, 1e-15};

// Each variant's grids (0.1 V steps up to the tops), see HighGainPowerStage::TypeGrid.
constexpr double pushLow[4] = {-231.0, -284.0, -408.0, -218.0};
constexpr double pullLow[4] = {-212.0, -261.0, -373.0, -200.0};

struct PowerStageTables
{
    HighGainPowerStage::TypeTables types[DiezelVH4::numPentodeTypes];
};

// Deterministic and the same for every instance: swept once per process, copied into each stage.
const PowerStageTables& powerStageTables()
{
    static const PowerStageTables tables = []
    {
        PowerStageTables t;
        for (int type = 0; type < DiezelVH4::numPentodeTypes; ++type)
            t.types[type] = HighGainPowerStage::sweepType (type, DiezelVH4::powerStageHalfCircuit,
                                                           {pushLow[type], pullLow[type], 386.0, 462.0, -2.1, -1.9});
        return t;
    }();
    return tables;
}

bool isUsableRate (double rate) noexcept
{
    return std::isfinite (rate) && rate > 0.0;
}

std::unique_ptr<DynamicTriodeStage> triode (const TriodeTubeModel* tube, const double* circuit, double rate)
{
    auto t = std::make_unique<DynamicTriodeStage> (tube, circuit, rate);
    t->setOutputScaling (true);
    return t;
}

template<typename F>
std::unique_ptr<DiezelVH4::Smoother<F>> smoothed (double source, float rate)
{
    return std::make_unique<DiezelVH4::Smoother<F>> (std::make_unique<F> (source, rate), DiezelVH4::smootherTolerance,
                                                     DiezelVH4::smootherStep);
}

template<typename F>
std::unique_ptr<DiezelVH4::Wrapper<F>> wrapped (double source, float rate)
{
    return std::make_unique<DiezelVH4::Wrapper<F>> (std::make_unique<F> (source, rate), 1, 0, 0, 1, 1000.0, false);
}
} // namespace

DiezelVH4::DiezelVH4 (float rate) : AudioProcessorLite<double> (rate, numModelParameters)
{
    // A rate that would reach a division as zero or not-a-number: build at a usable one instead.
    appliedRate = isUsableRate (rate) ? (double)rate : 48000.0;
    sampleRate = (float)appliedRate;
    const double r = appliedRate;
    const float fr = (float)appliedRate;

    triode1 = triode (&tubeB, triode1Circuit, r);
    triode2 = triode (&tubeC, triode2Circuit, r);
    triode3 = triode (&tubeC, triode3Circuit, r);
    const TriodeTubeModel* const solvedTubes[3] = {&tubeB, &tubeC, &tubeC};
    const double* const solvedCircuits[3] = {triode1Circuit, triode2Circuit, triode3Circuit};
    solvedStages = std::make_unique<LeadTriodeLanes> (solvedTubes, solvedCircuits, r);
    bypassedInput = std::make_unique<CathodeFollowerBypassedCathodeInputStage> (&tubeA, bypassedInputCircuit, r);
    unbypassedInput =
        std::make_unique<CathodeFollowerUnbypassedCathodeInputStage> (&tubeA, unbypassedInputCircuit, r, true);

    double power[22];
    std::copy (powerStageHalfCircuit, powerStageHalfCircuit + 11, power);
    std::copy (powerStageHalfCircuit, powerStageHalfCircuit + 11, power + 11);
    powerStage = std::make_unique<ParametricPushPullPentodeCoupledStages> (power, 1, -45.0, -1.06, r, false, false);
    const auto& tables = powerStageTables();
    for (int t = 0; t < numPentodeTypes; ++t)
        HighGainPowerStage::loadTables (*powerStage, t, tables.types[t]);

    inputFilter = std::make_unique<DiezelVH4InputFilter> (5000.0, fr);
    interstage12Channel2 = smoothed<DiezelVH4Interstage12Channel2> (triode1->getParallelResistance(), fr);
    interstage23Channel2 = smoothed<DiezelVH4Interstage23Channel2> (triode2->getParallelResistance(), fr);
    interstage12Channel3 = smoothed<DiezelVH4Interstage12Channel3> (triode1->getParallelResistance(), fr);
    interstage23Channel3 = std::make_unique<DiezelVH4Interstage23Channel3> (triode3->getParallelResistance(), fr);
    powerAmp = wrapped<DiezelVH4LinearizedPowerAmp> (1000.0, fr);
    tonestackChannel2 = wrapped<DiezelVH4TonestackChannel2> (triode2->getParallelResistance(), fr);
    tonestackChannel3 = wrapped<DiezelVH4TonestackChannel3> (triode3->getParallelResistance(), fr);


    channel = 0;
    ModelParameterTable::diezelVH4.nameRecords (parameters.get());
    for (std::int32_t i = 0; i < numModelParameters; ++i)
        setParameter (i, parameters[i].value);
    applyRequests();

    triode1->setInitialState (triodeRestStates[0], true);
    triode2->setInitialState (triodeRestStates[1], true);
    triode3->setInitialState (triodeRestStates[2], true);
    for (int lane = 0; lane < 3; ++lane)
        solvedStages->setInitialState (lane, triodeRestStates[lane]);
    powerStage->setVariantBias (0, -45.0, -45.0);
    powerStage->setVariantBias (1, -45.0, -45.0);
    powerStage->setVariantBias (2, -57.0, -57.0);
}

DiezelVH4::~DiezelVH4() = default;

void DiezelVH4::setSampleRate (float rate)
{
    if (!isUsableRate (rate))
    {
        sampleRate = (float)appliedRate;
        return;
    }
    appliedRate = rate;
    inputFilter->setSampleRate (rate);
    interstage12Channel2->setSampleRate (rate);
    interstage23Channel2->setSampleRate (rate);
    interstage12Channel3->setSampleRate (rate);
    interstage23Channel3->setSampleRate (rate);
    tonestackChannel2->setSampleRate (rate);
    tonestackChannel3->setSampleRate (rate);
    triode1->setSampleRate (rate);
    triode2->setSampleRate (rate);
    triode3->setSampleRate (rate);
    solvedStages->setSampleRate (rate);
    bypassedInput->setSampleRate (rate);
    unbypassedInput->setSampleRate (rate);
    powerAmp->setSampleRate (rate);
    powerStage->setSampleRate (rate);
}

void DiezelVH4::setParameter (std::int32_t index, float value)
{
    switch (index)
    {
    case status:
        applyStatus (value);
        break;
    case channelParameter:
        // trunc(2 x value), one less above 1: 0 below 0.5, 1 from 0.5 on; NaN on channel 2.
        requestedChannel.store (value >= 0.5f ? 1 : 0, std::memory_order_relaxed);
        break;
    case ch2Gain:
        interstage12Channel2->setParameter (0, value);
        break;
    case ch2Bright:
        interstage23Channel2->setParameter (0, value);
        break;
    case ch3Gain:
        interstage12Channel3->setParameter (0, value);
        break;
    case ch2Bass:
    case ch2Mids:
    case ch2Treble:
    case ch2Volume:
        tonestackChannel2->setParameter (index - ch2Bass, value);
        break;
    case ch3Bass:
    case ch3Mids:
    case ch3Treble:
    case ch3Volume:
        tonestackChannel3->setParameter (index - ch3Bass, value);
        break;
    case masterVolume:
        powerAmp->setParameter (0, value);
        break;
    case deep:
        powerAmp->setParameter (1, value);
        break;
    case presence:
        powerAmp->setParameter (2, value);
        break;
    case biasMain:
    case biasPush:
    case biasPull:
        powerRequests.requestBias (index - biasMain, value);
        break;
    case pentodesType:
        powerRequests.requestType (value);
        break;
    default:
        break;
    }
}

void DiezelVH4::applyRequests() noexcept
{
    channel = requestedChannel.load (std::memory_order_relaxed);
    powerRequests.apply (*powerStage);
}

void DiezelVH4::reset()
{
    inputFilter->reset();
    interstage12Channel2->reset();
    interstage23Channel2->reset();
    interstage12Channel3->reset();
    interstage23Channel3->reset();
    tonestackChannel2->reset();
    tonestackChannel3->reset();
    triode1->reset();
    triode2->reset();
    triode3->reset();
    solvedStages->reset();
    bypassedInput->reset();
    unbypassedInput->reset();
    powerAmp->reset();
    powerStage->reset();
}

double DiezelVH4::processChannel2Sample (double x) noexcept
{
    x = inputFilter->processSample (x);
    x = triode1->processSample (x);
    x = interstage12Channel2->processSample (x);
    x = triode2->processSample (x);
    x = interstage23Channel2->processSample (x);
    x = bypassedInput->processSample (x);
    x = tonestackChannel2->processSample (x);
    x = unbypassedInput->processSample (x);
    x = powerAmp->processSample (x);
    return powerStage->processSample (powerStageDrive * x);
}

double DiezelVH4::processChannel3Sample (double x) noexcept
{
    x = inputFilter->processSample (2.0 * x);
    x = triode1->processSample (x);
    x = interstage12Channel3->processSample (x);
    x = triode3->processSample (x);
    x = interstage23Channel3->processSample (x);
    x = bypassedInput->processSample (x);
    x = tonestackChannel3->processSample (x);
    x = unbypassedInput->processSample (x);
    x = powerAmp->processSample (x);
    return powerStage->processSample (powerStageDrive * x);
}

void DiezelVH4::renderMonoSerial (const double* input, double* output, std::int32_t n) noexcept
{
    if (n < 1)
        return;
    applyRequests();
    for (std::int32_t i = 0; i < n; ++i)
        output[i] = channel == 0 ? processChannel2Sample (input[i]) : processChannel3Sample (input[i]);
    for (std::int32_t i = 0; i < n; ++i)
        output[i] *= outputGain;
}

// A pipeline over runs of the block, each stage a run behind the one before: at step k the first
// triode solves run k and the channel's second triode run k - 1, as two lanes of one Newton solve,
// while the first cathode-follower stage works on run k - 2 and the power stage on run k - 3, sample
// by sample in one loop (the follower with the interstage network before it), so their recursions
// overlap the solve's. The linear stages between them run
// over whole runs. Every stage still sees its own samples in order, so the result is the serial
// chain's. out[] is written only below every index of in[] still to be read, so the two may be the
// same array.
template<int ch>
void DiezelVH4::renderRuns (const double* in, double* out, int n) noexcept
{
    constexpr int d = runLength;
    constexpr int second = ch == 2 ? 1 : 2;
    const double inputScale = ch == 2 ? 1.0 : 2.0;
    auto countOf = [n] (int run)
    { return run < 0 || run * runLength >= n ? 0 : std::min (n - run * runLength, runLength); };
    const int runs = (n + d - 1) / d;
    auto interstage23 = [this] (double x) noexcept
    {
        using Bright = Smoother<DiezelVH4Interstage23Channel2>;
        if constexpr (ch == 2)
            return interstage23Channel2->Bright::processSample (x);
        else
            return interstage23Channel3->processSample (x);
    };

    for (int k = 0; k < runs + 3; ++k)
    {
        const int cA = countOf (k), cB = countOf (k - 1), cF = countOf (k - 2), cP = countOf (k - 3);
        for (int i = 0; i < cA; ++i)
            firstIn[i] = inputScale * in[k * d + i];
        inputFilter->processBlock (firstIn, firstIn, cA);
        const unsigned both = 1u | (1u << second);
        const int solved = std::max (cA, cB);
        // secondOut[j] still holds run k - 2 until the solve overwrites it with run k - 1.
        for (int j = 0; j < solved; ++j)
        {
            if (j < cF)
                follower[j] = bypassedInput->processSample (interstage23 (secondOut[j]));
            if (j < cP)
                out[(k - 3) * d + j] = powerStage->processSample (powerStageDrive * power[j]);
            const unsigned mask = j < cA ? (j < cB ? both : 1u) : (1u << second);
            double x[3] = {firstIn[j], 0.0, 0.0}, y[3] = {0.0, 0.0, 0.0};
            x[second] = secondIn[j];
            solvedStages->process (mask, x, y);
            firstOut[j] = y[0];
            secondOut[j] = y[second];
        }
        for (int j = solved; j < cF; ++j)
            follower[j] = bypassedInput->processSample (interstage23 (secondOut[j]));
        for (int j = solved; j < cP; ++j)
            out[(k - 3) * d + j] = powerStage->processSample (powerStageDrive * power[j]);

        // Run k - 2 on to the power stage's input, run k on to the second triode's.
        if constexpr (ch == 2)
            tonestackChannel2->processBlock (follower, power, cF);
        else
            tonestackChannel3->processBlock (follower, power, cF);
        for (int i = 0; i < cF; ++i)
            power[i] = unbypassedInput->processSample (power[i]);
        powerAmp->processBlock (power, power, cF);
        if constexpr (ch == 2)
        {
            using Gain = Smoother<DiezelVH4Interstage12Channel2>;
            for (int i = 0; i < cA; ++i)
                secondIn[i] = interstage12Channel2->Gain::processSample (firstOut[i]);
        }
        else
        {
            using Gain = Smoother<DiezelVH4Interstage12Channel3>;
            for (int i = 0; i < cA; ++i)
                secondIn[i] = interstage12Channel3->Gain::processSample (firstOut[i]);
        }
    }
}

void DiezelVH4::renderMono (const double* input, double* output, std::int32_t n)
{
    if (n < 1)
        return;
    applyRequests();
    if (channel == 0)
        renderRuns<2> (input, output, n);
    else
        renderRuns<3> (input, output, n);
    for (std::int32_t i = 0; i < n; ++i)
        output[i] *= outputGain;
}
} // namespace VantorLib
