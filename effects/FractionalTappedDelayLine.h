#pragma once

#include "effects/DelayLine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace Vantor
{
// A delay line read at any number of fractional taps, each with a gain; a tap at P samples returns
// the input of P samples ago. Real time: addTap and setSampleRate may allocate; processSample does not.
template<typename T>
class FractionalTappedDelayLine;

template<>
class FractionalTappedDelayLine<double>
{
public:
    FractionalTappedDelayLine (std::int32_t length, float rate)
        : line (length, rate), tapPositions (new double[16]()), tapGains (new double[16]())
    {
    }

    virtual ~FractionalTappedDelayLine() = default;

    void addTap (double ms, double gain)
    {
        if (tapCount == room)
        {
            const std::int32_t grown = room * 2;
            auto positions = std::unique_ptr<double[]> (new double[(std::size_t)grown]());
            auto gains = std::unique_ptr<double[]> (new double[(std::size_t)grown]());
            std::copy_n (tapPositions.get(), room, positions.get());
            std::copy_n (tapGains.get(), room, gains.get());
            tapPositions = std::move (positions);
            tapGains = std::move (gains);
            room = grown;
        }
        tapPositions[(std::size_t)tapCount] = std::max (double (line.getSampleRate()) * ms / 1000.0, 0.0);
        tapGains[(std::size_t)tapCount] = gain;
        ++tapCount;
    }

    double processSample (double x) noexcept
    {
        double sum = 0.0;
        for (std::int32_t k = 0; k < tapCount; ++k)
            sum += tapGains[(std::size_t)k] * line.tap (tapPositions[(std::size_t)k]);
        line.write (x);
        line.advance();
        return sum;
    }

    // Taps keep their times in milliseconds, and so does the line.
    void setSampleRate (float rate)
    {
        const double old = line.getSampleRate();
        for (std::int32_t k = 0; k < tapCount; ++k)
        {
            double& p = tapPositions[(std::size_t)k];
            p = std::max (std::max (p * 1000.0 / old, 0.0) * double (rate) / 1000.0, 0.0);
        }
        line.setSampleRate (rate);
    }

    std::int32_t getTapCount() const noexcept { return tapCount; }
    double getTapPosition (int k) const noexcept { return tapPositions[(std::size_t)k]; }
    double getTapGain (int k) const noexcept { return tapGains[(std::size_t)k]; }

    DelayLine<double> line;

private:
    std::unique_ptr<double[]> tapPositions;
    std::unique_ptr<double[]> tapGains;
    std::int32_t tapCount = 0;
    std::int32_t room = 16;
};
} // namespace Vantor
