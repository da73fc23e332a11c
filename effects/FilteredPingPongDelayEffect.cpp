/*
 * Renders a two-line echo whose wet signal is read at a modulated position and then filtered,
 * while the feedback takes the plain, unfiltered read. Parameter changes wait in atomics until
 * startBlock collects them ahead of the sample loop. For each sample the render methods read the
 * feedback, write and advance the lines, and only then call wet, which steps that channel's
 * oscillator and filters. Filter history and oscillator phase carry over between blocks until
 * startBlock or resetState clears them.
 */
#include "effects/FilteredPingPongDelayEffect.h"

#include <cmath>

namespace Vantor
{
namespace
{
VicanekFilter<double> fresh (std::int32_t type, float rate)
{
    VicanekFilter<double> f = VicanekFilter<double>::fresh (44100.0f);
    f.type = type;
    f.sampleRate = rate;
    return f;
}

inline double tick (VicanekFilter<double>& f, double u) noexcept
{
    double y;
    VantorLib::VicanekFilter<double>::filter (f, &u, &y, 1);
    return y;
}
} // namespace

FilteredPingPongDelayEffect<double>::FilteredPingPongDelayEffect (const String& name, float minimumMs, float maximumMs,
                                                                  float sampleRate)
    : BaseMultichannelDelayEffect<double, 2> (name, numParameters, minimumMs, maximumMs, sampleRate),
      highPass {fresh (VicanekFilter<double>::HighPass, sampleRate), fresh (VicanekFilter<double>::HighPass, sampleRate)},
      lowPass {fresh (VicanekFilter<double>::LowPass, sampleRate), fresh (VicanekFilter<double>::LowPass, sampleRate)}
{
    // The furthest the modulation can shorten the wet read: a maximum of 1000 ms at 44100 Hz gives
    // 44100 x 0.2 / 1000 = 8.82, rounded up to 9 samples.
    maxModulationSamples = DelayLine<double>::fromFloat (std::ceil (double (sampleRate) * (double (maximumMs) / 5000.0) / 1000.0));
    ParameterRange hpf (10.0f, 10000.0f, 1), lpf (500.0f, 22000.0f, 1);
    hpf.shape = 9.0f;
    lpf.shape = 9.0f;
    const ParameterRange unit (0.0f, 1.0f);
    defineParameter (HpfFrequency, "HPF Frequency", 0.0f, hpf);
    defineParameter (LpfFrequency, "LPF Frequency", 1.0f, lpf);
    defineParameter (PingPong, "Ping Pong", 1.0f, unit);
    defineParameter (ModulationRate, "Modulation Rate", 0.0f, ParameterRange (0.1f, 10.0f));
    defineParameter (ModulationDepth, "Modulation Depth", 0.0f, unit);
    defineParameter (ModulationType, "Modulation Type", 0.0f, unit);
    for (auto& o : lfo)
    {
        o.sampleRate = sampleRate;
        // Half amplitude plus half offset moves the oscillator from -1..1 to 0..1, so the
        // modulation shortens the delay and never lengthens it.
        o.amplitude = 0.5;
        o.offset = 0.5;
    }
    applyAllParameters();
    applySettings();
}

void FilteredPingPongDelayEffect<double>::parameterChanged (int index, float v)
{
    if (index < numBaseParameters)
        return BaseMultichannelDelayEffect<double, 2>::parameterChanged (index, v);
    const float plain = getParameterRange (index).convertFrom0to1WithTaper (v);
    switch (index)
    {
        case HpfFrequency: highPassHz = plain; break;
        case LpfFrequency: lowPassHz = plain; break;
        case PingPong: pingPongRequested = v >= 0.5f; break;
        case ModulationRate: lfoHz = plain; break;
        case ModulationDepth: modulationDepth = plain; break;
        // Five equal steps: 0.5 gives int (2.5) = 2, and 1.0 gives 5, cut to the last shape, 4.
        // NaN and infinity have no defined conversion to int, so they become shape 0.
        case ModulationType: lfoShape = std::min (4, int (5.0f * (std::isfinite (v) ? std::max (v, 0.0f) : 0.0f))); break;
        default: return;
    }
    // Raised after the value is stored; the release pairs with the acquire in startBlock, so a
    // block that sees the flag also sees the value.
    settingsChanged.store (true, std::memory_order_release);
}

void FilteredPingPongDelayEffect<double>::applySettings() noexcept
{
    pingPong = pingPongRequested.load (std::memory_order_relaxed);
    const float rate = getSampleRate();
    const float hp = highPassHz.load (std::memory_order_relaxed), lp = lowPassHz.load (std::memory_order_relaxed);
    for (int c = 0; c < 2; ++c)
    {
        if (highPass[c].frequency != hp || highPass[c].sampleRate != rate)
        {
            highPass[c].frequency = hp;
            highPass[c].sampleRate = rate;
            highPass[c].calculateCoefficients();
        }
        if (lowPass[c].frequency != lp || lowPass[c].sampleRate != rate)
        {
            lowPass[c].frequency = lp;
            lowPass[c].sampleRate = rate;
            lowPass[c].calculateCoefficients();
        }
        LowFrequencyOscillator& o = lfo[c];
        o.shape = lfoShape.load (std::memory_order_relaxed);
        const double hz = lfoHz.load (std::memory_order_relaxed);
        if (o.frequency != hz || o.sampleRate != rate)
        {
            o.frequency = hz;
            o.sampleRate = rate;
            o.updateIncrement();
        }
    }
}

void FilteredPingPongDelayEffect<double>::startBlock() noexcept
{
    // The flag is cleared before the values are read, so a change arriving during applySettings
    // raises it again for the next block.
    if (settingsChanged.exchange (false, std::memory_order_acquire))
        applySettings();
    if (takeChanges())
        for (int c = 0; c < 2; ++c)
        {
            highPass[c].x1 = highPass[c].x2 = highPass[c].y1 = highPass[c].y2 = 0.0;
            lowPass[c].x1 = lowPass[c].x2 = lowPass[c].y1 = lowPass[c].y2 = 0.0;
            lfo[c].reset();
        }
}

// Must run once per sample for a rendered channel, because each call steps the oscillator. With a
// delay of 1000 samples, a maximum of 9, an oscillator value of 0.5 and full depth, the tap sits
// at 1000 - 4.5 = 995.5 samples.
inline double FilteredPingPongDelayEffect<double>::wet (int c) noexcept
{
    const DelayLine<double>& line = lines[c];
    const double d = double (line.getDelaySamples())
                     - double (maxModulationSamples) * (lfo[c].step() * modulationDepth.load (std::memory_order_relaxed));
    // A short delay can be modulated down to zero or below; the unmodulated read takes over there.
    const double w = d <= 0.0 ? line.read() : line.tap (d);
    return tick (highPass[c], tick (lowPass[c], w));
}

void FilteredPingPongDelayEffect<double>::renderMono (const double* in, double* out, int n)
{
    startBlock();
    const double fb = feedback, wl = wetLevel, dl = dryLevel;
    for (int i = 0; i < n; ++i)
    {
        const double x = in[i];
        lines[0].write (fb * lines[0].read() + x);
        lines[0].advance();
        out[i] = wet (0) * wl + x * dl;
    }
}

void FilteredPingPongDelayEffect<double>::renderMonoToStereo (const double* in, double* out1, double* out2, int n)
{
    startBlock();
    const double fb = feedback, wl = wetLevel, dl = dryLevel;
    for (int i = 0; i < n; ++i)
    {
        const double x = in[i];
        const double r0 = lines[0].read(), r1 = lines[1].read();
        lines[0].write (x + fb * (pingPong ? r1 : r0));
        lines[1].write (pingPong ? fb * r0 : x + fb * r1);
        lines[0].advance();
        lines[1].advance();
        const double w0 = wet (0), w1 = wet (1);
        out1[i] = w0 * wl + x * dl;
        out2[i] = w1 * wl + x * dl;
    }
}

void FilteredPingPongDelayEffect<double>::renderStereo (const double* in1, const double* in2, double* out1, double* out2,
                                                        int n)
{
    startBlock();
    const double fb = feedback, wl = wetLevel, dl = dryLevel;
    for (int i = 0; i < n; ++i)
    {
        const double l = in1[i], r = in2[i];
        const double r0 = lines[0].read(), r1 = lines[1].read();
        // Each line keeps its own input here, unlike in renderMonoToStereo; only the feedback
        // changes sides.
        lines[0].write (l + fb * (pingPong ? r1 : r0));
        lines[1].write (r + fb * (pingPong ? r0 : r1));
        lines[0].advance();
        lines[1].advance();
        const double w0 = wet (0), w1 = wet (1);
        out1[i] = w0 * wl + l * dl;
        out2[i] = w1 * wl + r * dl;
    }
}

void FilteredPingPongDelayEffect<double>::prepareForSampleRate (float rate)
{
    // Read before applySettings overwrites it, as maxModulationSamples still counts at this rate.
    // Going from 44100 to 96000 Hz turns 9 samples into int (19.59) = 19.
    const float oldRate = lfo[0].sampleRate;
    BaseMultichannelDelayEffect<double, 2>::prepareForSampleRate (rate);
    maxModulationSamples = std::max (0, int (double (maxModulationSamples) * double (rate) / double (oldRate)));
    applySettings();
}

void FilteredPingPongDelayEffect<double>::resetState()
{
    BaseMultichannelDelayEffect<double, 2>::resetState();
    for (int c = 0; c < 2; ++c)
    {
        highPass[c].x1 = highPass[c].x2 = highPass[c].y1 = highPass[c].y2 = 0.0;
        lowPass[c].x1 = lowPass[c].x2 = lowPass[c].y1 = lowPass[c].y2 = 0.0;
        lfo[c].reset();
    }
}
} // namespace Vantor
