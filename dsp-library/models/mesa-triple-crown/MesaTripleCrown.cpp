/*
 * Runs a two-channel tube amplifier: two triodes with the channel's filter between them, stages
 * shared by both channels, the channel's tone stack and power-amplifier filter, then a push-pull
 * power stage. setParameter passes filter knobs straight to the filters and leaves channel, bias
 * and pentode requests in atomics, which applyRequests collects at the start of a block.
 * renderMono works in overlapping runs and solves the first two triodes in solvedStages;
 * renderMonoSerial goes sample by sample through triode1 and triode2. Both paths share the
 * remaining elements, so mixing them on one instance leaves one set of triodes behind.
 */
#include "dsp-library/models/mesa-triple-crown/MesaTripleCrown.h"
#include "dsp-library/models/common/HighGainPowerStage.h"
#include "dsp-library/models/peavey5150II/LeadTdfiiBlock.h"

#include "dsp-library/ModelParameterTable.h"
#include "dsp-library/devices/DeviceConstants.h"
#include "dsp-library/devices/PentodeTypeModels.h"
#include "dsp-library/devices/PushPullPentodeStage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace VantorLib
{
// Values go to the stages by position, and the solved lanes receive them as bare pointers without
// a length, so neither order nor count may change here alone.
const double MesaTripleCrown::triode1Circuit[10] = {413, 5000, 220000, 1800, 1000000, 1e12, 0, 1e-6, 0, 1e-6};
const double MesaTripleCrown::triode2Circuit[10] = {394, 475000, 100000, 1800, 1.47e6, 1e12, 0, 1e-6, 0, 1e-6};
const double MesaTripleCrown::triode3Circuit[9] = {394, 300000, 100000, 39000, 330000, 1e12, 0, 1e-6, 0};
const double MesaTripleCrown::inputStageCircuit[20] = {435, 220000, 220000, 1800,   1e7,  1e12,  0, 0, 0, 1e-6,
                                                       435, 220000, 0,      100000, 1e12, 60000, 0, 0, 0, 0};
// The tenth value is carried by the pentode stage and read by nothing the model reaches.
const double MesaTripleCrown::powerStageHalfCircuit[11] = {475, 471, 1500, 1000, 2200, 1, 1e50, 1e50, 0, 0, 0};
// Starting states for the stages built from the two circuits above with tube set C. The
// constructor gives them to the serial triodes and to the solved lanes alike, so both render paths
// begin from the same point.
const double MesaTripleCrown::triode1Rest[4] = {-1.879022196156773e-19, 202.25185183897662, 1.7243030304034868,
                                                2.693793006397567e-9};
const double MesaTripleCrown::triode2Rest[4] = {-1.4508350109163957e-16, 269.1983150437986, 2.2464303292018886,
                                                7.951708459871331e-9};

namespace
{
// Tube sets: A for the reference stages and the input stage, B for triode 3, C (practically no
// capacitances) for the solved triodes.
const TriodeTubeModel& tubeSetA = triodeTubeKoren;
const TriodeTubeModel& tubeSetB = triodeTubeVantor;
const TriodeTubeModel& tubeSetC = triodeTubeVantorIdeal;

// Used by the constructor only; setSampleRate answers an unusable rate by keeping the one in
// force.
constexpr float fallbackRate = 48000.0f;
// Each variant's transfer and secondary grids (0.1 V steps) and where its grid-current grid starts.
constexpr double pushLow[3] = {-236.0, -291.0, -418.0};
constexpr double pullLow[3] = {-216.0, -267.0, -382.0};
// The upper ends are common to the variants, so only the lower ends set the table length: the
// first push grid spans 345 V or 3450 steps, the third 527 V or 5270.
constexpr double pushHigh = 109.0, pullHigh = 119.0;
constexpr double pushGridLow = -2.1, pullGridLow = -1.9;
constexpr double restDrive[3] = {-45.0, -45.0, -57.0};

struct PowerStageTables
{
    PentodeCurveTables push[3], pull[3];
};

// Deterministic and the same for every instance: swept once per process, then copied into each
// power stage.
const PowerStageTables& powerStageTables()
{
    // A function-local static is initialised once even when several threads arrive together: the
    // first caller does the sweep, others wait for it, and afterwards the tables are only read.
    static const PowerStageTables tables = []
    {
        PowerStageTables t;
        for (int type = 0; type < 3; ++type)
        {
            // Declared ahead of the two stages that point into it, so it is destroyed after them.
            const PentodeTypeModels models (type);
            // Crossed on purpose: the push half's curves come from the pull-side tube law and the
            // other way round (0.78 uA push and 0.46 uA pull at 0 V, 32 mA and 41 mA at the tops).
            PushPullPentodeStage push (&models.getPull(), MesaTripleCrown::powerStageHalfCircuit, 48000.0, false);
            PushPullPentodeStage pull (&models.getPush(), MesaTripleCrown::powerStageHalfCircuit, 48000.0, false);
            // The tables are generated before their grid-current grids are fixed; the other way
            // round, the assignment would overwrite the fixed grids.
            t.push[type] = push.generateCurveTables (pushLow[type], pushHigh);
            t.pull[type] = pull.generateCurveTables (pullLow[type], pullHigh);
            t.push[type].fixGridCurrentGrid (pushGridLow, BaseUnbypassedCathodePentodeStage::sweepStep, true);
            t.pull[type].fixGridCurrentGrid (pullGridLow, BaseUnbypassedCathodePentodeStage::sweepStep, true);
        }
        return t;
    }();
    return tables;
}

bool usableRate (float rate) noexcept
{
    // Rejects NaN, both infinities, zero and negative rates.
    return std::isfinite (rate) && rate > 0.0f;
}

// The wrappers' sections run several to a pass, one sample through each in turn, with coefficients
// and histories in locals: the same operations in the same order as the wrapper's own block pass
// (bit for bit), but the sections' recursions overlap instead of queueing one run behind another.
using Section = TBaseFilter<double>;

// Left undefined on purpose of the three specialisations below: any order other than 0, 1 or 2
// fails to compile.
template<int Order>
struct LocalSection;

template<>
struct LocalSection<0>
{
    // An order 0 section is a plain gain with no memory, so its store has nothing to write back;
    // it exists to give the passes one interface.
    explicit LocalSection (Section* s) noexcept : gain (s->digitalNumerator[0]) {}
    double tick (double x) noexcept { return x * gain; }
    void store (Section*) const noexcept {}
    double gain;
};

// A section's two input and output histories in locals, shifted per sample and stored back.
struct LocalHistories
{
    explicit LocalHistories (const Section* s) noexcept
        : x1 (s->inputHistory[1]), x2 (s->inputHistory[2]), y1 (s->outputHistory[1]), y2 (s->outputHistory[2])
    {
    }
    // The older value moves first, or it would be lost: with x1 = 3 and x2 = 2, an input of 5
    // leaves x1 = 5 and x2 = 3. Returning y lets tick be a single expression. First-order sections
    // do not read x2 and y2 but still shift them, which keeps the section's whole history current.
    double shift (double x, double y) noexcept
    {
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    // Without this write-back the next pass would start from the histories of the previous one.
    // Index 0 of the section's arrays is neither loaded nor written.
    void store (Section* s) const noexcept
    {
        s->inputHistory[1] = x1;
        s->inputHistory[2] = x2;
        s->outputHistory[1] = y1;
        s->outputHistory[2] = y2;
    }
    double x1, x2, y1, y2;
};

template<>
struct LocalSection<1> : LocalHistories
{
    explicit LocalSection (Section* s) noexcept
        : LocalHistories (s), b0 (s->digitalNumerator[0]), b1 (s->digitalNumerator[1]), a1 (s->digitalDenominator[1])
    {
    }
    // The grouping is part of the result: floating-point addition is not associative, so
    // regrouping the terms can change the last bit. digitalDenominator[0] is not read, which takes
    // the set as normalised to 1. With b0 = b1 = 0.5, a1 = 0, x1 = 2 and x = 4 the output is 3.
    double tick (double x) noexcept { return shift (x, (b0 * x + b1 * x1) - a1 * y1); }
    double b0, b1, a1;
};

template<>
struct LocalSection<2> : LocalHistories
{
    explicit LocalSection (Section* s) noexcept
        : LocalHistories (s), b0 (s->digitalNumerator[0]), b1 (s->digitalNumerator[1]), b2 (s->digitalNumerator[2]),
          a1 (s->digitalDenominator[1]), a2 (s->digitalDenominator[2])
    {
    }
    double tick (double x) noexcept { return shift (x, (((b1 * x1 + b0 * x) + b2 * x2) - a1 * y1) - a2 * y2); }
    double b0, b1, b2, a1, a2;
};

using SectionPass = void (*) (Section* const*, const double*, double*, std::int32_t) noexcept;

// Each sample is read before its own index is written, so in and out may be the same buffer;
// SectionChain::run relies on this from its second pass on.
template<int A>
void runSections (Section* const* s, const double* in, double* out, std::int32_t n) noexcept
{
    LocalSection<A> a (s[0]);
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = a.tick (in[i]);
    a.store (s[0]);
}

// Section b at sample i and section a at sample i + 1 do not depend on each other, which is what
// lets the processor overlap them.
template<int A, int B>
void runSections (Section* const* s, const double* in, double* out, std::int32_t n) noexcept
{
    LocalSection<A> a (s[0]);
    LocalSection<B> b (s[1]);
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = b.tick (a.tick (in[i]));
    a.store (s[0]);
    b.store (s[1]);
}

template<int A, int B, int C>
void runSections (Section* const* s, const double* in, double* out, std::int32_t n) noexcept
{
    LocalSection<A> a (s[0]);
    LocalSection<B> b (s[1]);
    LocalSection<C> c (s[2]);
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = c.tick (b.tick (a.tick (in[i])));
    a.store (s[0]);
    b.store (s[1]);
    c.store (s[2]);
}

// The wrapper's block pass treats every order but 0 and 2 as 1.
constexpr int passIndex (int order) noexcept
{
    return order == 0 ? 0 : (order == 2 ? 2 : 1);
}

// These selectors turn orders known only at run time into pointers to compiled passes, so the
// choice is made once per pass and not per sample. Any c other than 0 or 1 selects order 2, so
// callers must supply passIndex results.
template<int A, int B>
constexpr SectionPass thirdOf (int c) noexcept
{
    return c == 0 ? &runSections<A, B, 0> : (c == 1 ? &runSections<A, B, 1> : &runSections<A, B, 2>);
}

template<int A>
constexpr SectionPass secondOf (int b, int c) noexcept
{
    // A missing third section has to be caught first, since -1 would otherwise fall through to the
    // order 2 case.
    if (c < 0)
        return b == 0 ? &runSections<A, 0> : (b == 1 ? &runSections<A, 1> : &runSections<A, 2>);
    return b == 0 ? thirdOf<A, 0> (c) : (b == 1 ? thirdOf<A, 1> (c) : thirdOf<A, 2> (c));
}

// Orders of up to three sections (-1: no such section).
SectionPass sectionPass (int a, int b, int c) noexcept
{
    // A negative b implies that c is negative too, as run fills them in order. Orders 2, 1 and -1
    // go through secondOf<2> to runSections<2, 1>.
    if (b < 0)
        return a == 0 ? &runSections<0> : (a == 1 ? &runSections<1> : &runSections<2>);
    return a == 0 ? secondOf<0> (b, c) : (a == 1 ? secondOf<1> (b, c) : secondOf<2> (b, c));
}

template<int... I>
void runFirstOrderSequence (Section* const* s, const double* in, double* out, std::int32_t n,
                            std::integer_sequence<int, I...>) noexcept
{
    LocalSection<1> section[] = {LocalSection<1> (s[I])...};
    for (std::int32_t i = 0; i < n; ++i)
    {
        // x carries the sample through all K sections. The comma fold evaluates left to right, so
        // each section gets the output of the one before it.
        double x = in[i];
        ((x = section[I].tick (x)), ...);
        out[i] = x;
    }
    (section[I].store (s[I]), ...);
}

template<int K>
void runFirstOrderSections (Section* const* s, const double* in, double* out, std::int32_t n) noexcept
{
    runFirstOrderSequence (s, in, out, n, std::make_integer_sequence<int, K>());
}

// Tied to firstOrderPass, which answers any count but 4 and 5 with the six-section pass. Raising
// this to 7 alone would run six sections while the caller advances by seven, dropping one.
constexpr int maxFirstOrderPass = 6;

// K first-order sections in one pass, K 4 to 6.
SectionPass firstOrderPass (int k) noexcept
{
    return k == 4 ? &runFirstOrderSections<4> : (k == 5 ? &runFirstOrderSections<5> : &runFirstOrderSections<6>);
}

// The sections of one or more wrappers in a row, each wrapper's sections in its own order; not
// usable while a wrapper crossfades (the caller then runs the wrappers' own block passes).
struct SectionChain
{
    // The chain holds plain pointers into the wrappers' current sections, so it is built afresh
    // for each run and never kept. Wrappers that do not fit clear usable instead of writing past
    // the array.
    static constexpr int capacity = 16;
    Section* sections[capacity];
    int count = 0;
    bool usable = true;

    template<typename Wrapper>
    void add (Wrapper& w, double* anyBuffer) noexcept
    {
        // A zero-length pass takes a pending set, as the wrapper's own block pass would first.
        w.processBlock (anyBuffer, anyBuffer, 0);
        // A reported count of zero still takes section 0, so a usable chain has at least one
        // section per wrapper and run always writes its output.
        const int sets = std::max (1, w.getCurrentSectionCount());
        // usable is never set back to true, so one refused wrapper sends the whole chain to the
        // fallback.
        if (w.isFading() || count + sets > capacity)
        {
            usable = false;
            return;
        }
        // The wrapper hands its sections out read-only; their histories are the audio thread's.
        for (int i = 0; i < sets; ++i)
            sections[count++] = const_cast<Section*> (w.getCurrentSection (i));
    }

    void run (const double* in, double* out, std::int32_t n) const noexcept
    {
        // There is no step in the loop header: each branch moves first past the sections it has
        // run.
        for (int first = 0; first < count;)
        {
            // Four to six first-order sections in a row (the usual factorisations) go in one pass.
            int firstOrder = 0;
            // Stops at the pass limit, at the end of the chain or at the first section of another
            // order. Orders 1, 1, 1, 1, 1, 2 give one pass of five and then one of a single
            // section; seven first-order sections give six and one.
            while (firstOrder < maxFirstOrderPass && first + firstOrder < count &&
                   passIndex (sections[first + firstOrder]->order) == 1)
                ++firstOrder;
            if (firstOrder >= 4)
            {
                // From the next pass on the input is what this one left in out; reading the
                // original input again would discard the work done so far.
                firstOrderPass (firstOrder) (sections + first, in, out, n);
                in = out;
                first += firstOrder;
                continue;
            }
            const int left = count - first;
            const int a = passIndex (sections[first]->order);
            // The -1 keeps the lookup from reading past the last section. Orders 2, 1, 1, 1, 1 run
            // as a group of three and a group of two.
            const int b = left > 1 ? passIndex (sections[first + 1]->order) : -1;
            const int c = left > 2 ? passIndex (sections[first + 2]->order) : -1;
            sectionPass (a, b, c) (sections + first, in, out, n);
            in = out;
            // Also right for a last group of one or two: first then passes count and the loop
            // ends.
            first += 3;
        }
    }
};

// The red channel's element or the orange one's.
template<bool red, typename R, typename O>
auto& channelOf (const std::unique_ptr<R>& redElement, const std::unique_ptr<O>& orangeElement) noexcept
{
    // The two elements may have different types. Only the branch taken is compiled, so the return
    // type is deduced from it alone; a plain if would deduce two conflicting types.
    if constexpr (red)
        return *redElement;
    else
        return *orangeElement;
}

// Builds the filter and hands its ownership to the wrapper, with the same wrapper settings for
// every wrapped filter of the model.
template<typename W, typename F>
std::unique_ptr<W> wrapped (double source, float rate)
{
    return std::make_unique<W> (std::make_unique<F> (source, rate), 1, 0, 0, 1, 1000.0, false);
}
} // namespace

// The build order matters: the filters read output resistances from the tube stages, the tone
// stacks from the input stage, and setParameter dereferences the filters, so it can run only after
// all three build steps.
MesaTripleCrown::MesaTripleCrown (float rate)
    : AudioProcessorLite<double> (usableRate (rate) ? rate : fallbackRate, numModelParameters)
{
    appliedRate = sampleRate;
    // Stored before the parameter pass, because setParameter ignores a non-finite bias and would
    // then leave this value standing.
    for (auto& c : powerControls)
        c.store (0.5f, std::memory_order_relaxed);
    masterLevel.store (0.5, std::memory_order_relaxed);
    buildTubeStages();
    buildFilterStages();
    buildToneStacks();

    channel = 0;
    ModelParameterTable::mesaTripleCrown.nameRecords (parameters.get());
    // setParameter merely queues the channel, the biases and the pentode type, so applyRequests
    // has to follow for them to take effect before the first block.
    for (std::int32_t i = 0; i < numModelParameters; ++i)
        setParameter (i, parameters[i].value);
    applyRequests();

    triode1->setInitialState (triode1Rest, true);
    triode2->setInitialState (triode2Rest, true);
    solvedStages->setInitialState (0, triode1Rest);
    solvedStages->setInitialState (1, triode2Rest);
    solvedStages->setInitialState (2, triode2Rest);
    // Gives both halves of each variant the same starting drive, for example -57 for the third,
    // after the parameter values have been applied.
    for (int type = 0; type < numPentodeTypes; ++type)
        powerStage->setVariantBias (type, restDrive[type], restDrive[type]);
}

MesaTripleCrown::~MesaTripleCrown()
{
    destroyStages();
}

// Resetting an empty pointer does nothing, so calling this more than once is allowed. The model
// cannot render afterwards, since the render paths dereference these pointers unchecked.
void MesaTripleCrown::destroyStages() noexcept
{
    inputFilter.reset();
    interstage12Orange.reset();
    interstage12Red.reset();
    interstage23.reset();
    interstage34.reset();
    tonestackOrange.reset();
    tonestackRed.reset();
    referenceStage1.reset();
    triode1.reset();
    referenceStage2.reset();
    triode2.reset();
    triode3.reset();
    inputStage.reset();
    powerAmpOrange.reset();
    powerAmpRed.reset();
    powerStage.reset();
    solvedStages.reset();
}

void MesaTripleCrown::buildTubeStages()
{
    // The reference stages process no audio in the render paths; the filters built next take their
    // source resistances from them.
    const double rate = sampleRate;
    referenceStage1 = std::make_unique<FullyBypassedCathodeTriodeStage> (&tubeSetA, triode1Circuit, rate);
    triode1 = std::make_unique<DynamicTriodeStage> (&tubeSetC, triode1Circuit, rate);
    referenceStage2 = std::make_unique<FullyBypassedCathodeTriodeStage> (&tubeSetA, triode2Circuit, rate);
    triode2 = std::make_unique<DynamicTriodeStage> (&tubeSetC, triode2Circuit, rate);
    triode3 = std::make_unique<UnbypassedCathodeTriodeStage> (&tubeSetB, triode3Circuit, 0, rate);
    inputStage = std::make_unique<CathodeFollowerBypassedCathodeInputStage> (&tubeSetA, inputStageCircuit, rate);

    // The third lane repeats triode 2's circuit only to fill the solver; renderRuns gives it a
    // sample count of zero.
    const double* solved[LeadTriodeLanes::laneCount] = {triode1Circuit, triode2Circuit, triode2Circuit};
    solvedStages = std::make_unique<LeadTriodeLanes> (tubeSetC, solved, rate, false);
    solvedStages->useArithmetic (LeadTriodeLanes::Arithmetic::shortChain);

    // The stage takes both halves in one array of 2 x 11 values; here they are identical.
    double power[22];
    std::copy (powerStageHalfCircuit, powerStageHalfCircuit + 11, power);
    std::copy (powerStageHalfCircuit, powerStageHalfCircuit + 11, power + 11);
    powerStage = std::make_unique<ParametricPushPullPentodeCoupledStages> (power, 1, -45.0, -1.06, rate, false, false);
    const auto& tables = powerStageTables();
    // Tables are loaded for every type up front, so applyRequests changes type by setting an
    // index.
    for (int type = 0; type < numPentodeTypes; ++type)
        HighGainPowerStage::loadTables (*powerStage, type, tables.push[type], tables.pull[type]);
}

void MesaTripleCrown::buildFilterStages()
{
    const float rate = sampleRate;
    const double first = referenceStage1->getOutputResistance();
    inputFilter = std::make_unique<MesaTripleCrownInputFilter> (5000.0, rate);
    interstage12Orange = wrapped<Interstage12OrangeWrapper, MesaTripleCrownInterstage12Orange> (first, rate);
    interstage12Red = wrapped<Interstage12RedWrapper, MesaTripleCrownInterstage12Red> (first, rate);
    interstage23 =
        std::make_unique<MesaTripleCrownInterstage23OrangeRed> (referenceStage2->getOutputResistance(), rate);
    interstage34 = std::make_unique<MesaTripleCrownInterstage34OrangeRed> (triode3->getOutputResistance(), rate);
    // One filter per channel although the type is the same, because each channel has its own
    // presence settings and its own signal history.
    powerAmpOrange = wrapped<PowerAmpWrapper, MesaTripleCrownLinearizedPowerAmp> (100000.0, rate);
    powerAmpRed = wrapped<PowerAmpWrapper, MesaTripleCrownLinearizedPowerAmp> (100000.0, rate);
}

void MesaTripleCrown::buildToneStacks()
{
    const double source = inputStage->getOutputResistance();
    tonestackOrange = wrapped<TonestackOrangeWrapper, MesaTripleCrownTonestackOrange> (source, sampleRate);
    tonestackRed = wrapped<TonestackRedWrapper, MesaTripleCrownTonestackRed> (source, sampleRate);
}

void MesaTripleCrown::setSampleRate (float rate)
{
    // An unusable rate leaves every stage untouched and puts the sampleRate member back to the
    // rate the stages really run at.
    if (!usableRate (rate))
    {
        sampleRate = (float)appliedRate;
        return;
    }
    appliedRate = rate;
    const double r = rate;
    // Both channels and both sets of triodes are retuned, not just those in use, so a later
    // channel change finds its filters at the current rate.
    inputFilter->setSampleRate (rate);
    interstage12Orange->setSampleRate (rate);
    interstage12Red->setSampleRate (rate);
    interstage23->setSampleRate (rate);
    interstage34->setSampleRate (rate);
    tonestackOrange->setSampleRate (rate);
    tonestackRed->setSampleRate (rate);
    referenceStage1->setSampleRate (r);
    referenceStage2->setSampleRate (r);
    triode3->setSampleRate (r);
    inputStage->setSampleRate (r);
    triode1->setSampleRate (r);
    triode2->setSampleRate (r);
    solvedStages->setSampleRate (r);
    powerAmpOrange->setSampleRate (rate);
    powerAmpRed->setSampleRate (rate);
    powerStage->setSampleRate (r);
}

void MesaTripleCrown::setParameter (std::int32_t index, float value)
{
    switch (index)
    {
    case status:
        applyStatus (value);
        return;
    case channelParameter:
        // trunc(2 x value), one less above 1: 0 below 0.5, 1 from 0.5 on (NaN: orange).
        requestedChannel.store (value >= 0.5f ? 1 : 0, std::memory_order_relaxed);
        return;
    case orangeGain:
        // A gain knob belongs to two networks, the filter between the first triodes and the tone
        // stack; setting one without the other would leave them at different positions.
        interstage12Orange->setParameter (0, value);
        tonestackOrange->setParameter (0, value);
        return;
    case redGain:
        interstage12Red->setParameter (0, value);
        tonestackRed->setParameter (0, value);
        return;
    case orangeBright:
        interstage12Orange->setParameter (1, value);
        return;
    case redBright:
        interstage12Red->setParameter (1, value);
        return;
    case orangeBass:
    case orangeMids:
    case orangeTreble:
        // Bass, mids and treble map to knobs 1, 2 and 3, which requires these three to stay
        // consecutive in the enum. The red case below depends on the same order.
        tonestackOrange->setParameter (index - orangeBass + 1, value);
        return;
    case orangeVolume:
        tonestackOrange->setParameter (5, value);
        return;
    case redBass:
    case redMids:
    case redTreble:
        tonestackRed->setParameter (index - redBass + 1, value);
        return;
    case redVolume:
        tonestackRed->setParameter (5, value);
        return;
    case orangePresence:
        // Presence also acts in two networks, as knob 4 of the tone stack and knob 1 of the
        // power-amplifier filter.
        tonestackOrange->setParameter (4, value);
        powerAmpOrange->setParameter (1, value);
        return;
    case redPresence:
        tonestackRed->setParameter (4, value);
        powerAmpRed->setParameter (1, value);
        return;
    case orangePresenceStatus:
        tonestackOrange->setParameter (6, value);
        // The power-amplifier filter takes the switch inverted: a value of 1 arrives there as 0,
        // while the tone stack gets it unchanged.
        powerAmpOrange->setParameter (2, 1.0f - value);
        return;
    case redPresenceStatus:
        tonestackRed->setParameter (6, value);
        powerAmpRed->setParameter (2, 1.0f - value);
        return;
    case masterLevelParameter:
        masterLevel.store ((double)value, std::memory_order_relaxed);
        return;
    case biasMain:
    case biasPush:
    case biasPull:
        // A non-finite bias would make every later sample NaN: ignored.
        if (!std::isfinite (value))
            return;
        [[fallthrough]];
    case pentodesType:
        // The value is stored before its bit is released, so a render that acquires the bit sees
        // this value or a newer one. The four controls must be consecutive in the enum: they take
        // bits 0 to 3, the pentode type being 8.
        powerControls[index - biasMain].store (value, std::memory_order_relaxed);
        powerControlsPending.fetch_or (1u << (index - biasMain), std::memory_order_release);
        return;
    default:
        return;
    }
}

void MesaTripleCrown::applyRequests() noexcept
{
    // Taken once here, so the channel cannot change within a block.
    channel = requestedChannel.load (std::memory_order_relaxed);
    if (powerControlsPending.load (std::memory_order_relaxed) == 0)
        return;
    // Reading and clearing in one step loses no request: a bit set afterwards waits for the next
    // block. A value overwritten between this exchange and its load is used at once and simply
    // applied again next time. The relaxed test above spares most blocks this exchange, and a bit
    // it misses is found one block later.
    const unsigned pending = powerControlsPending.exchange (0, std::memory_order_acquire);
    for (int control = 0; control < 3; ++control)
        if ((pending & (1u << control)) != 0)
            powerStage->setParameter (control, powerControls[control].load (std::memory_order_relaxed));
    if ((pending & 8u) != 0)
    {
        // int(3 x value), 3 counted as the last type; negative values and NaN leave the type.
        const float value = powerControls[3].load (std::memory_order_relaxed);
        if (value >= 0.0f)
        {
            // With three types 0.5 gives 1 and 0.99 gives 2, while 1 gives 3 and is capped to 2.
            // Testing for 1 before the cast also keeps infinity and huge values away from a
            // float-to-int conversion that would be undefined.
            const int t = value >= 1.0f ? numPentodeTypes : (int)(value * (float)numPentodeTypes);
            powerStage->setPentodeTypeIndex (std::min (t, numPentodeTypes - 1));
        }
    }
}

// Covers the channel not in use and both sets of triodes, so either render path can follow.
// Parameters, the selected channel and pending requests are left alone.
void MesaTripleCrown::reset()
{
    inputFilter->reset();
    interstage12Orange->reset();
    interstage12Red->reset();
    interstage23->reset();
    interstage34->reset();
    tonestackOrange->reset();
    tonestackRed->reset();
    referenceStage1->reset();
    referenceStage2->reset();
    triode3->reset();
    inputStage->reset();
    triode1->reset();
    triode2->reset();
    solvedStages->reset();
    powerAmpOrange->reset();
    powerAmpRed->reset();
    powerStage->reset();
}

template<bool red>
double MesaTripleCrown::processAfterTriode2 (double x, double level) noexcept
{
    x = interstage23->processSample (x);
    x = triode3->processSample (x);
    x = interstage34->processSample (x);
    x = inputStage->processSample (x);
    if constexpr (red)
    {
        x = tonestackRed->processSample (x);
        x = powerAmpRed->processSample (x);
    }
    else
    {
        x = tonestackOrange->processSample (x);
        x = powerAmpOrange->processSample (x);
    }
    // Multiplies in the same left-to-right order as renderRuns, so both paths round the drive
    // alike.
    return powerStage->processSample (x * level * masterScale);
}

// The result lacks outputGain, which the block functions apply afterwards.
double MesaTripleCrown::processOrangeSample (double x) noexcept
{
    x = triode1->processSample (x);
    x = interstage12Orange->processSample (x);
    x = triode2->processSample (x);
    return processAfterTriode2<false> (x, masterLevel.load (std::memory_order_relaxed));
}

double MesaTripleCrown::processRedSample (double x) noexcept
{
    x = triode1->processSample (x);
    x = interstage12Red->processSample (x);
    x = triode2->processSample (x);
    return processAfterTriode2<true> (x, masterLevel.load (std::memory_order_relaxed));
}

void MesaTripleCrown::renderMonoSerial (const double* input, double* output, std::int32_t n) noexcept
{
    // Returns ahead of applyRequests, so an empty block leaves requests pending for the next one.
    if (n < 1)
        return;
    applyRequests();
    // input[i] is read before output[i] is written, so rendering in place works.
    for (std::int32_t i = 0; i < n; ++i)
        output[i] = channel == 0 ? processOrangeSample (input[i]) : processRedSample (input[i]);
    for (std::int32_t i = 0; i < n; ++i)
        output[i] *= outputGain;
}

// The tone stack and power-amplifier filter over a run.
template<bool red>
void MesaTripleCrown::renderFilters (const double* in, double* out, std::int32_t n) noexcept
{
    auto& tonestack = channelOf<red> (tonestackRed, tonestackOrange);
    auto& powerAmp = channelOf<red> (powerAmpRed, powerAmpOrange);
    // If either wrapper is crossfading, both take the fallback below, in the same order and with
    // the second working in place on out.
    SectionChain chain;
    chain.add (tonestack, out);
    chain.add (powerAmp, out);
    if (chain.usable)
        chain.run (in, out, n);
    else
    {
        tonestack.processBlock (in, out, n);
        powerAmp.processBlock (out, out, n);
    }
}

// Four runs in flight: triode 1 on run k and triode 2 on run k - 1 as two lanes of one Newton solve;
// then, in one pass, interstage 2-3 to the input stage on run k - 1 beside the power stage on run
// k - 2 (two independent chains that fill each other's waits); then the filters between them on
// run k - 1. Every element still sees its own samples in order, so the result is the serial
// chain's to the lanes' rounding. out[] is written only below every index of in[] still to be read.
template<bool red>
void MesaTripleCrown::renderRuns (const double* in, double* out, std::int32_t n) noexcept
{
    constexpr std::int32_t d = laneOffset;
    // Read once, so the master level holds for the whole block; the serial path reads it for every
    // sample.
    const double scale = masterLevel.load (std::memory_order_relaxed);
    double* inB = laneInput;
    double* outA = laneOutput[0];
    double* outB = laneOutput[1];
    double* filtered = tailBuffer;
    // Gives the length of the run starting at first, or 0 outside the block. For n = 150 and a run
    // of 64, starts of 0, 64 and 128 give 64, 64 and 22, while -64 and 192 give 0.
    auto countFrom = [n] (std::int32_t first)
    { return first < 0 || first >= n ? 0 : std::min (n - first, laneOffset); };

    // The two extra runs drain the pipeline, so no samples wait in the buffers between calls. With
    // n = 150 and d = 64 first goes 0, 64, 128, 192, 256, and the last pass puts the final 22
    // samples through the power stage.
    for (std::int32_t first = 0; first < n + 2 * d; first += d)
    {
        const std::int32_t countA = countFrom (first), countB = countFrom (first - d),
                           countC = countFrom (first - 2 * d);
        // Lane 0 reads the block itself: out[] is written only below first.
        const double* const inputs[3] = {in + std::min (first, n), inB, idleLane};
        double* const outputs[3] = {outA, outB, idleLane};
        const int counts[3] = {countA, countB, 0};
        // Lane 1 reads inB as the previous pass left it, so the solve has to come before the
        // interstage filter refills inB with the current run.
        solvedStages->processRun (inputs, counts, outputs);

        auto& interstage12 = channelOf<red> (interstage12Red, interstage12Orange);
        SectionChain chain;
        chain.add (interstage12, outA);
        if (chain.usable)
            chain.run (outA, inB, countA);
        else
            interstage12.processBlock (outA, inB, countA);

        // The clamp keeps the pointer inside out during the first two passes, when countC is 0 and
        // nothing is written through it.
        double* const done = out + std::max (first - 2 * d, 0);
        LeadTdfiiBlock::Steps<3> i23 (*interstage23);
        LeadTdfiiBlock::Steps<4> i34 (*interstage34);
        // At most one of the two remainder loops has work. The second pass has no run for the
        // power stage yet, and the last has only that one.
        const std::int32_t both = std::min (countB, countC);
        for (std::int32_t i = 0; i < both; ++i)
        {
            outB[i] = inputStage->processSample (i34.step (triode3->processSample (i23.step (outB[i]))));
            done[i] = powerStage->processSample (filtered[i] * scale * masterScale);
        }
        for (std::int32_t i = both; i < countB; ++i)
            outB[i] = inputStage->processSample (i34.step (triode3->processSample (i23.step (outB[i]))));
        for (std::int32_t i = both; i < countC; ++i)
            done[i] = powerStage->processSample (filtered[i] * scale * masterScale);
        // The steppers have to write the filters' state back before the next pass constructs new
        // ones from the same filters.
        i23.store();
        i34.store();

        // Comes last because the loops above still needed the previous contents of filtered; this
        // result is what the power stage reads in the next pass.
        renderFilters<red> (outB, filtered, countB);
    }
}

void MesaTripleCrown::renderMono (const double* input, double* output, std::int32_t n)
{
    if (n < 1)
        return;
    applyRequests();
    // Only the selected channel's filters receive samples; the other channel's keep their
    // histories until it is chosen again.
    if (channel == 0)
        renderRuns<false> (input, output, n);
    else
        renderRuns<true> (input, output, n);
    for (std::int32_t i = 0; i < n; ++i)
        output[i] *= outputGain;
}
} // namespace VantorLib
