#include "effects/FilteredLongPlateReverb.h"

#include "effects/graph/CrossfadeCurves.h"
#include "framework/ParameterRange.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vantor
{
namespace
{
using PingPong = FilteredPingPongDelayEffect<double>;

std::unique_ptr<PingPong> preModulationStage (float rate)
{
    auto stage = std::make_unique<PingPong> ("Filtered Ping Pong Delay", 0.01f, 1000.0f, 44100.0f);
    stage->setParameterRange (PingPong::DelayTime, ParameterRange (1.0f, 2.0f));
    stage->setParameter (PingPong::DryLevel, 0.0f);
    stage->setParameter (PingPong::WetLevel, 1.0f);
    stage->setParameter (PingPong::BpmSync, 0.0f);
    stage->setParameter (PingPong::DelayTime, 0.0f); // 1 ms
    stage->setParameter (PingPong::Feedback, 0.0f);
    // Its reads reach at most the 2 ms end of its range: a full-range line would hold seconds.
    stage->holdLinesFor (2.0f);
    // Its largest modulation, a fifth of a millisecond, is what the stage derives from its 1000 ms range.
    if (rate != 44100.0f)
        stage->setSampleRate (rate);
    return stage;
}

DattorroReverb<double>* core (float rate)
{
    auto* r = new DattorroReverb<double> (44100.0f);
    if (rate != 44100.0f)
        r->setSampleRate (rate);
    return r;
}

ParameterRange curved (float minimum, float maximum)
{
    ParameterRange range (minimum, maximum, 1);
    range.shape = 9.0f;
    return range;
}

void clearState (VicanekFilter<double>& f) noexcept
{
    f.x1 = f.x2 = f.y1 = f.y2 = 0.0;
}

bool isDirectCoreParameter (int coreIndex) noexcept
{
    return coreIndex != 0 && coreIndex != 6 && coreIndex >= 0 && coreIndex < 8;
}
} // namespace

FilteredLongPlateReverb::FilteredLongPlateReverb (const String& name, float sampleRate)
    : ProgrammableSpecializedAudioProcessor (name, numParameters, 2, 2, sampleRate),
      cores (std::make_unique<Cores> (core (sampleRate), core (sampleRate))),
      preModulationLeft (preModulationStage (sampleRate)), preModulationRight (preModulationStage (sampleRate))
{
    cores->crossfadingEnabled = true;
    cores->copyStateBeforeFade = false;
    cores->setFade (cores->getCurrent().getSampleRate(), fadeMs, fadeCurve);
    cores->prepare (dryScratch.getCapacity()); // a fade never finds its buffers missing
    for (int c = 0; c < 2; ++c)
    {
        highPass[c] = VicanekFilter<double>::fresh (sampleRate);
        highPass[c].type = VicanekFilter<double>::HighPass;
        lowPass[c] = VicanekFilter<double>::fresh (sampleRate);
        lowPass[c].type = VicanekFilter<double>::LowPass;
    }
    cores->setParameter (8, 0.0f);
    cores->setParameter (9, 1.0f);
    for (auto& p : pendingCore)
        p.store (0.0, std::memory_order_relaxed);

    const ParameterRange unit (0.0f, 1.0f);
    defineParameter (Status, "Status", 1.0f, unit);
    defineParameter (DryLevel, "Dry Level", 1.0f, unit);
    defineParameter (WetLevel, "Wet Level", 0.5f, unit);
    defineParameter (PreDelay, "Pre Delay", 0.0f, ParameterRange (0.0f, 200.0f));
    defineParameter (EarlyReflections, "Early Reflections", 0.5f, unit);
    defineParameter (Bandwidth, "Bandwidth", 1.0f, unit);
    defineParameter (Decay, "Decay", 0.0f, unit);
    defineParameter (Damping, "Damping", 0.5f, unit);
    defineParameter (Density, "Density", 0.45f, unit);
    defineParameter (Time, "Time", 1.0f, ParameterRange (0.1f, 1.0f));
    defineParameter (Modulation, "Modulation", 1.0f, unit);
    defineParameter (HpfFrequency, "HPF Frequency", 0.0f, curved (20.0f, 1000.0f));
    defineParameter (LpfFrequency, "LPF Frequency", 1.0f, curved (4000.0f, 22050.0f));
    defineParameter (PreModulationRate, "Pre Modulation Rate", 0.0f, ParameterRange (0.1f, 10.0f));
    defineParameter (PreModulationDepth, "Pre Modulation Depth", 0.0f, unit);
    applyAllParameters();
    takeSettings();
    redesignFilters (sampleRate);
    // Registered after the values were applied, so the initial ones reached both cores directly.
    cores->addCrossfadedParameter (0);
    cores->addCrossfadedParameter (6);
}

FilteredLongPlateReverb::~FilteredLongPlateReverb() = default;

void FilteredLongPlateReverb::parameterChanged (int index, float v)
{
    if (index < 0 || index >= numParameters)
        return;
    const float a = getParameterRange (index).convertFrom0to1WithTaper (v);
    switch (index)
    {
    case Status:
        setState (v >= 0.5f ? ProcessingMode::Active : ProcessingMode::Bypass);
        return;
    case DryLevel:
        pendingDry.store (a, std::memory_order_relaxed);
        break;
    case WetLevel:
        pendingWet.store (a, std::memory_order_relaxed);
        break;
    case PreDelay:
    case Time:
        // Handed over through the crossfader's cell; the audio thread fades to it.
        cores->setParameter (index - PreDelay, a);
        return;
    case HpfFrequency:
        pendingHighPass.store (a, std::memory_order_relaxed);
        break;
    case LpfFrequency:
        pendingLowPass.store (a, std::memory_order_relaxed);
        break;
    case PreModulationRate:
        preModulationLeft->setParameter (PingPong::ModulationRate, v);
        preModulationRight->setParameter (PingPong::ModulationRate, v);
        return;
    case PreModulationDepth:
        preModulationLeft->setParameter (PingPong::ModulationDepth, v);
        preModulationRight->setParameter (PingPong::ModulationDepth, v);
        return;
    default:
        pendingCore[index - PreDelay].store (a, std::memory_order_relaxed);
        break;
    }
    generation.fetch_add (1, std::memory_order_release);
}

// A value stored after the generation was read bumps it again: the next block takes it.
void FilteredLongPlateReverb::takeSettings() noexcept
{
    takenGeneration = generation.load (std::memory_order_acquire);
    dryLevel = pendingDry.load (std::memory_order_relaxed);
    wetLevel = pendingWet.load (std::memory_order_relaxed);
    for (int i = 0; i < numDirectCoreParameters; ++i)
        if (isDirectCoreParameter (i))
        {
            const double value = pendingCore[i].load (std::memory_order_relaxed);
            if (!(value == cores->getCurrent().getParameter (i)))
                cores->setParameter (i, float (value));
        }
    redesignFilters (highPass[0].sampleRate);
}

void FilteredLongPlateReverb::redesignFilters (float rate) noexcept
{
    const float hp = pendingHighPass.load (std::memory_order_relaxed);
    const float lp = pendingLowPass.load (std::memory_order_relaxed);
    for (int c = 0; c < 2; ++c)
    {
        for (auto [f, hz] : {std::pair{&highPass[c], hp}, std::pair{&lowPass[c], lp}})
            if (f->frequency != hz || f->sampleRate != rate)
            {
                f->frequency = hz;
                f->sampleRate = rate;
                f->calculateCoefficients();
            }
    }
}

void FilteredLongPlateReverb::prepareForSampleRate (float rate)
{
    // The fade keeps its 500 ms.
    const float oldRate = cores->getCurrent().getSampleRate();
    const float ms = std::max (0.0f, float (cores->getFadeLength()) / oldRate * 1000.0f);
    cores->setFade (rate, ms, cores->curve);
    cores->getCurrent().setSampleRate (rate);
    cores->getIdle().setSampleRate (rate);
    preModulationLeft->setSampleRate (rate);
    preModulationRight->setSampleRate (rate);
    redesignFilters (rate);
}

void FilteredLongPlateReverb::prepareForBlockSize (int n)
{
    cores->prepare (n);
    preModulationLeft->setMaximumBlockSize (n);
    preModulationRight->setMaximumBlockSize (n);
    dryScratch.setSize (n);
}

void FilteredLongPlateReverb::resetState()
{
    cores->clear();
    preModulationLeft->reset();
    preModulationRight->reset();
    for (int c = 0; c < 2; ++c)
    {
        clearState (highPass[c]);
        clearState (lowPass[c]);
    }
    for (int b = 0; b < 2; ++b)
        if (dryScratch.getCapacity() > 0)
            std::memset (dryScratch.getBuffer (b), 0, sizeof (double) * (size_t)dryScratch.getCapacity());
}

// Longest stretch the scratch and fade buffers hold; a longer call runs in pieces.
int FilteredLongPlateReverb::chunkLength() const noexcept
{
    return std::max (1, std::min<int> (dryScratch.getCapacity(), cores->getFadeBufferCapacity()));
}

void FilteredLongPlateReverb::mix (double* out, const double* dry, int n) const noexcept
{
    for (int i = 0; i < n; ++i)
        out[i] = out[i] * wetLevel + dry[i] * dryLevel;
}

void FilteredLongPlateReverb::renderMono (const double* in, double* out, int n)
{
    if (generation.load (std::memory_order_relaxed) != takenGeneration)
        takeSettings();
    const int chunk = chunkLength();
    for (int start = 0; start < n; start += chunk)
    {
        const int m = std::min (chunk, n - start);
        double* y = out + start;
        preModulationLeft->processMono (in + start, y, m);
        double* dry = dryScratch.getBuffer (0);
        std::copy_n (y, m, dry);
        cores->takeChanges();
        if (cores->isFading())
        {
            double* faded = cores->getFadeBuffer (0);
            cores->getIdle().processMono (y, faded, m);
            cores->getCurrent().processMono (y, y, m);
            crossfadeWithCurve (y, faded, m, cores->getFadeStep(), cores->curve, cores->getFadeStart());
            cores->advanceFade (m);
        }
        else
            cores->getCurrent().processMono (y, y, m);
        highPass[0].processBlock (y, y, m);
        lowPass[0].processBlock (y, y, m);
        mix (y, dry, m);
    }
}

void FilteredLongPlateReverb::renderMonoToStereo (const double* in, double* out1, double* out2, int n)
{
    if (generation.load (std::memory_order_relaxed) != takenGeneration)
        takeSettings();
    const int chunk = chunkLength();
    for (int start = 0; start < n; start += chunk)
    {
        const int m = std::min (chunk, n - start);
        double* l = out1 + start;
        double* r = out2 + start;
        preModulationLeft->processMono (in + start, l, m);
        double* dry = dryScratch.getBuffer (0);
        std::copy_n (l, m, dry);
        cores->takeChanges();
        if (cores->isFading())
        {
            double* fadedLeft = cores->getFadeBuffer (0);
            double* fadedRight = cores->getFadeBuffer (1);
            cores->getIdle().processMonoToStereo (l, fadedLeft, fadedRight, m);
            cores->getCurrent().processMonoToStereo (l, l, r, m);
            const double start0 = cores->getFadeStart();
            crossfadeWithCurve (l, fadedLeft, m, cores->getFadeStep(), cores->curve, start0);
            crossfadeWithCurve (r, fadedRight, m, cores->getFadeStep(), cores->curve, start0);
            cores->advanceFade (m);
        }
        else
            cores->getCurrent().processMonoToStereo (l, l, r, m);
        highPass[0].processBlock (l, l, m);
        lowPass[0].processBlock (l, l, m);
        highPass[1].processBlock (r, r, m);
        lowPass[1].processBlock (r, r, m);
        mix (l, dry, m);
        mix (r, dry, m);
    }
}

void FilteredLongPlateReverb::renderStereo (const double* in1, const double* in2, double* out1, double* out2, int n)
{
    if (generation.load (std::memory_order_relaxed) != takenGeneration)
        takeSettings();
    const int chunk = chunkLength();
    for (int start = 0; start < n; start += chunk)
    {
        const int m = std::min (chunk, n - start);
        double* l = out1 + start;
        double* r = out2 + start;
        preModulationLeft->processMono (in1 + start, l, m);
        preModulationRight->processMono (in2 + start, r, m);
        double* dryLeft = dryScratch.getBuffer (0);
        double* dryRight = dryScratch.getBuffer (1);
        std::copy_n (l, m, dryLeft);
        std::copy_n (r, m, dryRight);
        cores->takeChanges();
        if (cores->isFading())
        {
            double* fadedLeft = cores->getFadeBuffer (0);
            double* fadedRight = cores->getFadeBuffer (1);
            cores->getIdle().processStereo (l, r, fadedLeft, fadedRight, m);
            cores->getCurrent().processStereo (l, r, l, r, m);
            const double start0 = cores->getFadeStart();
            crossfadeWithCurve (l, fadedLeft, m, cores->getFadeStep(), cores->curve, start0);
            crossfadeWithCurve (r, fadedRight, m, cores->getFadeStep(), cores->curve, start0);
            cores->advanceFade (m);
        }
        else
            cores->getCurrent().processStereo (l, r, l, r, m);
        highPass[0].processBlock (l, l, m);
        lowPass[0].processBlock (l, l, m);
        highPass[1].processBlock (r, r, m);
        lowPass[1].processBlock (r, r, m);
        mix (l, dryLeft, m);
        mix (r, dryRight, m);
    }
}
} // namespace Vantor
