#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110Simplified.h"

#include "dsp-library/ModelParameterTable.h"
#include "dsp-library/filters/ParameterTaper.h"

#include <algorithm>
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

float frequencyOf (const KnobRange& r, float v) noexcept
{
    const float t = applyParameterTaper (v, frequencyTaperKind, frequencyTaperConstant, 0.0f);
    return r.minimum + (r.maximum - r.minimum) * t;
}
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
    for (PeakSettings* s : {&lmfSettings, &hmfSettings})
    {
        s->gain.store (1.0f);
        s->q.store (0.45f);
    }
    lmfSettings.frequency.store (lmf.frequency);
    hmfSettings.frequency.store (hmf.frequency);
    designedGeneration = peakGeneration.load();

    loShelv.setFadeMode (curvedFadeMode);
    loShelv.setFadeLength ((int)std::ceil (sampleRate * 10.0f / 1000.0f));

    ModelParameterTable::focusriteIsa110Simplified.nameRecords (parameters.get());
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
    peakGeneration.fetch_add (1, std::memory_order_release);
}

void FocusriteIsa110Simplified::setParameter (std::int32_t index, float value)
{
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
// One section of the equaliser's chain with its coefficients and history in locals: a stage's
// section (order 0 to 2) or a peaking band (order 2 with its dry and wet parts).
struct Lane
{
    int order = 0;
    bool mixed = false;
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0, dry = 0.0, wet = 1.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

Lane laneOf (const TBaseFilter<double>& q) noexcept
{
    Lane l;
    const double* b = q.digitalNumerator.get();
    const double* a = q.digitalDenominator.get();
    l.order = q.order;
    l.b0 = b[0];
    if (q.order > 0)
    {
        l.b1 = b[1];
        l.a1 = a[1];
        l.x1 = q.inputHistory.get()[1];
        l.x2 = q.inputHistory.get()[2];
        l.y1 = q.outputHistory.get()[1];
        l.y2 = q.outputHistory.get()[2];
    }
    if (q.order > 1)
    {
        l.b2 = b[2];
        l.a2 = a[2];
    }
    return l;
}

Lane laneOf (const VicanekFilter<double>& f) noexcept
{
    Lane l;
    l.order = 2;
    l.mixed = true;
    l.b0 = f.b0;
    l.b1 = f.b1;
    l.b2 = f.b2;
    l.a1 = f.a1;
    l.a2 = f.a2;
    l.dry = static_cast<double> (1.0f - f.mix);
    l.wet = static_cast<double> (f.mix);
    l.x1 = f.x1;
    l.x2 = f.x2;
    l.y1 = f.y1;
    l.y2 = f.y2;
    return l;
}

// Up to four sections one after the other per sample, each computing exactly what its own block
// pass computes (the stages' runBlock, the bands' filter), so the output is the same while their
// recursions overlap.
template<int S>
void runLanes (Lane* lanes, const double* in, double* out, std::int32_t count) noexcept
{
    int order[S];
    bool mixed[S];
    double b0[S], b1[S], b2[S], a1[S], a2[S], dry[S], wet[S], x1[S], x2[S], y1[S], y2[S];
    for (int k = 0; k < S; ++k)
    {
        const Lane& l = lanes[k];
        order[k] = l.order;
        mixed[k] = l.mixed;
        b0[k] = l.b0;
        b1[k] = l.b1;
        b2[k] = l.b2;
        a1[k] = l.a1;
        a2[k] = l.a2;
        dry[k] = l.dry;
        wet[k] = l.wet;
        x1[k] = l.x1;
        x2[k] = l.x2;
        y1[k] = l.y1;
        y2[k] = l.y2;
    }
    for (std::int32_t i = 0; i < count; ++i)
    {
        double x = in[i];
#pragma GCC unroll 4
        for (int k = 0; k < S; ++k)
        {
            double y;
            if (order[k] == 2)
                y = (((b1[k] * x1[k] + b0[k] * x) + b2[k] * x2[k]) - a1[k] * y1[k]) - a2[k] * y2[k];
            else if (order[k] == 1)
                y = (b0[k] * x + b1[k] * x1[k]) - a1[k] * y1[k];
            else
            {
                x = x * b0[k];
                continue;
            }
            x2[k] = x1[k];
            x1[k] = x;
            y2[k] = y1[k];
            y1[k] = y;
            x = mixed[k] ? dry[k] * x + wet[k] * y : y;
        }
        out[i] = x;
    }
    for (int k = 0; k < S; ++k)
    {
        lanes[k].x1 = x1[k];
        lanes[k].x2 = x2[k];
        lanes[k].y1 = y1[k];
        lanes[k].y2 = y2[k];
    }
}

void storeLane (const Lane& l, TBaseFilter<double>& q) noexcept
{
    if (q.order < 1)
        return;
    q.inputHistory.get()[1] = l.x1;
    q.inputHistory.get()[2] = l.x2;
    q.outputHistory.get()[1] = l.y1;
    q.outputHistory.get()[2] = l.y2;
}

void storeLane (const Lane& l, VicanekFilter<double>& f) noexcept
{
    f.x1 = l.x1;
    f.x2 = l.x2;
    f.y1 = l.y1;
    f.y2 = l.y2;
}
} // namespace

void FocusriteIsa110Simplified::renderMono (const double* input, double* output, std::int32_t count)
{
    designPendingPeaks();
    // Steady stages (no crossfade): every section of the chain, the bands included, in passes of
    // four, whatever stage each belongs to; the same output as the stages' passes one by one.
    constexpr int capacity = HiPass::order + LoPass::order + HiShelv::order + LoShelv::order;
    TBaseFilter<double>* sections[capacity];
    int size = 0;
    if (count >= 1 && hiPass.takeSteadySections (sections, size, capacity)
        && loPass.takeSteadySections (sections, size, capacity)
        && hiShelv.takeSteadySections (sections, size, capacity)
        && loShelv.takeSteadySections (sections, size, capacity))
    {
        Lane lanes[capacity + 2];
        for (int k = 0; k < size; ++k)
            lanes[k] = laneOf (*sections[k]);
        lanes[size] = laneOf (hmf);
        lanes[size + 1] = laneOf (lmf);
        const int total = size + 2;
        for (int at = 0; at < total; at += 4)
        {
            const double* from = at == 0 ? input : output;
            switch (std::min (4, total - at))
            {
            case 1:
                runLanes<1> (lanes + at, from, output, count);
                break;
            case 2:
                runLanes<2> (lanes + at, from, output, count);
                break;
            case 3:
                runLanes<3> (lanes + at, from, output, count);
                break;
            default:
                runLanes<4> (lanes + at, from, output, count);
                break;
            }
        }
        for (int k = 0; k < size; ++k)
            storeLane (lanes[k], *sections[k]);
        storeLane (lanes[size], hmf);
        storeLane (lanes[size + 1], lmf);
        return;
    }
    hiPass.processBlock (input, output, count);
    loPass.processBlock (output, output, count);
    hiShelv.processBlock (output, output, count);
    loShelv.processBlock (output, output, count);
    if (count < 1)
        return;
    hmf.processBlock (output, output, count);
    lmf.processBlock (output, output, count);
}
} // namespace VantorLib
