#pragma once

#include <cmath>

namespace Vantor
{
// y = a x + b y[-1]. A rate change keeps the corner of the one-pole model c = 2 pi fc / rate,
// a = c / (1 + c). Real time: a plain record.
struct OnePoleFilter
{
    double inputCoefficient = 1.0;
    double feedbackCoefficient = 0.0;
    double state = 0.0;
    float sampleRate = 44100.0f;

    double processSample (double x) noexcept
    {
        state = inputCoefficient * x + feedbackCoefficient * state;
        return state;
    }

    void setCoefficients (double input, double feedback) noexcept
    {
        inputCoefficient = input;
        feedbackCoefficient = feedback;
    }

    void setSampleRate (float rate) noexcept
    {
        constexpr double twoPi = 6.283185307179586;
        const double a = inputCoefficient >= 1.0 ? 0.999999 : inputCoefficient;
        const float fc = float (a / ((1.0 - a) * twoPi / double (sampleRate)));
        const double c = twoPi / double (rate) * double (fc);
        inputCoefficient = c / (c + 1.0);
        feedbackCoefficient = 1.0 - inputCoefficient;
        sampleRate = rate;
    }
};
} // namespace Vantor
