/*
 * A mono overdrive: an input buffer feeds a diode clipper, followed by a tone filter, a memoryless
 * soft limiter and a level filter. Tone and level changes go straight to their filter wrappers,
 * while a gain change is only posted through atomics and reaches the clipper at the start of the
 * next block. beginBlock, the clipper and finishPart must run in that order, as renderMono does,
 * working in place on the output buffer.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareTS.h"

#include "dsp-library/devices/DeviceConstants.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareKnobs.h"

#include <memory>

namespace VantorLib
{
namespace
{
// Starting values for the clipper. The capacitances equal gainComponents at v = 0, and
// groundResistance is the one part the gain knob never changes.
constexpr double feedbackResistance0 = 47000.0;
constexpr double groundResistance = 4700.0;
constexpr double groundCapacitance0 = 1e-7;
constexpr double feedbackCapacitance0 = 5.6e-11;

// Several fields are derived from the knee 0.95 and the ceiling 6.25 and must change with them:
// shift 0.95 * 0.95 = 0.9025, bias 1 - 2 * 0.95 = -0.9 (as rounded in double), inverse 1 / 6.25 =
// 0.16, threshold 0.95 * 6.25 = 5.9375. The lower side mirrors the upper.
RationalSoftClipper boostSoftClipper() noexcept
{
    RationalSoftClipper c;
    c.upperKneeFraction = 0.95;
    c.lowerKneeFraction = 0.95;
    c.offset = 0.0;
    c.drive = 1.0;
    c.upperCeiling = 6.25;
    c.lowerCeiling = -6.25;
    c.upperShiftFraction = 0.9025;
    c.upperDenominatorBias = -0.8999999999999999;
    c.lowerShiftFraction = 0.9025;
    c.lowerDenominatorBias = -0.8999999999999999;
    c.upperCeilingInverse = 0.16;
    c.lowerCeilingInverse = -0.16;
    c.upperThreshold = 5.9375;
    c.lowerThreshold = -5.9375;
    c.slope = 1.0;
    c.mix = 1.0;
    return c;
}
} // namespace

FenwrightPurpleNightmareTS::FenwrightPurpleNightmareTS (const String& name, float rate)
    : ProgrammableSpecializedAudioProcessor<double> (name, 4, 1, 1, rate),
      // At the construction rate: a buffer fixed at 44100 Hz in a boost built at another rate would
      // never be retuned, since a change to the rate the boost already has changes nothing.
      inputBuffer ((double)rate, rate), diodeClipper (&shockleyDiodePair, feedbackResistance0, groundResistance,
                                                      groundCapacitance0, feedbackCapacitance0, (double)rate),
      toneStage (std::make_unique<FenwrightPurpleNightmareTSToneFilter> (0.0, rate), 1, 0, 0, 1, 1000.0, false),
      levelStage (std::make_unique<FenwrightPurpleNightmareTSLevelFilter> (0.0, rate), 1, 0, 0, 1, 1000.0, false),
      softClipper (boostSoftClipper()), appliedGain{feedbackResistance0, feedbackCapacitance0, groundCapacitance0}
{
    diodeClipper.setSolverVariant (DiodeClipperStage::symmetricPair);
    const ParameterRange unit{0.0f, 1.0f, 0, 0.0f, 0.0f, true, true};
    defineParameter (statusParameter, "Status", 1.0f, unit);
    defineParameter (gainParameter, "Gain", 0.0f, unit);
    defineParameter (toneParameter, "Tone", 0.5f, unit);
    defineParameter (levelParameter, "Level", 0.5f, unit);
    applyAllParameters();
    // Applies a gain posted during parameter set-up now, so the clipper need not wait for the
    // first block.
    takeGainRequest();
    rendering.store (getEffectiveMode() == modeActive, std::memory_order_release);
}

void FenwrightPurpleNightmareTS::processingModeChanged (std::int32_t newMode)
{
    rendering.store (newMode == modeActive, std::memory_order_release);
}

// Only the resistance follows the pot taper; the capacitances are linear in v. At v = 0.5 the
// feedback capacitance is 91 pF and the ground capacitance 90 nF.
FenwrightPurpleNightmareTS::GainComponents FenwrightPurpleNightmareTS::gainComponents (float gain) noexcept
{
    const float v = unitKnob (gain);
    const float t = kneePotTaper (v, 0.1f, 1.8f);
    return {(double)t * 1e6 + 47000.0, 7e-11 * (double)v + 5.6e-11, -2e-8 * (double)v + 1e-7};
}

void FenwrightPurpleNightmareTS::parameterChanged (std::int32_t index, float value)
{
    switch (index)
    {
    case statusParameter:
        applyStatus (value);
        break;
    case gainParameter:
        // The value is stored before the flag, and the flag's release store pairs with the acquire
        // in takeGainRequest, so whoever sees the flag also sees this value.
        requestedGain.store (value, std::memory_order_relaxed);
        gainRequested.store (true, std::memory_order_release);
        break;
    case toneParameter:
        // The wrapper recomputes the filter and publishes only when a coefficient changed.
        toneStage.setParameter (0, value);
        break;
    case levelParameter:
        levelStage.setParameter (0, value);
        break;
    default:
        break;
    }
}

void FenwrightPurpleNightmareTS::takeGainRequest() noexcept
{
    // The plain load spares blocks without a request the costlier exchange. The flag is cleared
    // before the value is read, so a request arriving in between raises it again and is taken next
    // time; several requests between blocks collapse into the latest.
    if (!gainRequested.load (std::memory_order_relaxed) || !gainRequested.exchange (false, std::memory_order_acquire))
        return;
    const GainComponents g = gainComponents (requestedGain.load (std::memory_order_relaxed));
    diodeClipper.setResistance1 (g.feedbackResistance);
    diodeClipper.setCapacitance2 (g.feedbackCapacitance);
    diodeClipper.setCapacitance1 (g.groundCapacitance);
    appliedGain = g;
}

void FenwrightPurpleNightmareTS::renderMono (const double* in, double* out, std::int32_t n)
{
    beginBlock (in, out, n);
    diodeClipper.processBlock (out, out, n);
    finishPart (out, n);
}

void FenwrightPurpleNightmareTS::beginBlock (const double* in, double* out, std::int32_t n) noexcept
{
    // Taken before any sample is processed, so the clipper's components stay constant through the
    // block.
    takeGainRequest();
    inputBuffer.processBlock (in, out, n);
}

void FenwrightPurpleNightmareTS::finishPart (double* x, std::int32_t n) noexcept
{
    toneStage.processBlock (x, x, n);
    // A copy: every store to x could alias the record's fields otherwise.
    const RationalSoftClipper limit = softClipper;
    for (std::int32_t i = 0; i < n; ++i)
        x[i] = limit.processSample (x[i]);
    // Level comes after the limiter, so turning it does not change how hard the limiter is driven.
    levelStage.processBlock (x, x, n);
}

// Each stage with a rate of its own is retuned here; the soft limiter works sample by sample
// without memory and needs nothing.
void FenwrightPurpleNightmareTS::sampleRateChanged (float /*oldRate*/, float newRate)
{
    inputBuffer.setSampleRate (newRate);
    diodeClipper.setSampleRate ((double)newRate);
    toneStage.setSampleRate (newRate);
    levelStage.setSampleRate (newRate);
}

// Clears the signal history of the stages; a pending gain request and appliedGain are not touched
// here.
void FenwrightPurpleNightmareTS::resetState()
{
    inputBuffer.reset();
    diodeClipper.reset();
    toneStage.reset();
    levelStage.reset();
}
} // namespace VantorLib
