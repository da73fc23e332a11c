/*
 * Runs a plate reverb one sample at a time. The process methods differ only in how they feed and
 * mix the channels: each passes the input through two tapped early-reflection lines and through
 * tank, which calls half once for each side of the loop. setParameter and setSampleRate turn times
 * into sample counts for the lines, diffusers and output taps, while reset and copyFrom touch only
 * the running audio state. Nothing here locks and the fields are plain values, so parameter
 * changes, rate changes and processing must not overlap.
 */
#include "effects/DattorroReverb.h"

#include <algorithm>
#include <cmath>

namespace Vantor
{
namespace
{
// Output taps at size 1 (ms): left L1..L7, then right R1..R7.
constexpr double tapMs[DattorroReverb<double>::numOutputTaps] = {8.93787,  99.92943, 64.27875, 67.06763, 66.86603,
                                                                 6.28339,  35.81868, 11.86116, 121.8709, 41.26205,
                                                                 89.81553, 70.93175, 11.25634, 4.06572};

constexpr double excursionMs = 0.53761;

// The early reflections' lines reach just past their longest tap (67.1 ms): a second-long line
// would read the same, but hold 12 MB in the processor's six cores at 96 kHz and take a
// millisecond of the audio thread to clear on every reset.
constexpr std::int32_t earlyLineLength = 3087; // 70 ms at 44100 Hz

// Rounds up, so a positive time gives at least one sample: 149.62534 ms at 44100 Hz is 6598.48,
// hence 6599. A negative, non-finite or oversized result becomes 0 through fromFloat.
std::int32_t tankLength (double ms, float rate)
{
    return DelayLine<double>::fromFloat (std::ceil (double (rate) * ms / 1000.0));
}

// The coefficients go in exactly as given; the rate is stored beside them and does not alter them
// here.
OnePoleFilter onePole (double input, double feedback, float rate)
{
    OnePoleFilter f;
    f.setCoefficients (input, feedback);
    f.sampleRate = rate;
    return f;
}

void setLength (DelayLine<double>& line, std::int32_t n)
{
    // An unchanged length leaves the ring and its audio alone.
    if (n == line.getDelaySamples())
        return;
    // Growing clears the ring, so it happens first. Once the capacity exceeds n, setDelay only
    // moves the read position, and a ring that was already large enough keeps its audio.
    line.reserve (n);
    line.setDelay (n, DelayLine<double>::samples);
}

// The rate goes first because the line rescales its old count when the rate changes; the exact
// length then replaces that rounded result. In the other order the new length would itself be
// rescaled.
void retime (DelayLine<double>& line, std::int32_t n, float rate)
{
    line.setSampleRate (rate);
    setLength (line, n);
}
} // namespace

// sampleRate is the last member declared, so it is not yet set while the others are built and they
// take the rate argument instead. The body may use the member, which updateTaps and reserveLongest
// read.
DattorroReverb<double>::DattorroReverb (float rate)
    : earlyLeft (earlyLineLength, 44100.0f), earlyRight (earlyLineLength, 44100.0f),
      preDelay (DelayLine<double>::fromFloat (std::ceil (rate * 10.0f / 1000.0f)), rate),
      delayA (tankLength (149.62534, rate), rate), delayB (tankLength (124.99579, rate), rate),
      delayC (tankLength (141.6955, rate), rate), delayD (tankLength (106.28003, rate), rate),
      bandwidthFilter (onePole (double (0.9995f), 1.0 - double (0.9995f), rate)),
      dampingFilter1 (onePole (double (0.0005f), 1.0 - double (0.0005f), rate)),
      dampingFilter2 (onePole (double (0.0005f), 1.0 - double (0.0005f), rate)),
      earlyFilterLeft (onePole (0.12470798082478986, 0.8752920191752102, 44100.0f)),
      earlyFilterRight (onePole (0.12470798082478986, 0.8752920191752102, 44100.0f)),
      inputDiffuser1 (4.77134f, -0.75, rate), inputDiffuser2 (3.5953f, -0.75, rate),
      inputDiffuser3 (12.7348f, 0.625, rate), inputDiffuser4 (9.30748f, 0.625, rate),
      modulatedDiffuser1 (23.11749f, double (0.7f), rate), decayDiffuser1 (60.48183f, 0.5, rate),
      modulatedDiffuser2 (31.04733f, double (0.7f), rate), decayDiffuser2 (89.24431f, 0.5, rate),
      decayDiffusion1 (double (0.7f)), sampleRate (rate)
{
    lfo.amplitude = 0.5;
    lfo.offset = 0.5;
    lfo.sampleRate = rate;
    lfo.updateIncrement();
    updateTaps();
    for (const auto& [ms, gain] : {std::pair{19.7, 0.51}, {29.3, 0.44}, {37.8, 0.32}, {42.2, 0.25}, {67.1, 0.17}})
        earlyLeft.addTap (ms, gain);
    for (const auto& [ms, gain] : {std::pair{13.3, 0.47}, {18.2, 0.33}, {20.9, 0.22}, {24.3, 0.15}, {43.1, 0.05}})
        earlyRight.addTap (ms, gain);
    reserveLongest();
}

// Size and pre-delay change on the audio thread (the crossfader applies them there): their rings
// hold the longest lengths at this rate beforehand.
void DattorroReverb<double>::reserveLongest()
{
    const std::int32_t longestExcursion = tankLength (excursionMs, sampleRate);
    // At 44100 Hz this asks for 8821 samples. A ring of 882, made for the initial 10 ms, doubles
    // to 14112, so later pre-delay changes up to the limit only move the read position. A ring
    // that grows here loses its contents.
    preDelay.reserve (tankLength (longestPreDelayMs, sampleRate) + 1);
    for (AllPassDelay* stage : {&inputDiffuser1, &inputDiffuser2, &inputDiffuser3, &inputDiffuser4, &modulatedDiffuser1,
                                &decayDiffuser1, &modulatedDiffuser2, &decayDiffuser2})
        // The modulated read reaches up to the excursion past the stage's length.
        stage->reserve (AllPassDelay::lengthFor (stage->baseMs, 1.0, sampleRate) + longestExcursion + 2);
}

// Positions stay fractional: the first tap at size 1 and 44100 Hz is 394.16, which tap() reads as
// sample 394 blended with 0.16 of sample 395. Must run again whenever size or sampleRate changes.
void DattorroReverb<double>::updateTaps() noexcept
{
    for (int k = 0; k < numOutputTaps; ++k)
        outputTaps[k] = std::max (size * tapMs[k] * double (sampleRate) / 1000.0, 0.0);
    // Rounded up to whole samples: 23.71 becomes 24 at size 1 and 44100 Hz.
    excursionSamples = DelayLine<double>::fromFloat (std::ceil (size * excursionMs * double (sampleRate) / 1000.0));
}

// Values are stored as given, without a range check, and an unknown index is ignored. The caller
// keeps them in range.
void DattorroReverb<double>::setParameter (int index, double value)
{
    switch (index)
    {
    case 0:
        preDelayMs = value;
        // Zero or less becomes one sample, the same length the smallest positive time rounds up
        // to.
        setLength (preDelay, value > 0.0 ? tankLength (value, sampleRate) : 1);
        break;
    case 1:
        earlyLevel = value;
        break;
    case 2:
    {
        bandwidth = value;
        bandwidthFilter.setCoefficients (value, 1.0 - value);
        // Keeps the early reflections brighter than the tank input for settings between 0 and 1,
        // and meets it at both ends: a bandwidth of 0.5 gives 0.9 here, so the pair is 0.9 and
        // 0.1.
        const double early = 9.0 * value / (8.0 * value + 1.0);
        earlyFilterLeft.setCoefficients (early, 1.0 - early);
        earlyFilterRight.setCoefficients (early, 1.0 - early);
        break;
    }
    case 3:
        decay = value;
        // The decay diffusers follow the decay within limits: 0.05 gives 0.25, 0.2 gives 0.35, and
        // from 0.35 upwards it stays at 0.5.
        decayDiffuser1.coefficient = decayDiffuser2.coefficient = std::min (std::max (value + 0.15, 0.25), 0.5);
        break;
    case 4:
        damping = value;
        // The reverse of the bandwidth case: the value is the feedback share, so a higher setting
        // darkens the tail. 0.3 gives the pair 0.7 and 0.3.
        dampingFilter1.setCoefficients (1.0 - value, value);
        dampingFilter2.setCoefficients (1.0 - value, value);
        break;
    case 5:
        // This copy serves getParameter only; half reads the coefficient from the diffuser, so
        // both must be set together.
        decayDiffusion1 = value;
        modulatedDiffuser1.coefficient = modulatedDiffuser2.coefficient = value;
        break;
    case 6:
        for (AllPassDelay* stage : {&inputDiffuser1, &inputDiffuser2, &inputDiffuser3, &inputDiffuser4,
                                    &modulatedDiffuser1, &modulatedDiffuser2, &decayDiffuser1, &decayDiffuser2})
            stage->setSize (value);
        // Stored before updateTaps, which reads it. Delays A to D keep their lengths at every
        // size; only the diffusers, the taps and the excursion scale.
        size = value;
        updateTaps();
        break;
    case 7:
        modulationDepth = value;
        break;
    case 8:
        dryLevel = value;
        break;
    case 9:
        wetLevel = value;
        break;
    default:
        break;
    }
}

double DattorroReverb<double>::getParameter (int index) const noexcept
{
    switch (index)
    {
    case 0:
        return preDelayMs;
    case 1:
        return earlyLevel;
    case 2:
        return bandwidth;
    case 3:
        return decay;
    case 4:
        return damping;
    case 5:
        return decayDiffusion1;
    case 6:
        return size;
    case 7:
        return modulationDepth;
    case 8:
        return dryLevel;
    case 9:
        return wetLevel;
    default:
        return 0.0;
    }
}

void DattorroReverb<double>::setSampleRate (float rate)
{
    lfo.sampleRate = rate;
    lfo.updateIncrement();
    earlyLeft.setSampleRate (rate);
    earlyRight.setSampleRate (rate);
    for (OnePoleFilter* f : {&bandwidthFilter, &dampingFilter1, &dampingFilter2, &earlyFilterLeft, &earlyFilterRight})
        f->setSampleRate (rate);
    // Lengths from their times at the new rate, not from the old counts: a count converted back and
    // forth would creep up a sample per change.
    sampleRate = rate;
    retime (preDelay, preDelayMs > 0.0 ? tankLength (preDelayMs, rate) : 1, rate);
    retime (delayA, tankLength (149.62534, rate), rate);
    retime (delayB, tankLength (124.99579, rate), rate);
    retime (delayC, tankLength (141.6955, rate), rate);
    retime (delayD, tankLength (106.28003, rate), rate);
    for (AllPassDelay* stage : {&inputDiffuser1, &inputDiffuser2, &inputDiffuser3, &inputDiffuser4, &modulatedDiffuser1,
                                &decayDiffuser1, &modulatedDiffuser2, &decayDiffuser2})
        retime (*stage, AllPassDelay::lengthFor (stage->baseMs, size, rate), rate);
    updateTaps();
    // Needs the new sampleRate. Rings that grow here are cleared, so the reset comes afterwards
    // and brings all state to the same silent start.
    reserveLongest();
    reset();
}

// Silences the audio state but keeps settings, lengths and filter coefficients. Each DelayLine
// clears its whole capacity, so the cost follows the reserved ring, not the current delay.
void DattorroReverb<double>::reset() noexcept
{
    lfo.reset();
    earlyLeft.line.clear();
    earlyRight.line.clear();
    for (DelayLine<double>* line : {&preDelay, &delayA, &delayB, &delayC, &delayD})
        line->clear();
    for (OnePoleFilter* f : {&bandwidthFilter, &dampingFilter1, &dampingFilter2, &earlyFilterLeft, &earlyFilterRight})
        f->state = 0.0;
    for (AllPassDelay* stage : {&inputDiffuser1, &inputDiffuser2, &inputDiffuser3, &inputDiffuser4, &modulatedDiffuser1,
                                &decayDiffuser1, &modulatedDiffuser2, &decayDiffuser2})
        stage->clear();
}

// Takes over the running sound, not the settings. A DelayLine copies nothing when capacities
// differ, and it takes the read and write positions without the delay count, so both instances
// need the same rate and lengths at this moment.
void DattorroReverb<double>::copyFrom (const DattorroReverb& other) noexcept
{
    lfo.phase = other.lfo.phase;
    earlyLeft.line.copyFrom (other.earlyLeft.line);
    earlyRight.line.copyFrom (other.earlyRight.line);
    preDelay.copyFrom (other.preDelay);
    delayA.copyFrom (other.delayA);
    delayB.copyFrom (other.delayB);
    delayC.copyFrom (other.delayC);
    delayD.copyFrom (other.delayD);
    bandwidthFilter.state = other.bandwidthFilter.state;
    dampingFilter1.state = other.dampingFilter1.state;
    dampingFilter2.state = other.dampingFilter2.state;
    earlyFilterLeft.state = other.earlyFilterLeft.state;
    earlyFilterRight.state = other.earlyFilterRight.state;
    inputDiffuser1.copyFrom (other.inputDiffuser1);
    inputDiffuser2.copyFrom (other.inputDiffuser2);
    inputDiffuser3.copyFrom (other.inputDiffuser3);
    inputDiffuser4.copyFrom (other.inputDiffuser4);
    modulatedDiffuser1.copyFrom (other.modulatedDiffuser1);
    decayDiffuser1.copyFrom (other.decayDiffuser1);
    modulatedDiffuser2.copyFrom (other.modulatedDiffuser2);
    decayDiffuser2.copyFrom (other.decayDiffuser2);
}

[[gnu::always_inline]] inline void DattorroReverb<double>::half (double u, AllPassDelay& modulated, DelayLine<double>& first, OnePoleFilter& damper,
                                   AllPassDelay& diffuser, DelayLine<double>& second, double m) noexcept
{
    // An all-pass whose delay the oscillator stretches by up to excursionSamples. Passing on its
    // inner value v = u - g y instead, read just after writing, would make the stage a comb of gain
    // (1 - g^2) / (1 + g z^-N), up to 1 + g: the tank would grow without bound from a decay near 0.8.
    const double g = modulated.coefficient;
    // Read before the write, while writeIndex still marks the slot for the current sample, so a
    // position equal to the delay is exactly that many samples old. With g at 0.7, no modulation
    // and a silent line, an input of 1 gives 0.7 now, stores 0.51 and returns that 0.51 one delay
    // later.
    const double w = g * u + modulated.tap (double (modulated.getDelaySamples()) + double (excursionSamples) * m);
    modulated.write (u - g * w);
    modulated.advance();
    first.write (w);
    const double a = first.read();
    first.advance();
    // Decay is applied here and again where tank crosses the halves, so one full loop carries it
    // four times: 0.5 leaves 0.0625, before the filters and diffusers.
    const double y = diffuser.processSample (decay * damper.processSample (a));
    second.write (y);
    second.advance();
}

[[gnu::always_inline]] inline void DattorroReverb<double>::tank (double l, double r, double& left, double& right) noexcept
{
    // One oscillator step per sample, shared by both halves, so they are modulated in phase.
    const double m = lfo.step() * modulationDepth;
    // The tank input is mono: mono callers pass the same sample twice and get it back unchanged.
    preDelay.write ((l + r) * 0.5);
    double d = preDelay.read();
    preDelay.advance();
    d = bandwidthFilter.processSample (d);
    const double f = inputDiffuser4.processSample (
        inputDiffuser3.processSample (inputDiffuser2.processSample (inputDiffuser1.processSample (d))));
    // Both crossing feeds are read before either half runs. The first half advances delayB, so
    // reading it afterwards would shorten that crossing by one sample.
    const double u1 = decay * delayD.read() + f;
    const double u2 = decay * delayB.read() + f;
    half (u1, modulatedDiffuser1, delayA, dampingFilter1, decayDiffuser1, delayB, m);
    half (u2, modulatedDiffuser2, delayC, dampingFilter2, decayDiffuser2, delayD, m);
    const double* t = outputTaps;
    // Taken after the halves have advanced their delays, so position 1 is the sample just written.
    // The right channel mirrors this pattern with A and C, B and D, and the two decay diffusers
    // exchanged.
    left = outputGain * (delayC.tap (t[0]) + delayC.tap (t[1]) - decayDiffuser2.tap (t[2]) + delayD.tap (t[3]) -
                         delayA.tap (t[4]) - decayDiffuser1.tap (t[5]) - delayB.tap (t[6]));
    right = outputGain * (delayA.tap (t[7]) + delayA.tap (t[8]) - decayDiffuser1.tap (t[9]) + delayB.tap (t[10]) -
                          delayC.tap (t[11]) - decayDiffuser2.tap (t[12]) - delayD.tap (t[13]));
}

// The mono output is the plain sum of both wet channels, not their average, while the dry signal
// is added once.
double DattorroReverb<double>::processSample (double x) noexcept
{
    const double el = earlyFilterLeft.processSample (earlyLeft.processSample (x));
    const double er = earlyFilterRight.processSample (earlyRight.processSample (x));
    double left, right;
    tank (x, x, left, right);
    return (left + el * earlyLevel + right + er * earlyLevel) * wetLevel + x * dryLevel;
}

void DattorroReverb<double>::processMono (const double* input, double* output, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        output[i] = processSample (input[i]);
}

// The input sample is copied before either output is written, so the input may share a buffer with
// an output.
void DattorroReverb<double>::processMonoToStereo (const double* input, double* left, double* right, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const double x = input[i];
        const double el = earlyFilterLeft.processSample (earlyLeft.processSample (x));
        const double er = earlyFilterRight.processSample (earlyRight.processSample (x));
        double l, r;
        tank (x, x, l, r);
        left[i] = (l + el * earlyLevel) * wetLevel + x * dryLevel;
        right[i] = (r + er * earlyLevel) * wetLevel + x * dryLevel;
    }
}

void DattorroReverb<double>::processStereo (const double* inLeft, const double* inRight, double* left, double* right,
                                            int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const double xl = inLeft[i];
        // Both inputs are read before the outputs at this index are written, which allows
        // processing in place.
        const double xr = inRight != nullptr ? inRight[i] : xl;
        const double el = earlyFilterLeft.processSample (earlyLeft.processSample (xl));
        const double er = earlyFilterRight.processSample (earlyRight.processSample (xr));
        double l, r;
        tank (xl, xr, l, r);
        left[i] = (l + el * earlyLevel) * wetLevel + xl * dryLevel;
        right[i] = (r + er * earlyLevel) * wetLevel + xr * dryLevel;
    }
}
} // namespace Vantor
