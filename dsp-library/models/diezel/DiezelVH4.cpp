#include "dsp-library/models/diezel/DiezelVH4.h"

#include "dsp-library/ModelParameterTable.h"
#include "dsp-library/devices/CouplingHighPass.h"
#include "dsp-library/devices/KorenTriodePlateCurrentModel.h"
#include "dsp-library/devices/QuadraticToLinearTriodeGridCurrentModel.h"
#include "dsp-library/devices/TransferCurve.h"
#include "dsp-library/devices/VantorTriodePlateCurrentModel.h"
#include "dsp-library/devices/ZoelzerTriodeGridCurrentModel.h"
#include "dsp-library/models/common/HighGainPowerStage.h"
#include "dsp-library/devices/TransferCurveView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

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

// Transfer curves read with their table's bounds, pointers and step held in locals.
using LocalCurve = TransferCurveView<false>;

// A coupling high-pass with its memory in locals: CouplingHighPass::processSample's operations.
struct LocalHighPass
{
    __attribute__ ((always_inline)) explicit LocalHighPass (const CouplingHighPass& h) noexcept
        : a (h.getCoefficient()), previousInput (h.getPreviousInput()), previousOutput (h.getPreviousOutput())
    {
    }

    // The owner's filter (the stages hand it out read-only; the model owns them).
    __attribute__ ((always_inline)) void storeInto (const CouplingHighPass& h) const noexcept
    {
        const_cast<CouplingHighPass&> (h).setState (previousInput, previousOutput, false);
    }

    __attribute__ ((always_inline)) double process (double x) noexcept
    {
        return CouplingHighPass::step (a, previousInput, previousOutput, x);
    }

    double a, previousInput, previousOutput;
};

// The first cathode-follower stage with its per-sample state in locals over a run (Local): the
// stage's processSample operation for operation. Its grid law, tubeA's, is called as the static
// ZoelzerTriodeGridCurrentModel::solveQuadraticGridVoltage, so the loop makes no virtual call.
class BypassedFollower final : public CathodeFollowerBypassedCathodeInputStage
{
public:
    using CathodeFollowerBypassedCathodeInputStage::CathodeFollowerBypassedCathodeInputStage;

    struct Local
    {
        __attribute__ ((always_inline)) explicit Local (BypassedFollower& s) noexcept
            : stage (s), plate (*s.plateCurrentCurve), output (*s.outputCurve), highPass (s.couplingHighPass),
              zoelzer (s.tube->gridLaw == &gridLawA), period (s.samplePeriod), rSource (s.sourceResistance[0]),
              gSource (s.sourceConductance[0]), rCathode (s.cathodeResistance[0]), cCathode (s.cathodeCapacitance),
              scale (s.outputScale), cathode (s.state.cathodeVoltage1), gridCurrent (s.state.gridCurrent1),
              plateCurrent (s.state.plateCurrent1), grid (s.state.gridVoltage1)
        {
        }

        __attribute__ ((always_inline)) void store() const noexcept
        {
            stage.state.cathodeVoltage1 = cathode;
            stage.state.gridCurrent1 = gridCurrent;
            stage.state.plateCurrent1 = plateCurrent;
            stage.state.gridVoltage1 = grid;
            highPass.storeInto (stage.couplingHighPass);
        }

        __attribute__ ((always_inline)) double gridCurrentAt (double& vSource, double vK) const noexcept
        {
            if (!zoelzer)
                return stage.tube->gridLaw->solveGridVoltage (vSource, vK, rSource, gSource);
            return ZoelzerTriodeGridCurrentModel::solveQuadraticGridVoltage (vSource, vK, rSource, gSource);
        }

        __attribute__ ((always_inline)) double process (double x) noexcept
        {
            const double vK1 = cathode;
            double vG1 = x;
            const double ig1 = gridCurrentAt (vG1, vK1);
            gridCurrent = ig1;
            const double ip1 = plate.evaluate (vG1 - vK1);
            plateCurrent = ip1;
            grid = vG1;
            const double next = vK1 + period * (ig1 + ip1 - vK1 / rCathode) / cCathode;
            if (std::isfinite (next))
                cathode = next;
            return highPass.process (output.evaluate (vG1 - cathode)) * scale;
        }

        BypassedFollower& stage;
        LocalCurve plate, output;
        LocalHighPass highPass;
        bool zoelzer;
        double period, rSource, gSource, rCathode, cCathode, scale;
        double cathode, gridCurrent, plateCurrent, grid;
    };
};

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
    // The same equations and stopping rule in the shorter dependency chain (rounding differs).
    solvedStages->useArithmetic (LeadTriodeLanes::Arithmetic::shortChain);
    bypassedInput = std::make_unique<BypassedFollower> (&tubeA, bypassedInputCircuit, r);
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

namespace
{
// A transposed direct form II filter's recursion with its coefficients and memory in locals, out of
// reach of the arrays the render writes, so they stay in registers: the operations of
// TDFII::tickOfOrder in the same order, hence the same bits. Taken from a filter and handed back
// (storeInto) around a run; only while nothing else changes the filter.
template<int N>
struct LocalTdf
{
    template<typename F>
    __attribute__ ((always_inline)) explicit LocalTdf (const F& f) noexcept
    {
        static_assert (F::order == N);
        std::copy (f.digitalDenominator, f.digitalDenominator + N + 1, a);
        std::copy (f.digitalNumerator, f.digitalNumerator + N + 1, b);
        std::copy (f.realisation.state.get(), f.realisation.state.get() + N, s);
    }

    template<typename F>
    __attribute__ ((always_inline)) void storeInto (F& f) const noexcept
    {
        std::copy (s, s + N, f.realisation.state.get());
    }

    __attribute__ ((always_inline)) double tick (double x) noexcept
    {
        const double y = b[0] * x + s[0];
        for (int j = 0; j < N - 1; ++j)
            s[j] = (b[j + 1] * x + s[j + 1]) - a[j + 1] * y;
        s[N - 1] = b[N] * x - a[N] * y;
        return y;
    }

    double a[N + 1], b[N + 1], s[N];
};

// A wrapper's playing cascade of first- and second-order sections, coefficients and histories in
// locals: the recursions of the wrapper's block pass operation for operation (b0 x + b1 x1 is
// b1 x1 + b0 x in any order), but a sample at a time through every section, so several cascades
// and stages can share one loop. Only for a set that is not crossfading.
struct LocalCascade
{
    static constexpr int maxSections = 6;

    // Takes the playing set; false (and nothing usable) while it crossfades or holds a gain only.
    template<typename W>
    __attribute__ ((always_inline)) bool load (const W& w) noexcept
    {
        count = w.getCurrentSectionCount();
        if (w.isFading() || count < 1 || count > maxSections)
            return false;
        for (int i = 0; i < count; ++i)
        {
            const auto* section = w.getCurrentSection (i);
            if (section->order != 1 && section->order != 2)
                return false;
            const double* nb = section->digitalNumerator.get();
            const double* da = section->digitalDenominator.get();
            second[i] = section->order == 2;
            b0[i] = nb[0];
            b1[i] = nb[1];
            a1[i] = da[1];
            b2[i] = second[i] ? nb[2] : 0.0;
            a2[i] = second[i] ? da[2] : 0.0;
            xh[i] = section->inputHistory.get();
            yh[i] = section->outputHistory.get();
            x1[i] = xh[i][1];
            x2[i] = xh[i][2];
            y1[i] = yh[i][1];
            y2[i] = yh[i][2];
        }
        return true;
    }

    __attribute__ ((always_inline)) void store() const noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            xh[i][1] = x1[i];
            xh[i][2] = x2[i];
            yh[i][1] = y1[i];
            yh[i][2] = y2[i];
        }
    }

    __attribute__ ((always_inline)) double tick (double x) noexcept
    {
        for (int i = 0; i < maxSections; ++i)
        {
            if (i >= count)
                break;
            const double p = b1[i] * x1[i] + b0[i] * x;
            const double y = second[i] ? ((p + b2[i] * x2[i]) - a1[i] * y1[i]) - a2[i] * y2[i] : p - a1[i] * y1[i];
            x2[i] = x1[i];
            x1[i] = x;
            y2[i] = y1[i];
            y1[i] = y;
            x = y;
        }
        return x;
    }

    int count = 0;
    bool second[maxSections]{};
    double b0[maxSections]{}, b1[maxSections]{}, b2[maxSections]{}, a1[maxSections]{}, a2[maxSections]{};
    double x1[maxSections]{}, x2[maxSections]{}, y1[maxSections]{}, y2[maxSections]{};
    double* xh[maxSections]{};
    double* yh[maxSections]{};
};

// The second cathode-follower stage (one curve, then its high-pass and scale) in locals.
struct LocalUnbypassedStage
{
    __attribute__ ((always_inline)) explicit LocalUnbypassedStage (
        const CathodeFollowerUnbypassedCathodeInputStage& s) noexcept
        : curve (*s.getTransferCurve()), highPass (s.getCouplingHighPass()), scale (s.getOutputScale())
    {
    }

    __attribute__ ((always_inline)) double process (double x) noexcept
    {
        return highPass.process (curve.evaluate (x)) * scale;
    }

    LocalCurve curve;
    LocalHighPass highPass;
    double scale;
};

// The power stage's selected push-pull pair over a run: the type and biases read once (as its
// processBlock does), both transfer curves and the coupling high-pass in locals.
struct LocalPowerStage
{
    __attribute__ ((always_inline)) explicit LocalPowerStage (ParametricPushPullPentodeCoupledStages& s) noexcept
    {
        const int t = s.getPentodeTypeIndex();
        pair = s.getVariant (t);
        if (pair == nullptr || pair->getPushStage()->getTransferCurve() == nullptr ||
            pair->getPullStage()->getTransferCurve() == nullptr)
        {
            pair = nullptr;
            return;
        }
        push.emplace (*pair->getPushStage()->getTransferCurve());
        pull.emplace (*pair->getPullStage()->getTransferCurve());
        highPass.emplace (pair->getCouplingFilter());
        offset = ParametricPushPullPentodeCoupledStages::getTypeBiasOffset (t);
        main = s.getBiasMain();
        pushBias = s.getBiasPush();
        pullBias = s.getBiasPull();
        phase = s.getPullPhaseFactor();
    }

    __attribute__ ((always_inline)) void store() const noexcept
    {
        if (pair != nullptr)
            highPass->storeInto (pair->getCouplingFilter());
    }

    __attribute__ ((always_inline)) double process (double x) noexcept
    {
        if (pair == nullptr)
            return 0.0;
        const double pushDrive = main + x + pushBias + offset;
        const double pullDrive = offset + x * phase + main + pullBias;
        return highPass->process (push->evaluate (pushDrive) - pull->evaluate (pullDrive));
    }

    const PushPullPentodeCoupledStages* pair = nullptr;
    std::optional<LocalCurve> push, pull;
    std::optional<LocalHighPass> highPass;
    double offset = 0.0, main = 0.0, pushBias = 0.0, pullBias = 0.0, phase = 0.0;
};
} // namespace

// A pipeline over runs of the block: at step k the first triode solves run k and the channel's second
// triode run k - 1, as two lanes of one Newton solve over the run. Then one loop carries the
// independent chains side by side, so that their recursions overlap: the input filter on run k + 1,
// the gain network on run k, and run k - 1 behind the second triode in four groups, each a sample
// behind the one before (bright network and first follower stage; tone stack; second follower stage
// and power-amplifier filter; power stage). Filters and stages run with their state in locals; a
// gliding smoother or a crossfading wrapper sends its chain down the stage-by-stage path. Every stage
// still sees its own samples in order, so the result is the serial chain's. out[] is written only
// below every index of in[] still to be read, so the two may be the same array.
template<int ch>
void DiezelVH4::renderRuns (const double* in, double* out, int n) noexcept
{
    constexpr int d = runLength;
    constexpr int second = ch == 2 ? 1 : 2;
    const double inputScale = ch == 2 ? 1.0 : 2.0;
    auto countOf = [n] (int run)
    { return run < 0 || run * runLength >= n ? 0 : std::min (n - run * runLength, runLength); };
    const int runs = (n + d - 1) / d;

    using Gain =
        std::conditional_t<ch == 2, Smoother<DiezelVH4Interstage12Channel2>, Smoother<DiezelVH4Interstage12Channel3>>;
    using GainFilter = std::remove_reference_t<decltype (std::declval<Gain&>().getFilter())>;
    Gain& gain = [this]() -> Gain&
    {
        if constexpr (ch == 2)
            return *interstage12Channel2;
        else
            return *interstage12Channel3;
    }();
    using Stack = std::conditional_t<ch == 2, Wrapper<DiezelVH4TonestackChannel2>, Wrapper<DiezelVH4TonestackChannel3>>;
    Stack& tonestack = [this]() -> Stack&
    {
        if constexpr (ch == 2)
            return *tonestackChannel2;
        else
            return *tonestackChannel3;
    }();
    using BrightFilter = std::conditional_t<ch == 2, DiezelVH4Interstage23Channel2, DiezelVH4Interstage23Channel3>;
    BrightFilter& brightFilter = [this]() -> BrightFilter&
    {
        if constexpr (ch == 2)
            return interstage23Channel2->getFilter();
        else
            return *interstage23Channel3;
    }();
    auto brightSample = [this] (double x) noexcept
    {
        if constexpr (ch == 2)
        {
            using Bright = Smoother<DiezelVH4Interstage23Channel2>;
            return interstage23Channel2->Bright::processSample (x);
        }
        else
            return interstage23Channel3->processSample (x);
    };
    auto& follower1 = static_cast<BypassedFollower&> (*bypassedInput);

    LocalTdf<DiezelVH4InputFilter::order> input (*inputFilter);
    for (int i = 0, c = countOf (0); i < c; ++i)
        firstIn[i] = input.tick (inputScale * in[i]);

    for (int k = 0; k <= runs; ++k)
    {
        const int cA = countOf (k), cB = countOf (k - 1), cN = countOf (k + 1);
        {
            const double* const laneIn[3] = {firstIn, second == 1 ? secondIn : nullptr,
                                             second == 2 ? secondIn : nullptr};
            double* const laneOut[3] = {firstOut, second == 1 ? secondOut : nullptr, second == 2 ? secondOut : nullptr};
            const int laneCount[3] = {cA, second == 1 ? cB : 0, second == 2 ? cB : 0};
            solvedStages->processRun (laneIn, laneCount, laneOut);
        }

        // The networks take a pending change first; those at rest run in locals.
        const bool gainRests = !gain.isSmoothing();
        bool brightRests = true;
        if constexpr (ch == 2)
            brightRests = !interstage23Channel2->isSmoothing();
        tonestack.processBlock (follower, power, 0);
        powerAmp->processBlock (power, power, 0);
        LocalCascade stack, amp;
        const bool chainRests = brightRests && stack.load (tonestack) && amp.load (*powerAmp) &&
                                unbypassedInput->getTransferCurve() != nullptr;
        LocalTdf<GainFilter::order> gainLocal (gain.getFilter());
        const int cG = gainRests ? cA : 0, cC = chainRests ? cB : 0;
        double* const done = out + std::max (0, k - 1) * d; // run k - 1 (none at k = 0)

        if (cC > 0)
        {
            LocalTdf<BrightFilter::order> bright (brightFilter);
            BypassedFollower::Local follow (follower1);
            LocalUnbypassedStage unbypassed (*unbypassedInput);
            LocalPowerStage powerLocal (*powerStage);
            const int shared = std::max (cN, std::max (cG, cC + 3));
            for (int i = 0; i < shared; ++i)
            {
                if (i < cN)
                    firstIn[i] = input.tick (inputScale * in[(k + 1) * d + i]);
                if (i < cG)
                    secondIn[i] = gainLocal.tick (firstOut[i]);
                if (i < cC)
                    follower[i] = follow.process (bright.tick (secondOut[i]));
                if (i >= 1 && i <= cC)
                    stacked[i - 1] = stack.tick (follower[i - 1]);
                if (i >= 2 && i < cC + 2)
                    power[i - 2] = amp.tick (unbypassed.process (stacked[i - 2]));
                if (i >= 3 && i < cC + 3)
                    done[i - 3] = powerLocal.process (powerStageDrive * power[i - 3]) * outputGain;
            }
            bright.storeInto (brightFilter);
            follow.store();
            stack.store();
            unbypassed.highPass.storeInto (unbypassedInput->getCouplingHighPass());
            amp.store();
            powerLocal.store();
        }
        else
        {
            for (int i = 0, shared = std::max (cN, cG); i < shared; ++i)
            {
                if (i < cN)
                    firstIn[i] = input.tick (inputScale * in[(k + 1) * d + i]);
                if (i < cG)
                    secondIn[i] = gainLocal.tick (firstOut[i]);
            }
            // Gliding or crossfading: the stages' own paths, one after another.
            for (int i = 0; i < cB; ++i)
                follower[i] = bypassedInput->processSample (brightSample (secondOut[i]));
            tonestack.processBlock (follower, power, cB);
            for (int i = 0; i < cB; ++i)
                power[i] = unbypassedInput->processSample (power[i]);
            powerAmp->processBlock (power, power, cB);
            for (int i = 0; i < cB; ++i)
                done[i] = powerStage->processSample (powerStageDrive * power[i]) * outputGain;
        }
        if (gainRests)
            gainLocal.storeInto (gain.getFilter());
        else
            for (int i = 0; i < cA; ++i)
                secondIn[i] = gain.Gain::processSample (firstOut[i]);
    }
    input.storeInto (*inputFilter);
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
}
} // namespace VantorLib
