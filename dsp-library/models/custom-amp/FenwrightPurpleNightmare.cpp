/*
 * Builds and runs a two-channel amplifier as a preamp section and a power section that the base
 * class plays together or singly. setParameter turns knob positions into conductances and switch
 * states on the calling thread and leaves them in atomics; the preamp render copies them into the
 * circuit solvers at the start of a block. The signal passes the boost and input filter, then
 * either the clean circuits or the lead circuit with one of two tone stacks. The power section
 * wraps the pentode stage in two reactive filters that share one load and the same knobs.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmare.h"

#include "dsp-library/ModelParameterTable.h"
#include "dsp-library/devices/BaseUnbypassedCathodePentodeStage.h"
#include "dsp-library/devices/DeviceConstants.h"
#include "dsp-library/devices/PentodeTypeModels.h"
#include "dsp-library/devices/PushPullPentodeStage.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareKnobs.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareLocalRuns.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace VantorLib
{
// The constructor passes this load to updateStages, which gives it to both reactive filters.
const LoadModel FenwrightPurpleNightmare::operatingLoad{0.0,    4.0,   0.001, 0.001, 0.001, 14382.0,
                                                        0.0105, 1e-12, 1e-12, 1e-12, 1e-12};
// The tenth value is carried by the pentode stage and read by nothing the model reaches.
const double FenwrightPurpleNightmare::powerStageHalfCircuit[11] = {504,  502,  3300, 1000, 2500, 1.0,
                                                                    1e50, 1e50, 0,    0,    0};

namespace
{
// Starting levels for the coupling high-passes. Crunch and lead share one value because both
// follow the lead circuit's output.
constexpr double cleanRest = 191.4935004452024;
constexpr double leadRest = 189.20156030899943;

// The grid-current curve on its fixed grid (from low to the transfer grid's top): the sweep's currents
// where it found any, 0 below and at or below 0 V drive.
void fixGridCurrentGrid (PentodeCurveTables& t, double low)
{
    // Rounded, as the quotient may fall just short of a whole number and truncation would then
    // start one point early. On a grid from -285 V in 0.1 V steps, low = -1.9 gives 2831. low must
    // not lie below the grid's start, since a negative index would wrap.
    const size_t first = (size_t)std::lround ((low - t.x.front()) / BaseUnbypassedCathodePentodeStage::sweepStep);
    // The swept gridX is the tail of x, so gridCurrent[j] belongs to x[j + offset]. With 4771
    // points in x and 1900 in gridX, offset is 2871.
    const size_t offset = t.x.size() - t.gridX.size();
    std::vector<double> x (t.x.begin() + (long)first, t.x.end()), current (x.size(), 0.0);
    for (size_t i = 0; i < x.size(); ++i)
    {
        const size_t at = first + i;
        // The first test keeps the unsigned subtraction from wrapping. The small threshold instead
        // of 0 makes a point that is 0 V but for rounding count as 0 V.
        if (at >= offset && x[i] > 1e-9)
            current[i] = t.gridCurrent[at - offset];
    }
    // Replaced only now, because the loop above still reads the old currents through the old
    // offset.
    t.gridX = std::move (x);
    t.gridCurrent = std::move (current);
}

struct PowerStageTables
{
    PentodeCurveTables push, pull;
};

// Deterministic and the same for every instance: swept once per process, then copied into each stage.
const PowerStageTables& powerStageTables()
{
    // The language runs this initialiser once, and other threads that arrive meanwhile wait for
    // it. The first model built in a process therefore pays for the whole sweep.
    static const PowerStageTables tables = []
    {
        PowerStageTables t;
        // The constructor loads these type 1 curves into variant 1 of the stage, so the two
        // numbers have to change together.
        const PentodeTypeModels models (1);
        PushPullPentodeStage push (&models.getPush(), FenwrightPurpleNightmare::powerStageHalfCircuit, 48000.0, false);
        PushPullPentodeStage pull (&models.getPull(), FenwrightPurpleNightmare::powerStageHalfCircuit, 48000.0, false);
        // The halves cover different ranges, 477 V for push and 480 V for pull, so their tables
        // differ in length and each has to travel with its own size.
        t.push = push.generateCurveTables (-285.0, 192.0);
        t.pull = pull.generateCurveTables (-312.0, 168.0);
        fixGridCurrentGrid (t.push, -1.9);
        fixGridCurrentGrid (t.pull, -2.1);
        return t;
    }();
    return tables;
}

// Rejects NaN, infinities, zero and negative rates. The constructor replaces such a rate by 48000,
// while setSampleRate ignores it.
bool isUsableRate (float rate) noexcept
{
    return std::isfinite (rate) && rate > 0.0f;
}

// A resistance to a conductance; above 100 MOhm the branch is open.
double conductance (double r) noexcept
{
    // r must be above 0, as 0 would give an infinite conductance; the callers clamp the pot
    // position first. 1 MOhm becomes 1e-6 S.
    return r > 1e8 ? 0.0 : 1.0 / r;
}

// The clamp comes after the taper, so its limits hold for the tapered position.
float cleanPot (float x) noexcept
{
    return clampPotPosition (kneePotTaper (x, 0.1f, 1.8f));
}

// Two straight lines that meet at 0.05 for x = 0.6, so the curve has no jump. x = 0.3 gives 0.025,
// x = 0.8 gives 0.525 and x = 1 gives 1. Positions outside 0..1 are extrapolated, and the caller
// clamps the result.
float leadGainTaper (float x) noexcept
{
    if (x <= 0.6f)
        return x / 0.6f * 0.05f;
    return (x - 0.6f) * 2.375f + 0.05f;
}

// Takes ownership of the filter and gives each wrapper the same initial settings; the constructor
// then changes fade and reset behaviour for the reactive pair alone.
template<typename F, int N>
std::unique_ptr<FilterFactorizerWrapper<double, F, N>> wrapped (std::unique_ptr<F> filter)
{
    return std::make_unique<FilterFactorizerWrapper<double, F, N>> (std::move (filter), 1, 0, 0, 1, 1000.0, false);
}
} // namespace

// The base class receives the checked rate first, so the circuits and the body read sampleRate and
// not the raw argument. Tables, filters and wrappers must all exist before the parameter loop at
// the end, which reaches into them through setParameter.
FenwrightPurpleNightmare::FenwrightPurpleNightmare (float requestedRate)
    : AmpSimulatorProcessor<double> (isUsableRate (requestedRate) ? requestedRate : 48000.0f, numModelParameters),
      boost ("Fenwright Purple Nightmare TS", 44100.0f), cleanInputCircuit (&triodeTubeVantor, sampleRate),
      cleanOutputCircuit (&triodeTubeVantor, sampleRate), leadCircuit (&vectorizedTriodeTubeVantor, sampleRate)
{
    const float rate = sampleRate;
    for (auto* hp : {&cleanCouplingHighPass, &crunchCouplingHighPass, &leadCouplingHighPass})
        hp->init (1.0, 44100.0);

    // The coupled stage takes eleven values for each half; both halves are the same circuit here.
    double power[22];
    std::copy (powerStageHalfCircuit, powerStageHalfCircuit + 11, power);
    std::copy (powerStageHalfCircuit, powerStageHalfCircuit + 11, power + 11);
    powerStage =
        std::make_unique<ParametricPushPullPentodeCoupledStages> (power, 1, -36.0, -1.06, (double)rate, false, false);
    {
        const auto& t = powerStageTables();
        auto* push = powerStage->getVariant (1)->getPushStage();
        auto* pull = powerStage->getVariant (1)->getPullStage();
        push->setGridCurrentCurveTable (t.push.gridX.data(), t.push.gridCurrent.data(), (int)t.push.gridX.size());
        pull->setGridCurrentCurveTable (t.pull.gridX.data(), t.pull.gridCurrent.data(), (int)t.pull.gridX.size());
        push->setSecondaryCurveTable (t.push.x.data(), t.push.secondary.data(), (int)t.push.x.size());
        pull->setSecondaryCurveTable (t.pull.x.data(), t.pull.secondary.data(), (int)t.pull.x.size());
        push->setTransferCurveTable (t.push.x.data(), t.push.transfer.data(), (int)t.push.x.size());
        pull->setTransferCurveTable (t.pull.x.data(), t.pull.transfer.data(), (int)t.pull.x.size());
        // Called once all six tables are in, so that whatever it derives sees these curves and not
        // those the stage was built with.
        powerStage->updateBiasState();
    }

    inputFilter = std::make_unique<FenwrightPurpleNightmareInputFilter> (5000.0, rate);
    fxLoopFilter = std::make_unique<FenwrightPurpleNightmareFxLoopFilter> (615.0159296417289, rate);
    // The two reactive filters are of one class and differ only in the second argument, 0 ahead of
    // the pentode stage and 2 behind it.
    powerAmpReactivePre = wrapped<FenwrightPurpleNightmarePowerAmpReactive, 10> (
        std::make_unique<FenwrightPurpleNightmarePowerAmpReactive> (1.0, 0, rate));
    powerAmpReactivePost = wrapped<FenwrightPurpleNightmarePowerAmpReactive, 10> (
        std::make_unique<FenwrightPurpleNightmarePowerAmpReactive> (1.0, 2, rate));
    for (auto* w : {powerAmpReactivePre.get(), powerAmpReactivePost.get()})
    {
        // 150 ms in samples, rounded up: 7200 at 48 kHz.
        w->setFadeLength ((int)std::ceil (w->getSampleRate() * 150.0f / 1000.0f));
        w->setResetMode (1);
        w->setFadeMode (2);
    }
    leadTonestack = wrapped<FenwrightPurpleNightmareLeadTonestack, 4> (
        std::make_unique<FenwrightPurpleNightmareLeadTonestack> (2720.9246327955693, rate));
    crunchTonestack = wrapped<FenwrightPurpleNightmareCrunchTonestack, 6> (
        std::make_unique<FenwrightPurpleNightmareCrunchTonestack> (2720.9246327955693, rate));

    ModelParameterTable::fenwrightPurpleNightmare.nameRecords (parameters.get());

    cleanCouplingHighPass.setCutoffFrequency (10.0);
    cleanCouplingHighPass.setState (cleanRest, 0.0, true);
    leadCouplingHighPass.setCutoffFrequency (10.0);
    leadCouplingHighPass.setState (leadRest, 0.0, true);
    crunchCouplingHighPass.setCutoffFrequency (10.0);
    crunchCouplingHighPass.setState (leadRest, 0.0, true);

    // Each slot needs a value before the first hand-over, because applyCircuitRequests reads all
    // of them even when a single knob has moved.
    for (auto& r : requests)
        r.store (0.0, std::memory_order_relaxed);

    // The operating load is adopted at once: a new model does not spend its first 150 ms fading in
    // from the filters' own construction load.
    for (auto* w : {powerAmpReactivePre.get(), powerAmpReactivePost.get()})
        w->setFadeMode (0);
    updateStages (operatingLoad);
    for (auto* w : {powerAmpReactivePre.get(), powerAmpReactivePost.get()})
    {
        // An empty block, run while fade mode 0 is still set, lets the wrapper take up the
        // published load without any audio. Mode 2 returns only afterwards, for later changes.
        w->processBlock (nullptr, nullptr, 0);
        w->setFadeMode (2);
    }

    // These replace the base class's default gains; renderMono applies the one that belongs to the
    // mode it ran.
    fullChainGain = 0.05;
    preampOnlyGain = 0.125;
    powerSectionOnlyGain = 0.05;
    selectCircuitMode (0);

    // Sends the defaults down the same path as later knob changes, so filters, switches and
    // requests agree with the parameter records. This includes the circuit mode, which replaces
    // the 0 selected above.
    for (std::int32_t i = 0; i < numModelParameters; ++i)
        setParameter (i, parameters[i].value);
    // Copies the defaults into the solver circuits now, so they hold real pot values even before
    // the first block.
    applyCircuitRequests();
}

// Fixes the order of release, with the power stage last. Left to the language, members go in
// reverse order of declaration and the power stage would go before the filters.
FenwrightPurpleNightmare::~FenwrightPurpleNightmare()
{
    inputFilter.reset();
    fxLoopFilter.reset();
    crunchTonestack.reset();
    leadTonestack.reset();
    powerAmpReactivePre.reset();
    powerAmpReactivePost.reset();
    powerStage.reset();
}

// Both filters compute first and publish afterwards, back to back, which keeps short the time in
// which one has the new load and the other the old.
void FenwrightPurpleNightmare::updateStages (const LoadModel& load)
{
    for (auto* w : {powerAmpReactivePre.get(), powerAmpReactivePost.get()})
    {
        w->getFilter().loadModel = load;
        w->getFilter().computeCoefficients();
    }
    powerAmpReactivePre->publishCoefficients();
    powerAmpReactivePost->publishCoefficients();
}

// The check comes before the first change, so a rejected rate cannot leave some parts switched and
// others not.
void FenwrightPurpleNightmare::setSampleRate (float rate)
{
    if (!isUsableRate (rate))
        return;
    boost.setSampleRate (rate);
    inputFilter->setSampleRate (rate);
    fxLoopFilter->setSampleRate (rate);
    crunchTonestack->setSampleRate (rate);
    leadTonestack->setSampleRate (rate);
    powerAmpReactivePre->setSampleRate (rate);
    powerAmpReactivePost->setSampleRate (rate);
    cleanInputCircuit.sampleRate = rate;
    cleanOutputCircuit.sampleRate = rate;
    leadCircuit.sampleRate = rate;
    powerStage->setSampleRate ((double)rate);
    for (auto* hp : {&cleanCouplingHighPass, &crunchCouplingHighPass, &leadCouplingHighPass})
        hp->setSampleRate ((double)rate);
}

// Clears both channels and both tone stacks, not just the path in use, so a later switch does not
// play leftovers from before the reset. Pending pot requests and the solver counters stay as they
// are.
void FenwrightPurpleNightmare::reset()
{
    boost.reset();
    inputFilter->reset();
    fxLoopFilter->reset();
    crunchTonestack->reset();
    leadTonestack->reset();
    powerAmpReactivePre->reset();
    powerAmpReactivePost->reset();
    cleanInputCircuit.reset();
    cleanOutputCircuit.reset();
    leadCircuit.reset();
    powerStage->reset();
    cleanCouplingHighPass.reset();
    crunchCouplingHighPass.reset();
    leadCouplingHighPass.reset();
}

// The taper and resistance arithmetic happens here, on the caller's thread, which leaves the
// render only numbers to copy. An unknown index changes nothing.
void FenwrightPurpleNightmare::setParameter (std::int32_t index, float v)
{
    auto request = [this] (Request r, double value) { requests[r].store (value, std::memory_order_relaxed); };
    switch (index)
    {
    case status:
        applyStatus (v);
        break;
    case channelParameter:
        // A NaN fails the comparison and selects channel 0. The input filter has to be told as
        // well, since it has its own setting for each channel.
        channel.store (v >= 0.5f ? 1 : 0, std::memory_order_relaxed);
        inputFilter->setParameter (0, v, true);
        break;
    case boostStatus:
    case boostGain:
    case boostTone:
    case boostVolume:
        // Relies on the four boost entries being consecutive in the enum; they map to 0..3. The
        // tone stack and reactive cases below use the same kind of offset.
        boost.setParameter (index - boostStatus, v);
        break;
    case cleanMode:
        // 250 pF when on; a capacitance of 0 takes the capacitor out of the circuit.
        request (brightRequest, v >= 0.5f ? 2.5e-10 : 0.0);
        break;
    case cleanGain:
    {
        // A 1 MOhm pot split at the wiper. t = 0.25 puts 750 k above it and 250 k below, or about
        // 1.33e-6 S and 4e-6 S.
        const double t = cleanPot (v);
        request (cleanGainUpper, conductance ((1.0 - t) * 1000000.0));
        request (cleanGainLower, conductance (t * 1000000.0));
        break;
    }
    case cleanBass:
        // Used as a variable resistor, so one value is enough: t = 0.5 gives 125 k, or 8e-6 S.
        request (cleanBassValue, conductance ((double)(cleanPot (v) * 250.0f) * 1000.0));
        break;
    case cleanMid:
        request (cleanMidValue, conductance ((double)(cleanPot (v) * 10.0f) * 1000.0));
        break;
    case cleanTreble:
    {
        const float t = cleanPot (v);
        // The upper arm is computed in double and the lower one in single precision, so they add
        // up to 250 k only within float rounding.
        request (cleanTrebleUpper, conductance ((1.0 - (double)t) * 250.0 * 1000.0));
        request (cleanTrebleLower, conductance ((double)(t * 250.0f) * 1000.0));
        break;
    }
    case cleanVolume:
    {
        const double t = clampPotPosition (rationalPotTaper (v));
        // The lower arm has 1 MOhm in parallel. For t = 0.5 that is 500 k against 1 M, about 333 k
        // or 3e-6 S, while the upper arm stays at 500 k or 2e-6 S.
        const double r = t * 1000000.0;
        request (cleanVolumeUpper, conductance ((1.0 - t) * 1000000.0));
        request (cleanVolumeLower, conductance (r * 1000000.0 / (r + 1000000.0)));
        break;
    }
    case leadModeParameter:
        leadMode.store (v >= 0.5f ? 1 : 0, std::memory_order_relaxed);
        break;
    case leadGain:
    {
        const float t = clampPotPosition (leadGainTaper (v));
        // A 500 k pot: a tapered t of 0.05 leaves 475 k above the wiper and 25 k below, the latter
        // 4e-5 S.
        request (leadGainUpper, conductance ((1.0 - (double)t) * 500.0 * 1000.0));
        request (leadGainLower, conductance ((double)(t * 500.0f) * 1000.0));
        break;
    }
    case leadBass:
    case leadMid:
    case leadTreble:
    case leadVolume:
        // Both stacks follow the knobs whichever one is playing, so a mode switch finds the right
        // setting. The crunch stack keeps the shift at index 0 and its knobs one place higher:
        // leadBass is 0 for lead and 1 for crunch.
        leadTonestack->setParameter (index - leadBass, v);
        crunchTonestack->setParameter (index - leadBass + 1, v);
        break;
    case leadShift:
        leadTonestack->setParameter (4, v);
        crunchTonestack->setParameter (0, v);
        break;
    case masterSelect:
    case master1:
    case master2:
    case sharp:
    case rumble:
    case sharpCap:
        powerAmpReactivePre->setParameter (index - masterSelect, v);
        powerAmpReactivePost->setParameter (index - masterSelect, v);
        break;
    case circuitModeParameter:
        selectCircuitMode (circuitModeOf (v));
        break;
    default:
        return;
    }
    // This index range covers the parameters that store requests; leadModeParameter lies inside it
    // but has its own atomic. The release store follows the relaxed ones, so a render that sees
    // the flag also sees the values stored before it.
    if (index >= cleanMode && index <= leadGain && index != leadModeParameter)
        requestsPending.store (true, std::memory_order_release);
}

void FenwrightPurpleNightmare::applyCircuitRequests() noexcept
{
    // The flag is cleared before the values are read. A change that arrives during the copy raises
    // it again and is picked up at the next block; clearing it afterwards could lose that change.
    if (!requestsPending.exchange (false, std::memory_order_acquire))
        return;
    auto get = [this] (Request r) { return requests[r].load (std::memory_order_relaxed); };
    auto& in = cleanInputCircuit.values;
    in[CleanInputCircuit::brightCapacitance] = get (brightRequest);
    in[CleanInputCircuit::gainUpperConductance] = get (cleanGainUpper);
    in[CleanInputCircuit::gainLowerConductance] = get (cleanGainLower);
    in[CleanInputCircuit::bassConductance] = get (cleanBassValue);
    in[CleanInputCircuit::midConductance] = get (cleanMidValue);
    in[CleanInputCircuit::trebleUpperConductance] = get (cleanTrebleUpper);
    in[CleanInputCircuit::trebleLowerConductance] = get (cleanTrebleLower);
    cleanOutputCircuit.values[CleanOutputCircuit::volumeUpperConductance] = get (cleanVolumeUpper);
    cleanOutputCircuit.values[CleanOutputCircuit::volumeLowerConductance] = get (cleanVolumeLower);
    // The lead circuit's conductances are vectors with one lane per element; the gain pot occupies
    // lane 0 and the other lanes are left untouched.
    leadCircuit.gainUpperConductance.v[0] = get (leadGainUpper);
    leadCircuit.gainLowerConductance.v[0] = get (leadGainLower);
}

void FenwrightPurpleNightmare::renderPreamp (const double* in, double* out, std::int32_t n)
{
    // Comes before the length check, so an empty block still takes over waiting knob values.
    applyCircuitRequests();
    if (n < 1)
        return;
    std::uint64_t iterations = 0;
    // Read once, so the whole block runs through one channel even if the switch moves meanwhile.
    const bool leadChannel = channel.load (std::memory_order_relaxed) != 0;
    const bool interleaved = leadChannel && boost.renders();
    if (interleaved)
    {
        // Part by part, the boost's clipper for the next part runs inside the lead solve's loop for
        // this one: two independent dependent chains the processor overlaps. The same values as
        // boost, filter and solve one after another over the block.
        constexpr std::int32_t part = 64;
        boost.beginBlock (in, out, n);
        // The first part has nothing to overlap with and is prepared alone. From then on, each
        // pass starts with its samples already clipped, finished and filtered. For n = 150 the
        // parts are 64, 64 and 22 samples.
        std::int32_t length = std::min (part, n);
        boost.diodeClipper.processBlock (out, out, length);
        boost.finishPart (out, length);
        inputFilter->processBlock (out, out, length);
        for (std::int32_t at = 0; at < n; at += part)
        {
            const std::int32_t next = at + length;
            // Becomes 0 in the last pass, so the solve then runs without a clipper beside it.
            const std::int32_t nextLength = std::max (0, std::min (part, n - next));
            const LeadSideClip side{&boost.diodeClipper, out + next, nextLength};
            iterations += (std::uint64_t)VantorLib::solveLeadPreampBlock (leadCircuit, out + at, out + at, length, side);
            if (nextLength > 0)
            {
                // Has to wait for the solve, which is what runs the clipper over these samples.
                // Going part by part in order keeps the boost's and the filter's states
                // continuous.
                boost.finishPart (out + next, nextLength);
                inputFilter->processBlock (out + next, out + next, nextLength);
            }
            length = nextLength;
        }
    }
    else
        boost.processMono (in, out, n);
    // The boost has already run on either route to this point, and out holds its result; in is not
    // read again.
    if (!leadChannel)
    {
        inputFilter->processBlock (out, out, n);
        iterations += (std::uint64_t)VantorLib::solveCleanBlock (cleanInputCircuit, cleanOutputCircuit, out, out, n);
        runCoupling (cleanCouplingHighPass, out, n);
    }
    else
    {
        const bool lead = leadMode.load (std::memory_order_relaxed) != 0;
        if (!interleaved)
        {
            // The interleaved route has done both steps already, and repeating them would filter
            // and solve the block twice.
            inputFilter->processBlock (out, out, n);
            iterations += (std::uint64_t)VantorLib::solveLeadPreampBlock (leadCircuit, out, out, n);
        }
        // Stage by stage over the block: the tone stacks run their sections in one pass (the same
        // values as sample by sample; a set published meanwhile plays from the next block).
        if (lead)
        {
            runCoupling (leadCouplingHighPass, out, n);
            leadTonestack->processBlock (out, out, n);
        }
        else
        {
            runCoupling (crunchCouplingHighPass, out, n);
            crunchTonestack->processBlock (out, out, n);
            // Level factor of the crunch path alone; the lead path leaves its tone stack unscaled.
            for (std::int32_t i = 0; i < n; ++i)
                out[i] = out[i] * 7.0;
        }
    }
    // Plain counters added to once per block, which is why they may be read only while nothing
    // renders.
    solverIterations += iterations;
    solvedSamples += (std::uint64_t)n;
}

// in and out may be the same buffer, as renderAll passes them; after the first filter each step
// works in place. Pot requests are not applied here, so when the power section plays alone they
// stay pending until the preamp next runs.
void FenwrightPurpleNightmare::renderPowerSection (const double* in, double* out, std::int32_t n)
{
    fxLoopFilter->processBlock (in, out, n);
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = out[i] * 0.005;
    // The order matters because the pentode stage is nonlinear: the level factor and the first
    // reactive filter set its drive, while the second filter shapes only its output.
    powerAmpReactivePre->processBlock (out, out, n);
    powerStage->processBlock (out, out, n);
    powerAmpReactivePost->processBlock (out, out, n);
}
} // namespace VantorLib
