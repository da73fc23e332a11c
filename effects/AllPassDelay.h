#pragma once

#include "effects/DelayLine.h"

#include <cmath>
#include <cstdint>

namespace Vantor
{
// A delay line as a Schroeder all-pass stage, H = (g + z^-N) / (1 + g z^-N), N given in milliseconds
// at size 1 and scaled by setSize. Real time: setSize allocates only when it must grow the ring.
class AllPassDelay : public DelayLine<double>
{
public:
    AllPassDelay (float milliseconds, double g, float rate)
        : DelayLine<double> (fromFloat (std::ceil (milliseconds * rate / 1000.0f)), rate), coefficient (g),
          baseMs (milliseconds)
    {
    }

    double processSample (double u) noexcept
    {
        const double y = coefficient * u + read();
        write (u - coefficient * y);
        advance();
        return y;
    }

    // Lengths for a size factor: ceil (baseMs x factor x rate / 1000).
    static std::int32_t lengthFor (float ms, double factor, float rate) noexcept
    {
        return fromFloat (std::ceil (double (ms) * factor * double (rate) / 1000.0));
    }

    void setSize (double factor)
    {
        const std::int32_t n = lengthFor (baseMs, factor, sampleRate);
        if (n == delaySamples)
            return;
        reserve (n);
        setDelay (n, samples);
    }

    double coefficient;
    float baseMs;
};
} // namespace Vantor
