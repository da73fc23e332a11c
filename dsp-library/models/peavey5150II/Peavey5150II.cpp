/*
 * Runs audio blocks through a chain of tube stages and filter networks and scales the result by
 * outputGain. Construction builds the stages first, because the networks after them take the
 * output resistance of the stage that drives them, then applies the parameter defaults and the
 * rest states. renderMono takes pending power-stage controls, then renderLead moves runs of
 * laneOffset samples through the chain by way of a few member buffers; renderMonoSerial takes one
 * sample through the whole chain at a time. Both paths share the networks and the other stages,
 * but the three solved stages exist twice, as objects and as lanes, each with its own memory.
 */
#include "dsp-library/models/peavey5150II/Peavey5150II.h"
#include "dsp-library/models/common/HighGainPowerStage.h"

#include "dsp-library/models/peavey5150II/LeadSectionLanes.h"
#include "dsp-library/models/peavey5150II/LeadSectionsBlock.h"
#include "dsp-library/models/peavey5150II/LeadTableStageBlock.h"

#include "dsp-library/ModelParameterTable.h"
#include "dsp-library/devices/DeviceConstants.h"
#include "dsp-library/devices/PentodeTypeModels.h"
#include "dsp-library/devices/PushPullPentodeStage.h"

#include <cmath>

namespace VantorLib
{
namespace
{
// The static stages: the quadratic-to-linear grid law with Koren's plate law (the solved stages use
// the shared ideal tube record).
constinit const TriodeTubeModel staticTriodeModels{
    &quadraticToLinearTriodeGrid, &korenTriodePlate, 62500.0, 2.3e-12, 2.4e-12, 9e-13};
const TriodeTubeModel& dynamicTriodeModels = triodeTubeVantorIdeal;

// circuitA, circuitB and circuitC each feed three objects in buildStages: the static reference,
// the DynamicTriodeStage and one lane of solvedStages. The rest states below belong to these
// values and are not recomputed, so changing a circuit calls for new rest states too.
constexpr double circuitA[10] = {340, 83000, 210000, 1820, 500000, 1e12, 0, 1e-6, 0, 1e-6};
constexpr double circuitB[10] = {340, 470000, 100000, 1820, 1.47e6, 1e12, 0, 1e-6, 0, 1e-6};
constexpr double circuitC[10] = {380, 220000, 220000, 1820, 1.1e6, 1e12, 0, 1e-6, 0, 1e-6};
constexpr double circuit6[10] = {380, 500000, 100000, 2200, 500000, 1e12, 0, 1e-6, 0, 1e6};
constexpr double circuit7[9] = {380, 1000, 68000, 3300, 2e6, 1e12, 0, 1e-6, 0};
constexpr double inverterCircuit[13] = {380, 10000, 1e6, 100, 1000, 100000, 50000, 1e12, 1e12, 0, 0, 0, 0};
// Used for both halves of the power stage and for the sweep in pentodeTables, so the tables
// describe the same circuit the stage is built with.
constexpr PentodeStageCircuit powerHalf{480, 485, 2000, 100, 2200, 1, 1e50, 1e50, 0, 0, 0};

constexpr float fallbackRate = 44100.0f;
// Sizes the per-type arrays and loops; the type choice in applyPowerStageChanges assumes the same
// three indices, 0 to 2.
constexpr int tabulatedTypes = 3;
// Whole-volt ranges of the screen-current and transfer tables per type; the upper ends per half.
constexpr double pushLow[tabulatedTypes] = {-223.0, -275.0, -394.0};
constexpr double pullLow[tabulatedTypes] = {-244.0, -299.0, -430.0};
constexpr double pushHigh = 139.0, pullHigh = 125.0;
// Rest drives of the tabulated types: main bias -45 V plus the type's grid offset.
constexpr double restDrive[tabulatedTypes] = {-45.0, -45.0, -57.0};

// One push and one pull table set per tube type, under the same index that loadTables,
// setVariantBias and setPentodeTypeIndex receive.
struct LeadPentodeTables
{
    PentodeCurveTables push[tabulatedTypes], pull[tabulatedTypes];
};

// The power stage's curves, swept once per process on the given grids and shared read-only by every
// instance (the first construction pays for them).
const LeadPentodeTables& pentodeTables()
{
    // A function-local static: if two threads construct their first instances together, the
    // language makes one wait while the other fills the tables. That wait belongs to construction,
    // since buildStages is the caller.
    static const LeadPentodeTables tables = []
    {
        LeadPentodeTables t;
        double half[PentodeStageCircuit::size];
        powerHalf.copyTo (half);
        for (int type = 0; type < tabulatedTypes; ++type)
        {
            // Declared before the two stages that receive pointers obtained from it, so it
            // outlives them within each pass of the loop.
            const PentodeTypeModels models (type);
            // A temporary stage that exists only for the sweep. Its 48000.0 is independent of the
            // instance's rate, and the resulting tables are loaded into instances of every rate.
            PushPullPentodeStage push (&models.getPush(), half, 48000.0, false);
            t.push[type] = push.generateCurveTables (pushLow[type], pushHigh);
            PushPullPentodeStage pull (&models.getPull(), half, 48000.0, false);
            t.pull[type] = pull.generateCurveTables (pullLow[type], pullHigh);
        }
        return t;
    }();
    return tables;
}

// isfinite turns away NaN and the infinities, the comparison turns away zero and negative rates.
bool usableRate (float rate) noexcept
{
    return std::isfinite (rate) && rate > 0.0f;
}

// N comes from the source array, but the destination is a bare pointer, so the caller must provide
// room for N values.
template<int N>
void copyCircuit (const double (&from)[N], double* to) noexcept
{
    for (int i = 0; i < N; ++i)
        to[i] = from[i];
}
} // namespace

// Holds the three knob networks in vector form between runs of one renderLead call. Lane 0 is the
// gain network, lane 1 the tone stack, lane 2 the power amplifier's network, and lane 3 idles.
// buffer[i] holds sample i of all lanes side by side.
struct Peavey5150II::SectionLaneWork
{
    LeadSectionLanes::Cascades cascades;
    LeadSectionLanes::Lanes buffer[laneOffset];
    // The sections in the lanes while loaded (their own memory is then stale until stored).
    TBaseFilter<double>* sections[LeadSectionLanes::laneCount][LeadSectionLanes::most];
    // Read only while loaded is true, as load is what fills it.
    int counts[LeadSectionLanes::laneCount];
    // Says which copy of the filter memory is current: the lanes' when true, the sections' own
    // when false. It is false between calls of renderLead.
    bool loaded = false;

    bool holds (TBaseFilter<double>* const (*playing)[LeadSectionLanes::most], const int* playingCounts) const noexcept;
    // Takes the playing sections into the lanes with their memory.
    void load (TBaseFilter<double>* const (*playing)[LeadSectionLanes::most], const int* playingCounts) noexcept;
    // Writes the lanes' memory back to the sections.
    void unload() noexcept;
};

// Must agree with circuitA: 1.47743 V at the cathode over 1820 gives 0.81178 mA, which across
// 210000 drops 170.473 V from 340 and leaves the 169.527 V plate. The same sum holds for
// stage2Rest with circuitB and stage4Rest with circuitC.
const double Peavey5150II::stage1Rest[4] = {-2.1610607560241108e-19, 169.52678119765918, 1.4774345629585617,
                                            -1.346950705048084e-09};
const double Peavey5150II::stage2Rest[4] = {-1.090700240413119e-16, 232.16450925606233, 1.9626059464411953,
                                            -1.2031559022236764e-05};
const double Peavey5150II::stage4Rest[4] = {-2.0288816369849723e-11, 186.04885178705325, 1.604504953898854,
                                            -3.025311410662059e-07};

Peavey5150II::Peavey5150II (float rate)
    : AudioProcessorLite<double> (usableRate (rate) ? rate : fallbackRate, parameterCount)
{
    // Only gives the atomics a defined start. applyPowerStageChanges reads a control only once
    // setParameter has stored a value and set its bit.
    for (auto& c : powerControls)
        c.store (0.5f, std::memory_order_relaxed);
    outputGain = outputGainValue;
    buildStages();
    buildNetworks();
    buildTonestack();
    // Selects the lead chain in renderMono; with any other value the input is passed on with just
    // the output gain.
    channel = 1;
    ModelParameterTable::peavey5150II.nameRecords (parameters.get());
    // Goes through setParameter, which dereferences the gain, tone stack and power amplifier
    // wrappers, so all three must be built by now.
    for (std::int32_t i = 0; i < numParameters; ++i)
        setParameter (i, parameters[i].value);
    // The loop above only marked the power-stage controls as pending; this hands them to
    // powerStage before the first block.
    applyPowerStageChanges();
    initialiseRestStates();
}

// Defined here, after SectionLaneWork, because the header only declares that type and unique_ptr
// needs the complete type to delete it.
Peavey5150II::~Peavey5150II()
{
    interstage12.reset();
    interstage23.reset();
    interstage34.reset();
    interstage45.reset();
    interstage56.reset();
    fxLoop.reset();
    inputFilter.reset();
    tonestack.reset();
    stage1Reference.reset();
    stage2Reference.reset();
    stage3.reset();
    stage4Reference.reset();
    stage5.reset();
    stage6.reset();
    stage1.reset();
    stage2.reset();
    stage4.reset();
    phaseInverter.reset();
    stage7.reset();
    powerAmpFilter.reset();
    powerStage.reset();
    sectionLaneWork.reset();
}

// The order matters: stage 3 and stage 5 take a value from the reference stage before them. The
// three reference stages supply output resistances and are not part of either processing path; the
// signal goes through the dynamic stages or their lanes.
void Peavey5150II::buildStages()
{
    const double rate = sampleRate;
    stage1Reference = std::make_unique<FullyBypassedCathodeTriodeStage> (&staticTriodeModels, circuitA, rate);
    stage1 = std::make_unique<DynamicTriodeStage> (&dynamicTriodeModels, circuitA, rate);
    stage1->setOutputScaling (true);
    stage2Reference = std::make_unique<FullyBypassedCathodeTriodeStage> (&staticTriodeModels, circuitB, rate);
    stage2 = std::make_unique<DynamicTriodeStage> (&dynamicTriodeModels, circuitB, rate);
    stage2->setOutputScaling (true);

    // Its second value is the output resistance of stage2Reference, so that stage must exist
    // first; circuit5 depends on stage4Reference in the same way.
    const double circuit3[9] = {340, stage2Reference->getOutputResistance(), 100000, 39000, 330000, 1e12, 0, 1e-6, 0};
    stage3 = std::make_unique<UnbypassedCathodeTriodeStage> (&staticTriodeModels, circuit3, 0, rate);

    stage4Reference = std::make_unique<FullyBypassedCathodeTriodeStage> (&staticTriodeModels, circuitC, rate);
    stage4 = std::make_unique<DynamicTriodeStage> (&dynamicTriodeModels, circuitC, rate);
    stage4->setOutputScaling (true);

    // Fixes the lane numbers: 0 is stage 1, 1 is stage 2 and 2 is stage 4. initialiseRestStates
    // and the inputs array in renderLeadRuns rely on this order.
    const double* solved[LeadTriodeLanes::laneCount] = {circuitA, circuitB, circuitC};
    solvedStages = std::make_unique<LeadTriodeLanes> (dynamicTriodeModels, solved, rate);
    solvedStages->useArithmetic (LeadTriodeLanes::Arithmetic::shortChain);
    // Allocated here so that renderLead can work in it without allocating.
    sectionLaneWork = std::make_unique<SectionLaneWork>();

    const double circuit5[9] = {380, stage4Reference->getOutputResistance(), 220000, 2200, 2e6, 1e12, 0, 1e-6, 0};
    stage5 = std::make_unique<UnbypassedCathodeTriodeStage> (&staticTriodeModels, circuit5, 0, rate);

    double values6[10], values7[9], inverter[13];
    copyCircuit (circuit6, values6);
    copyCircuit (circuit7, values7);
    copyCircuit (inverterCircuit, inverter);
    stage6 = std::make_unique<UnbypassedCathodeWithLoadToGridFeedbackTriodeStage> (&staticTriodeModels, values6, 0,
                                                                                    rate);
    phaseInverter = std::make_unique<CathodyneStage> (&staticTriodeModels, inverter, 1, rate);
    stage7 = std::make_unique<UnbypassedCathodeTriodeStage> (&staticTriodeModels, values7, 0, rate);

    powerStage = std::make_unique<ParametricPushPullPentodeCoupledStages> (PushPullPentodeCircuit{powerHalf, powerHalf},
                                                                           1, -49.0, -1.06, rate, false, false);
    // A reference to the process-wide static, so the tables stay alive as long as any power stage
    // that was given them.
    const auto& tables = pentodeTables();
    for (int type = 0; type < tabulatedTypes; ++type)
        HighGainPowerStage::loadTables (*powerStage, type, tables.push[type], tables.pull[type]);
}

// Each network that follows a stage is built with that stage's output resistance, so buildStages
// must have run. The three wrapped networks are the ones whose knobs setParameter turns; the
// others have none.
void Peavey5150II::buildNetworks()
{
    const float rate = sampleRate;
    inputFilter = std::make_unique<Peavey5150IIInputFilter> (5000.0, rate);
    interstage12 = std::make_unique<GainWrapper> (
        std::make_unique<Peavey5150IIInterstage12Lead> (stage1Reference->getOutputResistance(), rate), 1, 0, 0, 1,
        1000.0, false);
    interstage23 = std::make_unique<Peavey5150IIInterstage23Lead> (stage2Reference->getOutputResistance(), rate);
    interstage34 = std::make_unique<Peavey5150IIInterstage34Lead> (stage3->getOutputResistance(), rate);
    interstage45 = std::make_unique<Peavey5150IIInterstage45Lead> (stage4Reference->getOutputResistance(), rate);
    interstage56 = std::make_unique<Peavey5150IIInterstage56Lead> (stage5->getOutputResistance(), rate);
    fxLoop = std::make_unique<Peavey5150IIFXLoop> (phaseInverter->getOutputResistance(), rate);
    // Stands between stage 7, which drives it, and the power stage.
    powerAmpFilter = std::make_unique<PowerAmpWrapper> (
        std::make_unique<Peavey5150IILinearizedPowerAmpLead> (stage7->getOutputResistance(), rate), 1, 0, 0, 1,
        1000.0, false);
}

void Peavey5150II::buildTonestack()
{
    tonestack = std::make_unique<TonestackWrapper> (
        std::make_unique<Peavey5150IITonestackLead> (stage6->getOutputResistance(), sampleRate), 1, 0, 0, 1, 1000.0,
        false);
}

// Gives the serial objects and the lanes identical starting points, so renderMono and
// renderMonoSerial on fresh instances begin from the same state. Lane 2 takes stage 4's values.
void Peavey5150II::initialiseRestStates()
{
    stage1->setInitialState (stage1Rest, true);
    stage2->setInitialState (stage2Rest, true);
    stage4->setInitialState (stage4Rest, true);
    solvedStages->setInitialState (0, stage1Rest);
    solvedStages->setInitialState (1, stage2Rest);
    solvedStages->setInitialState (2, stage4Rest);
    // Sets the bias of every type, not just the selected one, with equal drive for both halves;
    // type 2 gets -57.0 on each.
    for (int type = 0; type < tabulatedTypes; ++type)
        powerStage->setVariantBias (type, restDrive[type], restDrive[type]);
}

// The check comes before the first call, so a refused rate leaves all elements at their common old
// rate. Objects used only by the serial path are updated as well, which keeps both paths at one
// rate.
void Peavey5150II::setSampleRate (float rate)
{
    if (!usableRate (rate))
        return;
    inputFilter->setSampleRate (rate);
    interstage12->setSampleRate (rate);
    interstage23->setSampleRate (rate);
    interstage34->setSampleRate (rate);
    interstage45->setSampleRate (rate);
    interstage56->setSampleRate (rate);
    fxLoop->setSampleRate (rate);
    tonestack->setSampleRate (rate);
    powerAmpFilter->setSampleRate (rate);
    const double r = rate;
    stage1Reference->setSampleRate (r);
    stage2Reference->setSampleRate (r);
    stage3->setSampleRate (r);
    stage4Reference->setSampleRate (r);
    stage5->setSampleRate (r);
    stage6->setSampleRate (r);
    phaseInverter->setSampleRate (r);
    stage7->setSampleRate (r);
    stage1->setSampleRate (r);
    stage2->setSampleRate (r);
    stage4->setSampleRate (r);
    solvedStages->setSampleRate (r);
    powerStage->setSampleRate (r);
}

// Maps the flat index to an element and its local index: 5 becomes tone stack parameter 3, 8
// becomes parameter 1 of the power amplifier's network, and 12 becomes powerControls[3]. An index
// outside 0 to 12 is ignored.
void Peavey5150II::setParameter (std::int32_t index, float value)
{
    switch (index)
    {
    case 0:
        applyStatus (value);
        return;
    case 1:
        interstage12->setParameter (0, value);
        return;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        tonestack->setParameter (index - 2, value);
        return;
    case 7:
    case 8:
        powerAmpFilter->setParameter (index - 7, value);
        return;
    case 9:
    case 10:
    case 11:
    case 12:
        // The value must be stored before its bit is set. The release here pairs with the acquire
        // in applyPowerStageChanges, so whoever sees the bit also sees this value or a newer one;
        // in the reverse order the bit could be consumed with the old value and the change lost.
        powerControls[index - 9].store (value, std::memory_order_relaxed);
        powerControlsPending.fetch_or (1u << (index - 9), std::memory_order_release);
        return;
    default:
        return;
    }
}

void Peavey5150II::applyPowerStageChanges() noexcept
{
    // Spares the atomic exchange on blocks without changes. A bit that this relaxed load misses
    // stays set and is taken at a later block.
    if (powerControlsPending.load (std::memory_order_relaxed) == 0)
        return;
    // Takes and clears all bits in one step, so a control changed after this point keeps its bit
    // for the next call.
    const unsigned pending = powerControlsPending.exchange (0, std::memory_order_acquire);
    for (int control = 0; control < 3; ++control)
        if ((pending & (1u << control)) != 0)
            powerStage->setParameter (control, powerControls[control].load (std::memory_order_relaxed));
    // 8u is the bit of control 3, parameter index 12.
    if ((pending & 8u) != 0)
    {
        // Three tube types: below 1/3, from 1/3, from 2/3; 1.0 counts as the last. Anything else
        // (NaN included) leaves the type.
        const float scaled = powerControls[3].load (std::memory_order_relaxed) * 3.0f;
        // The bounds also keep the cast to int defined.
        if (scaled > -1.0f && scaled < 4.0f)
        {
            // The cast truncates towards zero: 0.5 scales to 1.5 and gives type 1, 1.0 scales to
            // 3.0 and is stepped down to 2, and a slightly negative -0.2 scales to -0.6 and gives
            // 0.
            int n = static_cast<int> (scaled);
            if (n > 2)
                --n;
            if (n >= 0 && n <= 2)
                powerStage->setPentodeTypeIndex (n);
        }
    }
}

// Resets the elements of both render paths. The run buffers and sectionLaneWork need nothing here:
// renderLead drains them before it returns and writes each buffer before reading it in the next
// call.
void Peavey5150II::reset()
{
    inputFilter->reset();
    interstage12->reset();
    interstage23->reset();
    interstage34->reset();
    interstage45->reset();
    interstage56->reset();
    fxLoop->reset();
    tonestack->reset();
    powerAmpFilter->reset();
    stage1Reference->reset();
    stage2Reference->reset();
    stage3->reset();
    stage4Reference->reset();
    stage5->reset();
    stage6->reset();
    phaseInverter->reset();
    stage7->reset();
    stage1->reset();
    stage2->reset();
    stage4->reset();
    solvedStages->reset();
    powerStage->reset();
}

// The serial path up to stage 4, using the stage objects rather than the lanes. Its element order
// must match renderLeadRuns, so a change to the chain has to be made in both.
double Peavey5150II::processLeadSample (double x) noexcept
{
    x = inputFilter->processSample (x);
    x = stage1->processSample (x);
    x = interstage12->processSample (x);
    x = stage2->processSample (x);
    x = interstage23->processSample (x);
    x = stage3->processSample (x);
    x = interstage34->processSample (x);
    x = stage4->processSample (x);
    return processAfterStage4 (x);
}

// The effects-loop network comes after the phase inverter and feeds stage 7; the power stage is
// last, and the output gain is left to the caller.
double Peavey5150II::processAfterStage4 (double x) noexcept
{
    x = interstage45->processSample (x);
    x = stage5->processSample (x);
    x = interstage56->processSample (x);
    x = stage6->processSample (x);
    x = tonestack->processSample (x);
    x = phaseInverter->processSample (x);
    x = fxLoop->processSample (x);
    x = stage7->processSample (x);
    x = powerAmpFilter->processSample (x);
    return powerStage->processSample (x);
}

void Peavey5150II::renderMono (const double* in, double* out, std::int32_t n)
{
    // Comes before the length check, so even a call with no samples applies pending controls.
    applyPowerStageChanges();
    if (n <= 0)
        return;
    if (channel == 1)
    {
        renderLead (in, out, n);
        return;
    }
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = in[i];
    for (std::int32_t i = 0; i < n; ++i)
        out[i] *= outputGain;
}
} // namespace VantorLib

namespace VantorLib
{
namespace
{
using Section = TBaseFilter<double>;

// One element (or two back to back) of a chain as a per-sample step, with its block's input and output.
template<typename Steps>
struct Pass
{
    Steps steps;
    const double* in;
    double* out;
};

// Lets the compiler deduce the Steps type, which callers would otherwise have to spell out.
template<typename Steps>
Pass<Steps> pass (Steps steps, const double* in, double* out) noexcept
{
    return {steps, in, out};
}

// A network and the stage it feeds.
template<typename First, typename Second>
struct Then
{
    First first;
    Second second;
    // Both elements advance by the same sample, the first one's output going straight into the
    // second without an intermediate buffer.
    double step (double x) noexcept { return second.step (first.step (x)); }
    void store() const noexcept
    {
        // Both halves must hand back their memory, since each works on its own copy during the
        // loop.
        first.store();
        second.store();
    }
};

template<typename First, typename Second>
Then<First, Second> then (First first, Second second) noexcept
{
    return {first, second};
}

// Passes of independent chains in one loop: each keeps its own operations in order (so the bits are
// those of running them one after another), but their recursions, each bound by its own latency,
// overlap. Copies, so that their memory stays in registers (the output stores could alias the originals).
template<typename... Passes>
__attribute__ ((always_inline)) inline void runTogether (int count, Passes... passes) noexcept
{
    // Sample i of every pass is done before sample i + 1 of any, so one pass must not need
    // another's finished output. A pass may work in place, because it reads in[i] before writing
    // out[i]. The store after the loop returns the copied memory to the elements; without it the
    // next run would start from old state.
    for (int i = 0; i < count; ++i)
        ((passes.out[i] = passes.steps.step (passes.in[i])), ...);
    (passes.steps.store(), ...);
}

// Lane `lane` of the cascades from a cascade's sections (the rest of its passes idle).
void loadLane (LeadSectionLanes::Cascades& c, int lane, Section* const* set, int count) noexcept
{
    // Runs over all slots, not just count, to overwrite what an earlier load left. An idle slot
    // gets b0 = 1 and zeros elsewhere, so it passes its input through unchanged while longer lanes
    // are still working.
    for (int k = 0; k < LeadSectionLanes::most; ++k)
    {
        const Section* s = k < count ? set[k] : nullptr;
        // The -1 makes every order test below fail for an idle slot, so s is not dereferenced
        // there.
        const int order = s != nullptr ? s->order : -1;
        const double* b = s != nullptr ? s->digitalNumerator.get() : nullptr;
        const double* a = s != nullptr ? s->digitalDenominator.get() : nullptr;
        c.b0[k][lane] = s != nullptr ? b[0] : 1.0;
        c.b1[k][lane] = order >= 1 ? b[1] : 0.0;
        c.b2[k][lane] = order == 2 ? b[2] : 0.0;
        c.a1[k][lane] = order >= 1 ? a[1] : 0.0;
        c.a2[k][lane] = order == 2 ? a[2] : 0.0;
        // Both history values are taken from order 1 upwards, although a first-order section has
        // b2 and a2 at zero, because storeLane writes both back for such sections.
        c.x1[k][lane] = order >= 1 ? s->inputHistory[1] : 0.0;
        c.x2[k][lane] = order >= 1 ? s->inputHistory[2] : 0.0;
        c.y1[k][lane] = order >= 1 ? s->outputHistory[1] : 0.0;
        c.y2[k][lane] = order >= 1 ? s->outputHistory[2] : 0.0;
    }
}

// The knob networks' lanes follow the solved stages' build.
LeadSectionLanes::Build sectionBuild (LeadTriodeLanes::Build b) noexcept
{
    return b == LeadTriodeLanes::Build::avx512 ? LeadSectionLanes::Build::avx512
           : b == LeadTriodeLanes::Build::avx  ? LeadSectionLanes::Build::avx
                                               : LeadSectionLanes::Build::baseline;
}

// The counterpart of loadLane. Sections below order 1 are skipped because their history was never
// loaded, and writing the lane's values would overwrite it.
void storeLane (const LeadSectionLanes::Cascades& c, int lane, Section* const* set, int count) noexcept
{
    for (int k = 0; k < count; ++k)
    {
        Section* s = set[k];
        if (s->order < 1)
            continue;
        s->inputHistory[1] = c.x1[k][lane];
        s->inputHistory[2] = c.x2[k][lane];
        s->outputHistory[1] = c.y1[k][lane];
        s->outputHistory[2] = c.y2[k][lane];
    }
}
} // namespace

// Compares section pointers, not coefficients. The lanes took their coefficients in load, so a new
// set is noticed only when it consists of other section objects or a different number of them.
bool Peavey5150II::SectionLaneWork::holds (Section* const (*playing)[LeadSectionLanes::most],
                                          const int* playingCounts) const noexcept
{
    for (int lane = 0; lane < 3; ++lane)
    {
        if (playingCounts[lane] != counts[lane])
            return false;
        for (int k = 0; k < counts[lane]; ++k)
            if (playing[lane][k] != sections[lane][k])
                return false;
    }
    return true;
}

void Peavey5150II::SectionLaneWork::load (Section* const (*playing)[LeadSectionLanes::most],
                                          const int* playingCounts) noexcept
{
    // Starts from scratch because the loop below only raises these values. sections ends as the
    // longest lane's count, so counts of 1, 3 and 2 give 3, and second[k] is true when any lane
    // has an order 2 section at position k.
    cascades.sections = 0;
    for (int k = 0; k < LeadSectionLanes::most; ++k)
        cascades.second[k] = false;
    for (int lane = 0; lane < 3; ++lane)
    {
        counts[lane] = playingCounts[lane];
        for (int k = 0; k < counts[lane]; ++k)
        {
            sections[lane][k] = playing[lane][k];
            cascades.second[k] = cascades.second[k] || sections[lane][k]->order == 2;
        }
        loadLane (cascades, lane, sections[lane], counts[lane]);
        cascades.sections = counts[lane] > cascades.sections ? counts[lane] : cascades.sections;
    }
    // Makes the unused fourth lane a plain pass-through with zero memory; renderLeadRuns feeds it
    // 0.0.
    loadLane (cascades, 3, nullptr, 0);
    loaded = true;
}

// Must run before a section is used through its own network again, as that reads the history
// written here.
void Peavey5150II::SectionLaneWork::unload() noexcept
{
    for (int lane = 0; lane < 3; ++lane)
        storeLane (cascades, lane, sections[lane], counts[lane]);
    loaded = false;
}

void Peavey5150II::renderLead (const double* in, double* out, std::int32_t n) noexcept
{
    // The same operations in every build (so the same bits); AVX-512's 32 registers keep the passes'
    // memory out of the stack.
    if (solvedStages->getBuild() == LeadTriodeLanes::Build::avx512)
        renderLeadAvx512 (in, out, n);
    else
        renderLeadRuns (in, out, n);
}

// flatten inlines the callees so that they too are compiled for AVX-512. Only a processor with
// these instructions can run it, which is why renderLead first checks the build of the solved
// stages.
__attribute__ ((target ("avx512f,avx512vl"), flatten)) void Peavey5150II::renderLeadAvx512 (const double* in, double* out,
                                                                                 std::int32_t n) noexcept
{
    renderLeadRuns (in, out, n);
}

// Written once and inlined into both callers, so each copy is compiled for its caller's
// instruction set.
__attribute__ ((always_inline)) inline void Peavey5150II::renderLeadRuns (const double* in, double* out,
                                                                        std::int32_t n) noexcept
{
    // Stage 1 solves sample t while stage 2 solves t - laneOffset and stage 4 t - 2 laneOffset, as the
    // lanes of one Newton solve; between the stages, and after stage 4, every element runs over a whole
    // run of laneOffset samples in turn, and the power amplifier's network and the power stage one run
    // later still. Each element still sees its own samples in order, so the result is the serial
    // chain's. The gain network (after stage 1), the tone stack (after stage 6) and the power
    // amplifier's network then work on three different runs, so their sections run as the lanes of
    // one vector. out[] is written only below every index of in[] still to be read, so the two may
    // be one buffer.
    constexpr std::int32_t d = laneOffset;
    // inA, inB and inC are the inputs of stages 1, 2 and 4. outB is reworked in place on the way
    // to stage 4, tail carries everything from stage 4's output to stage 7, and power keeps stage
    // 7's output until the next iteration.
    double* inA = laneInput[0];
    double* inB = laneInput[1];
    double* inC = laneInput[2];
    double* outA = laneOutput[0];
    double* outB = laneOutput[1];
    double* tail = laneOutput[2];
    double* power = powerInput;
    SectionLaneWork& work = *sectionLaneWork;
    // Length of the run that starts at first, or 0 if it lies outside the block. With n = 70 the
    // starts -32, 0, 32, 64 and 96 give 0, 32, 32, 6 and 0.
    auto countFrom = [n] (std::int32_t first) { return first < 0 || first >= n ? 0 : (n - first < d ? n - first : d); };

    // The extra 3 * d lets the last run pass through all four positions, so the call leaves no
    // sample behind and adds no delay. With n = 70 there are six iterations, and the last, at
    // first = 160, finishes samples 64 to 69.
    for (std::int32_t first = 0; first < n + 3 * d; first += d)
    {
        const std::int32_t countA = countFrom (first), countB = countFrom (first - d), countC = countFrom (first - 2 * d),
                           countD = countFrom (first - 3 * d);
        if (countA > 0)
            inputFilter->processBlock (in + first, inA, countA);
        const double* const inputs[3] = {inA, inB, inC};
        double* const outputs[3] = {outA, outB, tail};
        const int counts[3] = {countA, countB, countC};
        // Must come before the networks below: inB and inC still hold what the previous iteration
        // prepared, and this iteration overwrites both further down.
        solvedStages->processRun (inputs, counts, outputs);

        // Stage 4's next input; the tail up to the tone stack. Where both runs are whole, the two
        // chains share their passes.
        using Table3 = LeadTableStageBlock::Steps<UnbypassedCathodeTriodeStage>;
        using Table6 = LeadTableStageBlock::Steps<UnbypassedCathodeWithLoadToGridFeedbackTriodeStage>;
        // runTogether is given a fixed count of d here, so the first and last runs of a block take
        // the separate branches. With n = 70, first = 32 has only run B and first = 96 has 6
        // samples in B beside 32 in C.
        const bool together = countB == d && countC == d;
        if (together)
        {
            // outB and tail belong to different runs and share no element, so their passes can
            // interleave. The second call needs the finished results of this one.
            runTogether (d, pass (then (LeadTdfiiBlock::Steps<3> (*interstage23), Table3 (*stage3)), outB, outB),
                         pass (then (LeadTdfiiBlock::Steps<2> (*interstage45), Table3 (*stage5)), tail, tail));
            runTogether (d, pass (LeadTdfiiBlock::Steps<4> (*interstage34), outB, inC),
                         pass (then (LeadTdfiiBlock::Steps<2> (*interstage56), Table6 (*stage6)), tail, tail));
        }
        else if (countB > 0)
        {
            LeadTableStageBlock::runAfter (*interstage23, *stage3, outB, outB, countB);
            interstage34->processBlock (outB, inC, countB);
        }
        if (countC > 0 && !together)
        {
            LeadTableStageBlock::runAfter (*interstage45, *stage5, tail, tail, countC);
            LeadTableStageBlock::runAfter (*interstage56, *stage6, tail, tail, countC);
        }

        // The knob networks: outA into inB, the tail in place, the power input in place. The lanes
        // keep the sections' memory from one run to the next while the same sets play.
        auto& c = work.cascades;
        Section* playing[3][LeadSectionLanes::most];
        int playingCounts[3] = {0, 0, 0};
        // Needs three whole runs at once: D is whole from first = 96 and A then needs 32 more
        // samples, so blocks under 128 samples always take the separate path. The sets are asked
        // for only after the counts pass, and a count of 0 from any network sends all three to
        // their own processBlock.
        const bool lanes = countA == d && countC == d && countD == d
                           && (playingCounts[0] = LeadSectionsBlock::playingSections (*interstage12, playing[0])) > 0
                           && (playingCounts[1] = LeadSectionsBlock::playingSections (*tonestack, playing[1])) > 0
                           && (playingCounts[2] = LeadSectionsBlock::playingSections (*powerAmpFilter, playing[2])) > 0;
        // Memory must return to the old sections before either processBlock uses them or load
        // replaces them with another set. lanes is tested first because playing may be unfilled
        // when it is false.
        if (work.loaded && !(lanes && work.holds (playing, playingCounts)))
            work.unload();
        if (lanes)
        {
            if (!work.loaded)
                work.load (playing, playingCounts);
            // Interleaves the three runs so that one vector carries sample i of each; the loop
            // after the cascade separates them again.
            for (int i = 0; i < d; ++i)
                work.buffer[i] = LeadSectionLanes::Lanes{outA[i], tail[i], power[i], 0.0};
            LeadSectionLanes::run (c, work.buffer, d, sectionBuild (solvedStages->getBuild()));
            for (int i = 0; i < d; ++i)
            {
                inB[i] = work.buffer[i][0];
                tail[i] = work.buffer[i][1];
                power[i] = work.buffer[i][2];
            }
        }
        else
        {
            interstage12->processBlock (outA, inB, countA);
            if (countC > 0)
                tonestack->processBlock (tail, tail, countC);
            if (countD > 0)
                powerAmpFilter->processBlock (power, power, countD);
        }

        // The power stage takes the previous run's power input, then the tail makes the next one.
        if (countD > 0)
        {
            // At first = 96 this is out[0] to out[31], while the input has already been read up to
            // in[127].
            double* const powerOut = out + first - 3 * d;
            powerStage->processBlock (power, powerOut, countD);
            for (int i = 0; i < countD; ++i)
                powerOut[i] *= outputGain;
        }
        if (countC > 0)
        {
            // Has to follow the power stage: stage 7 writes into power, whose previous run would
            // otherwise be lost. The run written now meets powerAmpFilter in the next iteration,
            // when it counts as run D.
            LeadTableStageBlock::run (*phaseInverter, tail, tail, countC);
            LeadTableStageBlock::runAfter (*fxLoop, *stage7, tail, power, countC);
        }
    }
    if (work.loaded)
        work.unload();
}

// Advances stage1, stage2 and stage4, whereas renderMono advances solvedStages; the other elements
// are common to both. Switching between them on one instance would therefore pair networks that
// have moved on with solved stages that have not. It runs the lead chain whatever channel holds.
void Peavey5150II::renderMonoSerial (const double* in, double* out, std::int32_t n) noexcept
{
    applyPowerStageChanges();
    if (n <= 0)
        return;
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = processLeadSample (in[i]) * outputGain;
}
} // namespace VantorLib
