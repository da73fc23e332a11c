#pragma once

#include "effects/EnvelopeDetector.h"

#include <cmath>

namespace Vantor
{
// The base of the per-sample dynamics processors: a threshold, and one envelope followed with the
// attack coefficient while its target lies above it and the release coefficient otherwise (equality
// counts as falling).
// Real time: nothing allocates or locks; the setters are plain stores, made by the owner.
template<typename T>
class BaseDynamicProcessor;

template<>
class BaseDynamicProcessor<double>
{
public:
    BaseDynamicProcessor (float rate, double attackMs, double releaseMs, double thresholdDecibels) noexcept
        : attack (rate, attackMs), release (rate, releaseMs)
    {
        BaseDynamicProcessor::setThreshold (thresholdDecibels);
    }

    virtual void setAttack (double ms) noexcept { setTime (attack, ms); }
    virtual double getAttack() const noexcept { return attack.timeMs; }
    virtual void setRelease (double ms) noexcept { setTime (release, ms); }
    virtual double getRelease() const noexcept { return release.timeMs; }
    virtual void setAttackAndRelease (double attackMs, double releaseMs) noexcept
    {
        setAttack (attackMs);
        setRelease (releaseMs);
    }
    virtual void setThreshold (double dB) noexcept
    {
        thresholdDb = dB;
        thresholdLinear = std::pow (10.0, dB * 0.05);
    }
    virtual double getThreshold() const noexcept { return thresholdDb; }
    // The detectors keep their times in milliseconds; the envelope stays.
    virtual void setSampleRate (float rate) noexcept
    {
        attack.setSampleRate (rate);
        release.setSampleRate (rate);
    }
    virtual void reset() noexcept
    {
        envelope = 0.0;
        attack.reset();
        release.reset();
    }
    virtual ~BaseDynamicProcessor() = default;

    virtual void processBlock (const double* input, double* output, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            output[i] = processSample (input[i]);
    }

    virtual double processSample (double x) noexcept
    {
        follow (x);
        return envelope;
    }

    double thresholdLinear = 1.0;
    double thresholdDb = 0.0;
    EnvelopeDetector<double> attack;
    EnvelopeDetector<double> release;
    double envelope = 0.0;

protected:
    void follow (double target) noexcept
    {
        if (target > envelope)
            attack.step (target, envelope);
        else
            release.step (target, envelope);
    }

private:
    // Uses the detector's rate as it is now; a later rate change recomputes with the stored time.
    static void setTime (EnvelopeDetector<double>& detector, double ms) noexcept
    {
        detector.timeMs = ms;
        detector.coefficient = 1.0 - std::exp (-1000.0 / (double (detector.sampleRate) * ms));
    }
};
} // namespace Vantor
