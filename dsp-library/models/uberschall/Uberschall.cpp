#include "dsp-library/models/uberschall/Uberschall.h"

#include "dsp-library/ModelParameterTable.h"
#include "dsp-library/devices/DeviceConstants.h"
#include "dsp-library/models/common/HighGainPowerStage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VantorLib
{
const double Uberschall::firstStageCircuit[10] = {309, 73000, 180000, 1800, 500000, 1e12, 2.2e-11, 2.2e-8, 0, 4.7e-6};
const double Uberschall::leadSecondStageCircuit[10] = {309,  0, 100000, 2400, 274513.2743362832,
                                                       1e12, 0, 2.2e-8, 0,    4.7e-7};
const double Uberschall::leadThirdStageCircuit[12] = {309, 0, 100000, 3000, 470000, 1e12,
                                                      0,   2.2e-8, 0, 2.2e-6, 1500, 1500};
const double Uberschall::leadFollowerCircuit[20] = {323, 470000, 100000, 820,    999999999, 1e12,  0, 0, 0, 0,
                                                    323, 100000, 0,      100000, 1e12,      45000, 0, 0, 0, 0};
const double Uberschall::phaseInverterCircuit[13] = {383, 10000, 1000000, 22000, 470, 22000, 100000,
                                                     1e12, 1e12, 0, 0, 0, 0};
const double Uberschall::cleanSecondStageCircuit[10] = {383, 0, 180000, 1500, 112500, 1e12, 0, 0, 0, 1e-5};
// The tenth value is carried by the pentode stage and read by nothing the model reaches.
const double Uberschall::powerStageHalfCircuit[11] = {525, 510, 4700, 1500, 2200, 1, 1e50, 1e50, 0, 0, 0};

namespace
{
// Each variant's grids: transfer and secondary curves from low to high in 0.1 V steps (the grid
// current curve starts where the sweep first finds grid current).
constexpr double pushLow[3] = {-252.0, -310.0, -444.0};
constexpr double pullLow[3] = {-231.0, -284.0, -407.0};
constexpr double pushHigh = 213.0, pullHigh = 249.0;

constexpr double pushGridLow = -2.1, pullGridLow = -1.9;

struct PowerStageTables
{
    HighGainPowerStage::TypeTables types[3];
};

// The sweep is deterministic and the same for every instance: made once per process (thread-safe
// static initialisation), then copied into each power stage.
const PowerStageTables& powerStageTables()
{
    static const PowerStageTables tables = [] {
        PowerStageTables t;
        for (int type = 0; type < 3; ++type)
            t.types[type] = HighGainPowerStage::sweepType (
                type, Uberschall::powerStageHalfCircuit,
                {pushLow[type], pullLow[type], pushHigh, pullHigh, pushGridLow, pullGridLow});
        return t;
    }();
    return tables;
}

bool isUsableRate (double rate) noexcept { return std::isfinite (rate) && rate > 0.0; }

template<typename Stage, size_t n>
std::unique_ptr<Stage> stage (const double (&circuit)[n], double source, double rate)
{
    double values[n];
    std::copy (circuit, circuit + n, values);
    values[1] = source;
    return std::make_unique<Stage> (&triodeTubeKoren, values, rate);
}

template<typename W, typename F>
std::unique_ptr<W> wrapped (double source, float rate)
{
    return std::make_unique<W> (std::make_unique<F> (source, rate), 1, 0, 0, 1, 1000.0, false);
}
} // namespace

Uberschall::Uberschall (float rate) : AudioProcessorLite<double> (rate, numModelParameters)
{
    // A rate that would reach a division as zero or not-a-number: build at a usable one instead.
    appliedRate = isUsableRate (rate) ? (double)rate : 48000.0;
    sampleRate = (float)appliedRate;
    const double r = appliedRate;
    const float fr = (float)appliedRate;

    firstStage = std::make_unique<FullyBypassedCathodeTriodeStage> (&triodeTubeKoren, firstStageCircuit, r);
    const double firstOut = firstStage->getOutputResistance();
    leadSecondStage = stage<FullyBypassedCathodeTriodeStage> (leadSecondStageCircuit, firstOut + 68000.0, r);
    leadThirdStage =
        stage<HalfBypassedCathodeTriodeStage> (leadThirdStageCircuit, leadSecondStage->getOutputResistance(), r);
    leadFollower = std::make_unique<CathodeFollowerUnbypassedCathodeInputStage> (&triodeTubeKoren, leadFollowerCircuit,
                                                                                r, true);
    phaseInverter = std::make_unique<CathodyneStage> (&triodeTubeKoren, phaseInverterCircuit, 1, r);
    cleanSecondStage = stage<FullyBypassedCathodeTriodeStage> (cleanSecondStageCircuit, firstOut, r);

    double power[22];
    std::copy (powerStageHalfCircuit, powerStageHalfCircuit + 11, power);
    std::copy (powerStageHalfCircuit, powerStageHalfCircuit + 11, power + 11);
    powerStage = std::make_unique<ParametricPushPullPentodeCoupledStages> (power, 1, -45.0, -1.06, r, false, false);
    const auto& tables = powerStageTables();
    for (int t = 0; t < numPentodeTypes; ++t)
        HighGainPowerStage::loadTables (*powerStage, t, tables.types[t]);

    interstage12Clean = std::make_unique<DirectFilterHandOver<UberschallInterstage12Clean>> (firstOut, fr);
    interstage12Lead = wrapped<Wrapper<UberschallInterstage12Lead, 6>, UberschallInterstage12Lead> (firstOut, fr);
    interstage23Lead = std::make_unique<UberschallInterstage23Lead> (leadSecondStage->getOutputResistance(), fr);
    interstage34Lead = std::make_unique<UberschallInterstage34Lead> (leadThirdStage->getOutputResistance(), fr);
    inputFilter = std::make_unique<UberschallInputFilter> (5000.0, fr);
    powerAmpClean = wrapped<Wrapper<UberschallLinearizedPowerAmpClean, 7>, UberschallLinearizedPowerAmpClean> (70000.0, fr);
    powerAmpClean->setParameter (1, 0.5);
    powerAmpLead = wrapped<Wrapper<UberschallLinearizedPowerAmpLead, 7>, UberschallLinearizedPowerAmpLead> (70000.0, fr);
    powerAmpLead->setParameter (1, 0.5);
    tonestackLead =
        wrapped<Wrapper<UberschallTonestackLead, 5>, UberschallTonestackLead> (leadFollower->getOutputResistance(), fr);
    tonestackClean = wrapped<Wrapper<UberschallTonestackClean, 6>, UberschallTonestackClean> (
        cleanSecondStage->getOutputResistance(), fr);


    channel = 0;
    ModelParameterTable::uberschall.nameRecords (parameters.get());
    for (std::int32_t i = 0; i < numModelParameters; ++i)
        setParameter (i, parameters[i].value);
    applyRequests();
    powerStage->setVariantBias (0, -45.0, -45.0);
    powerStage->setVariantBias (1, -45.0, -45.0);
    powerStage->setVariantBias (2, -57.0, -57.0);
}

Uberschall::~Uberschall() = default;

void Uberschall::setSampleRate (float rate)
{
    if (!isUsableRate (rate))
    {
        sampleRate = (float)appliedRate;
        return;
    }
    appliedRate = rate;
    interstage12Clean->setSampleRate (rate);
    interstage12Lead->setSampleRate (rate);
    interstage23Lead->setSampleRate (rate);
    interstage34Lead->setSampleRate (rate);
    inputFilter->setSampleRate (rate);
    tonestackLead->setSampleRate (rate);
    tonestackClean->setSampleRate (rate);
    cleanSecondStage->setSampleRate (rate);
    firstStage->setSampleRate (rate);
    leadSecondStage->setSampleRate (rate);
    leadThirdStage->setSampleRate (rate);
    leadFollower->setSampleRate (rate);
    phaseInverter->setSampleRate (rate);
    powerAmpClean->setSampleRate (rate);
    powerAmpLead->setSampleRate (rate);
    powerStage->setSampleRate (rate);
}

void Uberschall::setParameter (std::int32_t index, float value)
{
    switch (index)
    {
        case status:
            applyStatus (value);
            break;
        case channelParameter:
            // trunc(2 x value), one less above 1: 0 below 0.5, 1 from 0.5 on; out-of-range values
            // stay on the nearer channel, NaN on the clean one.
            requestedChannel.store (value >= 0.5f ? 1 : 0, std::memory_order_relaxed);
            break;
        case cleanGain:
            interstage12Clean->setParameter (1, value);
            break;
        case cleanBass:
            interstage12Clean->setParameter (0, value);
            break;
        case cleanMids:
        case cleanTreble:
        case cleanPresence:
        case cleanVolume:
            tonestackClean->setParameter (index - cleanMids, value);
            break;
        case leadGain:
            interstage12Lead->setParameter (0, value);
            break;
        case leadBass:
        case leadMids:
        case leadTreble:
            tonestackLead->setParameter (index - leadBass, value);
            break;
        case leadVolume:
            tonestackLead->setParameter (3, value);
            break;
        case leadShape:
            tonestackLead->setParameter (4, value);
            break;
        case leadPresence:
            powerAmpLead->setParameter (0, value);
            powerAmpClean->setParameter (0, value);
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

void Uberschall::applyRequests() noexcept
{
    channel = requestedChannel.load (std::memory_order_relaxed);
    powerRequests.apply (*powerStage);
}

void Uberschall::reset()
{
    interstage12Clean->reset();
    interstage12Lead->reset();
    interstage23Lead->reset();
    interstage34Lead->reset();
    inputFilter->reset();
    tonestackLead->reset();
    tonestackClean->reset();
    cleanSecondStage->reset();
    firstStage->reset();
    leadSecondStage->reset();
    leadThirdStage->reset();
    leadFollower->reset();
    phaseInverter->reset();
    powerAmpClean->reset();
    powerAmpLead->reset();
    powerStage->reset();
}

double Uberschall::processCleanSample (double x) noexcept
{
    x = inputFilter->processSample (x);
    x = firstStage->processSample (x);
    x = interstage12Clean->processSample (x);
    x = cleanSecondStage->processSample (x);
    x = tonestackClean->processSample (x);
    x = phaseInverter->processSample (x);
    x = powerAmpClean->processSample (x);
    return powerStage->processSample (x);
}

double Uberschall::processLeadSample (double x) noexcept
{
    x = inputFilter->processSample (x);
    x = firstStage->processSample (x);
    x = interstage12Lead->processSample (x);
    x = leadSecondStage->processSample (x);
    x = interstage23Lead->processSample (x);
    x = leadThirdStage->processSample (x);
    x = interstage34Lead->processSample (x);
    x = leadFollower->processSample (x);
    x = tonestackLead->processSample (x);
    x = phaseInverter->processSample (x);
    x = powerAmpLead->processSample (x);
    return powerStage->processSample (x);
}

// Stage by stage over chunks of the block: each stage sees the same samples in the same order as
// in the per-sample chain (processLeadSample), so the result is the same bit for bit, while every
// stage runs as one tight loop. Pending coefficient sets are taken at the start of a chunk.
//
// The lead chain's three recursion-bound triode stages share one loop, each a chunk behind the one
// before: the first stage works on chunk k + 2 while the second works on chunk k + 1 and the third
// on chunk k, so their recursions overlap instead of following each other.
void Uberschall::renderLead (const double* in, double* out, int n) noexcept
{
    auto length = [n] (int chunk) { return std::clamp (n - chunk * chunkSize, 0, chunkSize); };
    auto front = [&] (int chunk, double* f) {
        const int m = length (chunk);
        for (int i = 0; i < m; ++i)
            f[i] = inputFilter->processSample (in[chunk * chunkSize + i]);
    };
    double* f0 = frontA; // first-stage outputs of chunk k + 1
    double* f1 = frontB; // chunk k + 2 on its way through the first stage
    double* s0 = middleA; // chunk k after the second stage and its interstage filter
    double* s1 = middleB; // chunk k + 1 on its way through the second stage
    double* w = work;

    // Prime: chunk 0 through the second stage, chunk 1 through the first.
    {
        const int m0 = length (0), m1 = length (1);
        front (0, f0);
        for (int i = 0; i < m0; ++i)
            f0[i] = firstStage->processSample (f0[i]);
        interstage12Lead->processBlock (f0, s0, m0);
        front (1, f0);
        const int both = std::min (m0, m1);
        for (int i = 0; i < both; ++i)
        {
            f0[i] = firstStage->processSample (f0[i]);
            s0[i] = interstage23Lead->processSample (leadSecondStage->processSample (s0[i]));
        }
        for (int i = both; i < m1; ++i)
            f0[i] = firstStage->processSample (f0[i]);
        for (int i = both; i < m0; ++i)
            s0[i] = interstage23Lead->processSample (leadSecondStage->processSample (s0[i]));
    }

    for (int k = 0; k * chunkSize < n; ++k)
    {
        const int m = length (k), m1 = length (k + 1), m2 = length (k + 2);
        interstage12Lead->processBlock (f0, s1, m1);
        front (k + 2, f1);
        // Three lanes; chunks shrink from k to k + 2, so m >= m1 >= m2.
        for (int i = 0; i < m2; ++i)
        {
            f1[i] = firstStage->processSample (f1[i]);
            s1[i] = interstage23Lead->processSample (leadSecondStage->processSample (s1[i]));
            w[i] = leadThirdStage->processSample (s0[i]);
        }
        for (int i = m2; i < m1; ++i)
        {
            s1[i] = interstage23Lead->processSample (leadSecondStage->processSample (s1[i]));
            w[i] = leadThirdStage->processSample (s0[i]);
        }
        for (int i = m1; i < m; ++i)
            w[i] = leadThirdStage->processSample (s0[i]);

        for (int i = 0; i < m; ++i)
            w[i] = interstage34Lead->processSample (w[i]);
        for (int i = 0; i < m; ++i)
            w[i] = leadFollower->processSample (w[i]);
        tonestackLead->processBlock (w, w, m);
        for (int i = 0; i < m; ++i)
            w[i] = phaseInverter->processSample (w[i]);
        powerAmpLead->processBlock (w, w, m);
        for (int i = 0; i < m; ++i)
            out[k * chunkSize + i] = powerStage->processSample (w[i]);
        std::swap (f0, f1);
        std::swap (s0, s1);
    }
}

// The clean chain's two triode stages share one loop a chunk apart, as in the lead chain.
void Uberschall::renderClean (const double* in, double* out, int n) noexcept
{
    auto length = [n] (int chunk) { return std::clamp (n - chunk * chunkSize, 0, chunkSize); };
    auto front = [&] (int chunk, double* f) {
        const int m = length (chunk);
        for (int i = 0; i < m; ++i)
            f[i] = inputFilter->processSample (in[chunk * chunkSize + i]);
    };
    double* f0 = frontA; // chunk k after the first stage
    double* f1 = frontB; // chunk k + 1 on its way through the first stage
    double* w = work;

    front (0, f0);
    for (int i = 0; i < length (0); ++i)
        f0[i] = firstStage->processSample (f0[i]);

    for (int k = 0; k * chunkSize < n; ++k)
    {
        const int m = length (k), m1 = length (k + 1);
        interstage12Clean->takePendingSet();
        for (int i = 0; i < m; ++i)
            w[i] = interstage12Clean->processSample (f0[i]);
        front (k + 1, f1);
        for (int i = 0; i < m1; ++i)
        {
            f1[i] = firstStage->processSample (f1[i]);
            w[i] = cleanSecondStage->processSample (w[i]);
        }
        for (int i = m1; i < m; ++i)
            w[i] = cleanSecondStage->processSample (w[i]);
        tonestackClean->processBlock (w, w, m);
        for (int i = 0; i < m; ++i)
            w[i] = phaseInverter->processSample (w[i]);
        powerAmpClean->processBlock (w, w, m);
        for (int i = 0; i < m; ++i)
            out[k * chunkSize + i] = powerStage->processSample (w[i]);
        std::swap (f0, f1);
    }
}

void Uberschall::renderMono (const double* input, double* output, std::int32_t n)
{
    if (n < 1)
        return;
    applyRequests();
    if (channel == 0)
        renderClean (input, output, n);
    else
        renderLead (input, output, n);
    for (std::int32_t i = 0; i < n; ++i)
        output[i] *= outputGain;
}
} // namespace VantorLib
