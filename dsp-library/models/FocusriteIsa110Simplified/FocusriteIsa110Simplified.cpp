/*
 * Runs a mono signal through four circuit-modelled filter stages and then two peaking bands, and
 * routes 13 parameter indices to them. Stage knobs go straight to the wrappers, while the peak
 * settings and the peaks' sample rate are stored in atomics and announced by raising
 * peakGeneration. renderMono compares that counter with designedGeneration at the start of a block
 * and redesigns both peaks if they differ. After construction the peak coefficients change in that
 * step and nowhere else in this class.
 */
#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110Simplified.h"

#include "dsp-library/ModelParameterTable.h"
#include "dsp-library/filters/ParameterTaper.h"

#include <cmath>
#include <memory>
#include <utility>

namespace VantorLib
{
namespace
{
// Frequency knobs: the kind-1 taper with constant 9 over the band's range; gains linear in dB over
// -16..16; Q linear over 0.45..1.2. All single precision.
struct KnobRange
{
    float minimum, maximum;
};
constexpr KnobRange lmfFrequency{40.0f, 1200.0f}, hmfFrequency{600.0f, 18000.0f};
constexpr KnobRange gainDecibels{-16.0f, 16.0f}, qRange{0.45f, 1.2f};
constexpr int frequencyTaperKind = 1;
constexpr float frequencyTaperConstant = 9.0f;

// The tapered position interpolates linearly between the limits: a taper result of 0.5 in the low
// band gives 40 + 1160 * 0.5 = 620 Hz.
float frequencyOf (const KnobRange& r, float v) noexcept
{
    const float t = applyParameterTaper (v, frequencyTaperKind, frequencyTaperConstant, 0.0f);
    return r.minimum + (r.maximum - r.minimum) * t;
}
// Multiplying by 0.05 divides by 20, so the result is an amplitude ratio: v = 0.5 gives 0 dB and
// 1.0, v = 1 gives 16 dB and about 6.31.
float gainOf (float v) noexcept
{
    const float db = gainDecibels.minimum + (gainDecibels.maximum - gainDecibels.minimum) * v;
    return std::pow (10.0f, db * 0.05f);
}
float qOf (float v) noexcept
{
    return qRange.minimum + (qRange.maximum - qRange.minimum) * v;
}

// Every stage change crossfades to a cleared section set: handing the playing state to a set
// factorised differently made transients of 1e5 on a knob jump.
constexpr int wrapperGroupMode = 1, wrapperSortMode = 0, wrapperResetMode = 2, wrapperFadeMode = 1;
constexpr double wrapperFadeThreshold = 0.0;
constexpr int curvedFadeMode = 2;

VicanekFilter<double> makePeak (float rate, float frequency)
{
    VicanekFilter<double> f;
    f.sampleRate = rate;
    f.frequency = frequency;
    f.Q = 0.45f;
    f.gain = 1.0f;
    f.outputGain = 1.0f;
    f.mix = 1.0f;
    f.type = 3;
    f.computeCoefficients();
    return f;
}
} // namespace

FocusriteIsa110Simplified::FocusriteIsa110Simplified (float sampleRate)
    : AudioProcessorLite (sampleRate, ModelParameterTable::focusriteIsa110Simplified.count),
      hiPass (std::make_unique<FocusriteIsa110HiPassFilter> (sampleRate), wrapperGroupMode, wrapperSortMode,
              wrapperResetMode, wrapperFadeMode, wrapperFadeThreshold, false),
      loPass (std::make_unique<FocusriteIsa110LoPassFilter> (sampleRate), wrapperGroupMode, wrapperSortMode,
              wrapperResetMode, wrapperFadeMode, wrapperFadeThreshold, false),
      hiShelv (std::make_unique<FocusriteIsa110HiShelvFilter> (sampleRate), wrapperGroupMode, wrapperSortMode,
               wrapperResetMode, wrapperFadeMode, wrapperFadeThreshold, false),
      loShelv (std::make_unique<FocusriteIsa110LoShelvFilter> (sampleRate), wrapperGroupMode, wrapperSortMode,
               wrapperResetMode, wrapperFadeMode, wrapperFadeThreshold, false),
      lmf (makePeak (sampleRate, lmfFrequency.minimum)), hmf (makePeak (sampleRate, hmfFrequency.minimum)),
      peakRate (sampleRate)
{
    // These match what makePeak put in the records, so settings and records agree when the
    // generation is marked as designed below.
    for (PeakSettings* s : {&lmfSettings, &hmfSettings})
    {
        s->gain.store (1.0f);
        s->q.store (0.45f);
    }
    lmfSettings.frequency.store (lmf.frequency);
    hmfSettings.frequency.store (hmf.frequency);
    designedGeneration = peakGeneration.load();

    loShelv.setFadeMode (curvedFadeMode);
    // Rounded up to whole samples: a rate of 44100 gives 441, and 22050 gives 220.5 and so 221.
    loShelv.setFadeLength ((int)std::ceil (sampleRate * 10.0f / 1000.0f));

    ModelParameterTable::focusriteIsa110Simplified.nameRecords (parameters.get());
    // Sends the stored values along the same path as later changes; any peak parameter among them
    // raises the generation, so the next block designs the bands from it.
    for (std::int32_t i = 0; i < numParameters; ++i)
        setParameter (i, parameters[i].value);
}

void FocusriteIsa110Simplified::setSampleRate (float rate)
{
    hiPass.setSampleRate (rate);
    loPass.setSampleRate (rate);
    hiShelv.setSampleRate (rate);
    loShelv.setSampleRate (rate);
    peakRate.store (rate, std::memory_order_relaxed);
    // Raised after the rate is stored: the release here pairs with the acquire in
    // designPendingPeaks, which then sees the new rate.
    peakGeneration.fetch_add (1, std::memory_order_release);
}

void FocusriteIsa110Simplified::setParameter (std::int32_t index, float value)
{
    // Indices outside 7..9 also pick the high-mid settings, but of those just 10..12 go on to use
    // them; the others return before touching band.
    PeakSettings* band = index >= 7 && index <= 9 ? &lmfSettings : &hmfSettings;
    switch (index)
    {
    case 0:
        applyStatus (value);
        return;
    case 1:
        hiPass.setParameter (0, value);
        return;
    case 2:
        loPass.setParameter (0, value);
        return;
    case 3:
    case 4:
        hiShelv.setParameter (index - 3, value);
        return;
    case 5:
    case 6:
        loShelv.setParameter (index - 5, value);
        return;
    case 7:
    case 10:
        band->frequency.store (frequencyOf (index == 7 ? lmfFrequency : hmfFrequency, value),
                               std::memory_order_relaxed);
        break;
    case 8:
    case 11:
        band->gain.store (gainOf (value), std::memory_order_relaxed);
        break;
    case 9:
    case 12:
        band->q.store (qOf (value), std::memory_order_relaxed);
        break;
    default:
        return;
    }
    // Reached by the peak parameters alone, after their value is stored. Raising the count first
    // could let a block design from the old value and then regard it as current.
    peakGeneration.fetch_add (1, std::memory_order_release);
}

void FocusriteIsa110Simplified::reset()
{
    hiPass.reset();
    loPass.reset();
    hiShelv.reset();
    loShelv.reset();
    lmf.reset();
    hmf.reset();
}

// A value written after the generation was read bumps it again, so the next block designs again.
void FocusriteIsa110Simplified::designPendingPeaks() noexcept
{
    const std::uint32_t generation = peakGeneration.load (std::memory_order_acquire);
    // Several changes between two blocks lead to a single design, which covers both bands even if
    // one of them changed.
    if (generation == designedGeneration)
        return;
    designedGeneration = generation;
    const float rate = peakRate.load (std::memory_order_relaxed);
    for (auto [record, settings] : {std::pair{&hmf, &hmfSettings}, std::pair{&lmf, &lmfSettings}})
    {
        record->sampleRate = rate;
        record->frequency = settings->frequency.load (std::memory_order_relaxed);
        record->gain = settings->gain.load (std::memory_order_relaxed);
        record->Q = settings->q.load (std::memory_order_relaxed);
        record->computeCoefficients();
    }
}

namespace
{
// The two peaking bands one after the other per sample, each computing exactly what its own block
// pass would, so that their recursions overlap instead of running one block after the other. (The
// stages stay in their own passes: one pass over every section measured slower.)
void runPeaks (VicanekFilter<double>& first, VicanekFilter<double>& second, double* data, std::int32_t count) noexcept
{
    using Section = VicanekFilter<double>::Section;
    // The states run in local copies during the loop and must be stored back, or the next block
    // would resume from the old ones.
    auto p = Section::load (first);
    auto q = Section::load (second);
    for (std::int32_t i = 0; i < count; ++i)
        data[i] = q.step (p.step (data[i]));
    p.store (first);
    q.store (second);
}
} // namespace

void FocusriteIsa110Simplified::renderMono (const double* input, double* output, std::int32_t count)
{
    designPendingPeaks();
    // The first stage moves the signal from input to output; the later ones work in place on
    // output.
    hiPass.processBlock (input, output, count);
    loPass.processBlock (output, output, count);
    hiShelv.processBlock (output, output, count);
    loShelv.processBlock (output, output, count);
    if (count < 1)
        return;
    runPeaks (hmf, lmf, output, count);
}
} // namespace VantorLib
