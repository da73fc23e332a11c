#pragma once

#include <cmath>
#include <cstdint>

namespace Vantor
{
/** One control value per sample in one of five shapes (0 sine, 1 square, 2 ramp up, 3 ramp down,
    4 triangle; others give 0), times amplitude plus offset. Plain record, wait-free. */
struct LowFrequencyOscillator
{
    std::int32_t shape = 0;
    double frequency = 1.0;
    float sampleRate = 44100.0f;
    double amplitude = 1.0;
    double offset = 0.0;
    double startPhase = 0.0;
    std::int32_t periodSamples = 44100;
    double phase = 0.0;
    double increment = 1.0 / 44100.0;

    /** After a change of frequency or sampleRate. */
    void updateIncrement() noexcept
    {
        const double period = double (sampleRate) / frequency;
        periodSamples = period >= 0.0 && period < 2147483647.0 ? std::int32_t (period) : 0;
        increment = 1.0 / period;
    }

    void reset() noexcept { phase = startPhase; }

    double step() noexcept
    {
        const double p = phase;
        double w;
        switch (shape)
        {
            case 0: w = std::sin (2.0 * 3.14159265358979323846 * p); break;
            case 1: w = p < 0.5 ? 1.0 : -1.0; break;
            case 2: w = 2.0 * p - 1.0; break;
            case 3: w = 1.0 - 2.0 * p; break;
            case 4: w = p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p; break;
            default: w = 0.0; break;
        }
        phase = p + increment;
        if (phase >= 1.0)
            phase -= std::floor (phase);
        return w * amplitude + offset;
    }
};
} // namespace Vantor
