#pragma once

#include "effects/AllPassDelay.h"
#include "effects/DelayLine.h"
#include "effects/FractionalTappedDelayLine.h"
#include "effects/LowFrequencyOscillator.h"
#include "effects/OnePoleFilter.h"

#include <cstdint>

namespace Vantor
{
// A figure-of-eight plate tank: pre-delay, bandwidth low-pass and four input diffusers feed two
// halves, each a modulated diffuser, a delay, a damping low-pass, a decay diffuser and a second
// delay, crossing into the other half; fourteen taps make the stereo output. Early reflections come
// from two tapped lines fed the input directly. Every length is a time in milliseconds, so the tank
// sounds alike at any rate. Parameters: 0 pre-delay (ms), 1 early level, 2 bandwidth, 3 decay,
// 4 damping, 5 modulated diffusers' coefficient, 6 size, 7 modulation depth, 8 dry, 9 wet.
// Real time: construction and setSampleRate allocate; the rings are reserved there for the longest
// pre-delay and for size 1, so setParameter, reset and processing never allocate (as long as the
// pre-delay stays within longestPreDelayMs and the size within 1).
template<typename T>
class DattorroReverb;

template<>
class DattorroReverb<double>
{
public:
    static constexpr double longestPreDelayMs = 200.0;
    static constexpr int numOutputTaps = 14;

    explicit DattorroReverb (float rate = 44100.0f);
    virtual ~DattorroReverb() = default;

    void setParameter (int index, double value);
    double getParameter (int index) const noexcept;
    void setSampleRate (float rate);
    void reset() noexcept;

    void processMono (const double* input, double* output, int count) noexcept;
    void processMonoToStereo (const double* input, double* left, double* right, int count) noexcept;
    // A null right input reads the left one.
    void processStereo (const double* inLeft, const double* inRight, double* left, double* right, int count) noexcept;

    // The crossfader's per-instance interface.
    double processSample (double x) noexcept;
    void clear() noexcept { reset(); }
    void copyFrom (const DattorroReverb& other) noexcept;

    float getSampleRate() const noexcept { return sampleRate; }
    std::int32_t getExcursionSamples() const noexcept { return excursionSamples; }
    double getOutputTap (int k) const noexcept { return outputTaps[k]; }

    LowFrequencyOscillator lfo;
    FractionalTappedDelayLine<double> earlyLeft, earlyRight;
    DelayLine<double> preDelay;
    DelayLine<double> delayA, delayB, delayC, delayD;
    OnePoleFilter bandwidthFilter, dampingFilter1, dampingFilter2, earlyFilterLeft, earlyFilterRight;
    AllPassDelay inputDiffuser1, inputDiffuser2, inputDiffuser3, inputDiffuser4;
    AllPassDelay modulatedDiffuser1, decayDiffuser1, modulatedDiffuser2, decayDiffuser2;
    double dryLevel = 1.0;
    double wetLevel = 0.5;
    double preDelayMs = 10.0;
    double earlyLevel = 0.0;
    double decay = 0.5;
    double bandwidth = 0.9995;
    double damping = 0.0005;
    double decayDiffusion1;
    double outputGain = 0.6;
    double size = 1.0;
    double modulationDepth = 1.0;
    std::int32_t excursionSamples = 0;
    double outputTaps[numOutputTaps]{};

private:
    void updateTaps() noexcept;
    void reserveLongest();
    void tank (double l, double r, double& left, double& right) noexcept;
    void half (double u, AllPassDelay& modulated, DelayLine<double>& first, OnePoleFilter& damper,
               AllPassDelay& diffuser, DelayLine<double>& second, double m) noexcept;

    float sampleRate;
};
} // namespace Vantor
