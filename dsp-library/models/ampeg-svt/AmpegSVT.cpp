/*
 * Models a tube bass amplifier as a chain of tube stages and filters, with settings designed on a
 * control side and played on an audio side. Control calls mark values dirty, and applyRequests
 * folds them into one complete settings record that is published by swapping record indices. At
 * the start of a block the audio side takes the newest record and copies its coefficients into the
 * playing filters without touching their histories. The wrapped interstage, mid and tone-stack
 * filters receive their knobs directly. Rendering runs either stage by stage over a block or
 * sample by sample through the same chain.
 */
#include "dsp-library/models/ampeg-svt/AmpegSVT.h"

#include "dsp-library/ModelParameterTable.h"
#include "dsp-library/devices/DeviceConstants.h"
#include "dsp-library/devices/PentodeTypeModels.h"
#include "dsp-library/devices/PushPullPentodeStage.h"
#include "dsp-library/models/ampeg-svt/AmpegSVTKnobs.h"

#include <cmath>

namespace VantorLib
{
namespace
{
// Circuit values of the tube stages; positions the stages never read are 0.
constexpr double inputStageCircuit[20] = {367, 50000,  220000, 3300,  1e7,  1e12,   0, 0, 0, 0,
                                          367, 220000, 0,      47000, 1e12, 100000, 0, 0, 0, 0};
constexpr double gainStageCircuit[9] = {367, 300000, 47000, 1500, 500000, 1e12, 0, 1e-6, 0};
constexpr double phaseInverterCircuit[13] = {267, 100000, 1e6, 100, 1000, 47000, 100000, 1e7, 1e7, 0, 1e-6, 0, 0};
constexpr double powerStageCircuit[22] = {463, 460, 47000, 22, 2200, 1.0, 1e50, 1e50, 0, 0, 0,
                                          463, 460, 47000, 22, 2200, 1.0, 1e50, 1e50, 0, 0, 0};

// The power stage's curves of types 0 to 2, swept once per process (they depend on the circuit
// only, not on the rate) and shared by every instance. The push stage plays the curve of the
// pull-side law constants and the pull stage that of the push side.
struct SweptPentodeTables
{
    PentodeCurveTables push[3], pull[3];
};

const SweptPentodeTables& sweptPentodeTables()
{
    // The first caller runs the sweep and concurrent callers wait for it, as the language
    // guarantees for a local static. The constructor calls this, so the cost falls there and not
    // in rendering.
    static const SweptPentodeTables tables = []
    {
        SweptPentodeTables t;
        for (int type = 0; type < 3; ++type)
        {
            // Declared before the two stages so that it outlives them, since they are given
            // pointers into it. The stages exist only to generate the tables.
            const PentodeTypeModels models (type);
            PushPullPentodeStage pullSide (&models.getPull(), powerStageCircuit, 48000.0, false);
            PushPullPentodeStage pushSide (&models.getPush(), powerStageCircuit, 48000.0, false);
            t.push[type] = pullSide.generateCurveTables();
            t.pull[type] = pushSide.generateCurveTables();
        }
        return t;
    }();
    return tables;
}

constexpr int wrapperPairing = 1, wrapperSort = 0, wrapperReset = 0, wrapperFade = 1;
constexpr double wrapperFadeThreshold = 1000.0;

VicanekFilter<double> peaking (float rate, float hz, float q, float gain)
{
    return VicanekFilter<double>::make (rate, hz, q, gain, 3);
}

// Redesigns a record's coefficients at a new rate, its history untouched.
void redesign (VicanekFilter<double>& f, float rate) noexcept
{
    f.sampleRate = rate;
    f.computeCoefficients();
}

// Takes the design values and coefficients but not x1, x2, y1 and y2, so a playing filter carries
// on from its own history. Assigning the whole record would overwrite that history with the
// control copy's. The mix is not copied either and keeps the value the target was made with.
void copyCoefficients (const VicanekFilter<double>& from, VicanekFilter<double>& to) noexcept
{
    to.sampleRate = from.sampleRate;
    to.frequency = from.frequency;
    to.Q = from.Q;
    to.gain = from.gain;
    to.a1 = from.a1;
    to.a2 = from.a2;
    to.b0 = from.b0;
    to.b1 = from.b1;
    to.b2 = from.b2;
}

// Copies a second-order filter's digital coefficients into a settings record; loadCoefficients is
// the reverse, and neither touches the filter's running state.
template<typename Stage>
void storeCoefficients (const Stage& stage, double* denominator, double* numerator) noexcept
{
    for (int k = 0; k < 3; ++k)
    {
        denominator[k] = stage.digitalDenominator[k];
        numerator[k] = stage.digitalNumerator[k];
    }
}

template<typename Stage>
void loadCoefficients (Stage& stage, const double* denominator, const double* numerator) noexcept
{
    for (int k = 0; k < 3; ++k)
    {
        stage.digitalDenominator[k] = denominator[k];
        stage.digitalNumerator[k] = numerator[k];
    }
}
} // namespace

AmpegSVT::AmpegSVT (float sampleRate)
    : AudioProcessorLite<double> (sampleRate, numModelParameters), voicingFilters (2),
      controlRate (isUsableRate (sampleRate) ? sampleRate : 44100.0f)
{
    // An unusable rate has already been replaced by 44100 here, so every stage and filter below is
    // built from the same valid rate.
    const float rate = controlRate;
    const double wideRate = static_cast<double> (rate);
    for (auto& v : requestedValues)
        v.store (0.5f, std::memory_order_relaxed);

    // Placeholders first, replaced by the voicing peaks below.
    voicingFilters.add (peaking (rate, 1000.0f, 0.70710677f, 1.0f));
    voicingFilters.add (peaking (rate, 1000.0f, 0.70710677f, 1.0f));
    ultraLowFilter = peaking (rate, 50.0f, 0.7f, 1.4125376f);

    const TriodeTubeModel* tube = &triodeTubeKoren;
    inputStage = std::make_unique<CathodeFollowerUnbypassedCathodeInputStage> (tube, inputStageCircuit, wideRate, true);
    gainStage = std::make_unique<UnbypassedCathodeTriodeStage> (tube, gainStageCircuit, 0, wideRate);
    phaseInverter = std::make_unique<CathodyneStage> (tube, phaseInverterCircuit, 1, wideRate);
    powerStage = std::make_unique<ParametricPushPullPentodeCoupledStages> (powerStageCircuit, 1, -45.0, -1.06, wideRate,
                                                                           false, false);
    const SweptPentodeTables& tables = sweptPentodeTables();
    for (int type = 0; type < 3; ++type)
    {
        auto* variant = powerStage->getVariant (type);
        // The views point into tables that live until the process ends, so they stay valid for any
        // instance.
        variant->getPushStage()->setCurveTables (tables.push[type].view());
        variant->getPullStage()->setCurveTables (tables.pull[type].view());
    }

    inputFilter = std::make_unique<AmpegSVTInputFilter> (5000.0, rate);
    // A twin that never processes audio: knob and rate changes are designed on it, and only the
    // finished coefficients reach the playing filter. The power-amp filter below is paired in the
    // same way.
    inputFilterControl = std::make_unique<AmpegSVTInputFilter> (5000.0, rate);
    // Needs the output resistance of the stage that drives it, so the tube stages must be created
    // before the filters; the tone stack depends on the gain stage likewise.
    interstageFilter = std::make_unique<Interstage> (
        std::make_unique<AmpegSVTInterstage23Channel1> (inputStage->getOutputResistance(), rate), wrapperPairing,
        wrapperSort, wrapperReset, wrapperFade, wrapperFadeThreshold, false);
    midControl = std::make_unique<MidControl> (std::make_unique<AmpegSVTMidControlChannel1> (rate), wrapperPairing,
                                               wrapperSort, wrapperReset, wrapperFade, wrapperFadeThreshold, false);
    powerAmpFilter = std::make_unique<AmpegSVTLinearizedPowerAmp> (rate);
    powerAmpFilterControl = std::make_unique<AmpegSVTLinearizedPowerAmp> (rate);
    toneStack = std::make_unique<ToneStack> (
        std::make_unique<AmpegSVTTonestackChannel1> (gainStage->getOutputResistance(), rate), wrapperPairing,
        wrapperSort, wrapperReset, wrapperFade, wrapperFadeThreshold, false);

    voicingFilters.getReference (0) = peaking (rate, 400.0f, 4.2f, 2.1877615f);
    voicingFilters.getReference (1) = peaking (rate, 1775.0f, 0.8f, 0.35481337f);

    ModelParameterTable::ampegSVT.nameRecords (parameters.get());

    // Seeded before the parameter loop, because the Ultra Low case changes only the gain and
    // redesigns with the frequency, Q and rate already in the record.
    control.ultraLow = ultraLowFilter;
    control.voicing[0] = voicingFilters.getReference (0);
    control.voicing[1] = voicingFilters.getReference (1);
    for (int i = 0; i < numModelParameters; ++i)
        applyParameter (i, parameters[i].value);

    powerStage->setVariantBias (0, -45.0, -45.0);
    powerStage->setVariantBias (1, -45.0, -45.0);
    powerStage->setVariantBias (2, -57.0, -57.0);

    // Every record starts complete, so whichever index either side holds refers to usable
    // settings. The direct install is possible because nothing renders yet.
    for (auto& r : records)
        r = control;
    installSettings (control);
}

AmpegSVT::~AmpegSVT() = default;

//==================================================================================================
// Control side.

void AmpegSVT::setParameter (std::int32_t index, float value)
{
    if (index < 0 || index >= numModelParameters)
        return;
    requestedValues[(size_t)index].store (value, std::memory_order_relaxed);
    // Raised after the value is stored; its release pairs with the acquire in applyRequests, so
    // whoever sees the flag also sees the value. Several quick moves of one knob collapse into the
    // last.
    valueDirty[(size_t)index].store (true, std::memory_order_release);
    requestAndService();
}

void AmpegSVT::setSampleRate (float rate)
{
    if (!isUsableRate (rate))
        return;
    // Audio side, serialised with rendering by the owner.
    const double wideRate = static_cast<double> (rate);
    // The tube stages change rate at once, while the coefficients copied from the record follow
    // when the next block takes it.
    inputStage->setSampleRate (wideRate);
    gainStage->setSampleRate (wideRate);
    phaseInverter->setSampleRate (wideRate);
    powerStage->setSampleRate (wideRate);
    // Coefficients: through the control side like any parameter.
    requestedRate.store (rate, std::memory_order_relaxed);
    rateDirty.store (true, std::memory_order_release);
    requestAndService();
}

void AmpegSVT::requestAndService()
{
    // applyRequests works on control and spareRecord, which only one thread may use at a time, so
    // both of its callers go through this gate.
    requests.request ([this] { applyRequests(); });
}

void AmpegSVT::applyRequests()
{
    bool changed = false;
    // The rate comes first, so parameters applied in the same pass are designed at the new rate.
    // Each flag is cleared before its value is read: a write landing in between raises the flag
    // again and is applied by a later pass instead of being lost.
    if (rateDirty.exchange (false, std::memory_order_acquire))
    {
        applyRate (requestedRate.load (std::memory_order_relaxed));
        changed = true;
    }
    for (int i = 0; i < numModelParameters; ++i)
        if (valueDirty[(size_t)i].exchange (false, std::memory_order_acquire))
        {
            applyParameter (i, requestedValues[(size_t)i].load (std::memory_order_relaxed));
            changed = true;
        }
    // An earlier pass may already have consumed the flags, in which case there is nothing new to
    // publish.
    if (!changed)
        return;
    records[(size_t)spareRecord] = control;
    // Swaps the filled record for the one in the middle slot. With spare 0 and latest 1, the slot
    // becomes 0 plus the flag and 1 becomes the next spare. If the audio side had not yet taken
    // record 1, it is simply overwritten next time, so audio skips to the newest settings. The
    // release half makes the record's contents visible to the taker.
    spareRecord = latestRecord.exchange (spareRecord | newRecordFlag, std::memory_order_acq_rel) & recordIndexMask;
}

void AmpegSVT::applyRate (float rate)
{
    controlRate = rate;
    inputFilterControl->setSampleRate (rate);
    powerAmpFilterControl->setSampleRate (rate);
    storeCoefficients (*inputFilterControl, control.inputDenominator, control.inputNumerator);
    storeCoefficients (*powerAmpFilterControl, control.powerDenominator, control.powerNumerator);
    // The wrappers rescale their crossfade and rebuild their sections at the new rate.
    interstageFilter->setSampleRate (rate);
    midControl->setSampleRate (rate);
    toneStack->setSampleRate (rate);
    // Only the rate changes in these three; the gain last chosen by Ultra Low is kept.
    redesign (control.ultraLow, rate);
    redesign (control.voicing[0], rate);
    redesign (control.voicing[1], rate);
}

void AmpegSVT::applyParameter (int index, float value)
{
    using namespace AmpegSVTKnobs;
    Settings& s = control;
    switch (index)
    {
    case statusIndex:
        applyStatus (value);
        break;
    case channelIndex:
    {
        // Any position but the first (NaN reads as the first) leaves channel 1.
        const float p = 2.0f * value;
        // A value of 0.5 gives p = 1 and leaves channel 1, while 0.49 gives 0.98 and stays on it.
        s.channel = p >= 1.0f || p <= -1.0f ? 1 : 0;
        break;
    }
    case modeIndex:
        inputFilterControl->setParameter (0, value, true);
        storeCoefficients (*inputFilterControl, s.inputDenominator, s.inputNumerator);
        s.modeOn = isOn (value);
        s.modeTrim = s.modeOn ? 1.0 : 0.45;
        s.gainStageDrive = s.modeOn ? 5.0 : 2.0;
        // The reciprocal undoes the drive after the gain stage (5 x 0.2 or 2 x 0.5), so Mode
        // changes how hard the tube is driven and not the small-signal level.
        s.toneStackDrive = 1.0 / s.gainStageDrive;
        break;
    case gainIndex:
        // Wrapped filters take the knob directly, so nothing is written to the record here or in
        // the tone and mid cases.
        interstageFilter->setParameter (0, value);
        break;
    case ultraLowIndex:
    {
        interstageFilter->setParameter (1, value);
        const int n = position (value, 3);
        // The middle position only lowers the level to 0.65. The last one raises the peak gain to
        // 10^0.15, about 1.41 or 3 dB; otherwise the gain is 1 and the peak is flat.
        s.ultraLowTrim = n == 1 ? 0.65 : 1.0;
        s.ultraLow.gain = std::pow (10.0f, n == 2 ? 0.15f : 0.0f);
        s.ultraLow.computeCoefficients();
        break;
    }
    case ultraHighIndex:
        interstageFilter->setParameter (2, value);
        // With the switch off the level is raised by 1.75, applied later in runUltraLow.
        s.ultraHighTrim = isOn (value) ? 1.0 : 1.75;
        break;
    case bassIndex:
        toneStack->setParameter (0, value);
        break;
    case midsIndex:
        midControl->setParameter (0, value);
        break;
    case midRangeIndex:
        midControl->setParameter (1, value);
        break;
    case trebleIndex:
        toneStack->setParameter (1, value);
        break;
    case volumeIndex:
        s.volume = static_cast<double> (value);
        break;
    case saturationIndex:
        // The ceiling is 20 times the knob, so 0.5 clips at 10.
        s.clipper.setCeiling (static_cast<double> (20.0f * value));
        break;
    case balanceIndex:
        powerAmpFilterControl->setParameter (0, value, true);
        storeCoefficients (*powerAmpFilterControl, s.powerDenominator, s.powerNumerator);
        break;
    case biasMainIndex:
        // The bias values are only recorded here, because the power stage belongs to the audio
        // side; installSettings passes them on.
        s.biasMain = value;
        break;
    case biasPushIndex:
        s.biasPush = value;
        break;
    case biasPullIndex:
        s.biasPull = value;
        break;
    case pentodesTypeIndex:
    {
        const int n = position (value, 3);
        // A position outside the three types keeps the previous choice.
        if (n >= 0 && n <= 2)
            s.pentodeType = n;
        break;
    }
    default:
        break;
    }
}

//==================================================================================================
// Audio side.

void AmpegSVT::takeSettings() noexcept
{
    // Leftover requests are served first, so a record they publish can be taken in this same
    // block.
    requests.serviceLeftover ([this] { applyRequests(); });
    if ((latestRecord.load (std::memory_order_relaxed) & newRecordFlag) == 0)
        return;
    // Hands back the record played so far and takes the new one. The returned index carries no
    // flag, so the next block sees nothing new, and the control side picks it up as its spare at
    // its next publication.
    currentRecord = latestRecord.exchange (currentRecord, std::memory_order_acq_rel) & recordIndexMask;
    installSettings (records[(size_t)currentRecord]);
}

void AmpegSVT::installSettings (const Settings& s) noexcept
{
    // Copied whole, so the scalars used during rendering come from one consistent set and the
    // control side can reuse the record later.
    playing = s;
    loadCoefficients (*inputFilter, s.inputDenominator, s.inputNumerator);
    loadCoefficients (*powerAmpFilter, s.powerDenominator, s.powerNumerator);
    copyCoefficients (s.ultraLow, ultraLowFilter);
    copyCoefficients (s.voicing[0], voicingFilters.getReference (0));
    copyCoefficients (s.voicing[1], voicingFilters.getReference (1));
    powerStage->setParameter (ParametricPushPullPentodeCoupledStages::biasMainParameter, s.biasMain);
    powerStage->setParameter (ParametricPushPullPentodeCoupledStages::biasPushParameter, s.biasPush);
    powerStage->setParameter (ParametricPushPullPentodeCoupledStages::biasPullParameter, s.biasPull);
    powerStage->setPentodeTypeIndex (s.pentodeType);
}

void AmpegSVT::reset()
{
    // Clears signal histories only; the settings and any pending requests survive. The control
    // twins are left out because they never carry audio.
    inputFilter->reset();
    interstageFilter->reset();
    midControl->reset();
    toneStack->reset();
    inputStage->reset();
    gainStage->reset();
    phaseInverter->reset();
    powerAmpFilter->reset();
    powerStage->reset();
    ultraLowFilter.reset();
    for (auto& f : voicingFilters)
        f.reset();
}

void AmpegSVT::renderMono (const double* input, double* output, std::int32_t count)
{
    // An empty block leaves pending settings waiting for the next block that has samples.
    if (count <= 0)
        return;
    takeSettings();
    if (playing.channel != 0)
    {
        // Channel 2 is not modelled; its stages stand still.
        for (std::int32_t i = 0; i < count; ++i)
            output[i] = input[i] * outputGain;
        return;
    }

    // Stage by stage over the block: the same operations per sample as processSample, but each
    // loop carries one short recursion, which the processor overlaps across samples.
    const Settings& s = playing;
    double* y = output;
    // Reads the input once; every later stage works in place on the output.
    inputFilter->processBlock (input, y, count);
    for (std::int32_t i = 0; i < count; ++i)
        y[i] = inputStage->processSample (y[i]);
    interstageFilter->processBlock (y, y, count);
    for (std::int32_t i = 0; i < count; ++i)
        y[i] = gainStage->processSample (y[i] * s.gainStageDrive) * s.toneStackDrive;
    toneStack->processBlock (y, y, count);
    midControl->processBlock (y, y, count);
    // Volume comes after the clipper, so it scales the clipped signal without changing where
    // clipping starts.
    for (std::int32_t i = 0; i < count; ++i)
        y[i] = s.clipper.processSample (phaseInverter->processSample (y[i] * 1.5)) * s.volume;
    powerAmpFilter->processBlock (y, y, count);
    for (std::int32_t i = 0; i < count; ++i)
        y[i] = y[i] * 0.025 * 0.25;
    powerStage->processBlock (y, y, count);
    runUltraLow (y, count);
    // The two voicing peaks are heard only with Mode off.
    if (!s.modeOn)
        processVicanekCascade (voicingFilters, y, y, count);
    for (std::int32_t i = 0; i < count; ++i)
        y[i] *= outputGain;
}

void AmpegSVT::runUltraLow (double* y, std::int32_t count) noexcept
{
    const Settings& s = playing;
    VicanekFilter<double>& u = ultraLowFilter;
    const double b0 = u.b0, b1 = u.b1, b2 = u.b2, a1 = u.a1, a2 = u.a2;
    const double dry = static_cast<double> (1.0f - u.mix), wet = static_cast<double> (u.mix);
    // The histories are held in locals during the loop and written back after it, so the next
    // block, or processSample, continues the same recursion.
    double x1 = u.x1, x2 = u.x2, y1 = u.y1, y2 = u.y2;
    for (std::int32_t i = 0; i < count; ++i)
    {
        const double d = y[i] * 4.0;
        const double v = b0 * d + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = d;
        y2 = y1;
        y1 = v;
        // The trims multiply: Mode off, Ultra High off and Ultra Low in the middle give 1.75 x
        // 0.65 x 0.45, about 0.512.
        y[i] = (dry * d + wet * v) * s.ultraHighTrim * s.ultraLowTrim * s.modeTrim;
    }
    u.x1 = x1;
    u.x2 = x2;
    u.y1 = y1;
    u.y2 = y2;
}

// Runs one sample through the chain up to the trims. It takes no new settings, ignores the channel
// and leaves out the voicing peaks and outputGain, so the caller must handle those, as
// renderMonoBySample does.
double AmpegSVT::processSample (double x) noexcept
{
    const Settings& s = playing;
    x = inputFilter->processSample (x);
    x = inputStage->processSample (x);
    x = interstageFilter->processSample (x);
    x = gainStage->processSample (x * s.gainStageDrive);
    x = toneStack->processSample (x * s.toneStackDrive);
    x = midControl->processSample (x);
    x = phaseInverter->processSample (x * 1.5);
    x = s.clipper.processSample (x);
    x = powerAmpFilter->processSample (x * s.volume);
    x = powerStage->processSample (x * 0.025 * 0.25);

    VicanekFilter<double>& u = ultraLowFilter;
    const double d = x * 4.0;
    const double y = u.b0 * d + u.b1 * u.x1 + u.b2 * u.x2 - u.a1 * u.y1 - u.a2 * u.y2;
    u.x2 = u.x1;
    u.x1 = d;
    u.y2 = u.y1;
    u.y1 = y;
    const double w = static_cast<double> (1.0f - u.mix) * d + static_cast<double> (u.mix) * y;
    return w * s.ultraHighTrim * s.ultraLowTrim * s.modeTrim;
}

void AmpegSVT::renderMonoBySample (const double* input, double* output, std::int32_t count)
{
    if (count <= 0)
        return;
    takeSettings();
    if (playing.channel != 0)
    {
        for (std::int32_t i = 0; i < count; ++i)
            output[i] = input[i] * outputGain;
        return;
    }
    for (std::int32_t i = 0; i < count; ++i)
        output[i] = processSample (input[i]);
    // The voicing can run over the whole block afterwards because nothing earlier in the chain
    // depends on its output.
    if (!playing.modeOn)
        processVicanekCascade (voicingFilters, output, output, count);
    for (std::int32_t i = 0; i < count; ++i)
        output[i] *= outputGain;
}
} // namespace VantorLib
