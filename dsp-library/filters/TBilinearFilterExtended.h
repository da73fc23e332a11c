#pragma once

#include "dsp-library/filters/TBilinearFilter.h"

#include <cmath>

namespace VantorLib
{
// First-order section, y = b0 x + b1 x1 - a1 y1 (a0 taken as 1). Its history has two entries like a
// second-order section's, so state hand-over can pair the two. Wait-free processing (audio thread).
template<typename SampleType>
class TBilinearFilterExtended : public TBilinearFilter<SampleType>
{
public:
    TBilinearFilterExtended() : TBilinearFilter<SampleType> (1, 2) {}

    // The analogue numerator-to-denominator ratio of largest magnitude over the powers of s, with
    // its sign (0 when none is larger than 0): z/p for (s - z)/(s - p) when |z/p| >= 1, else 1.
    SampleType getGain() const noexcept override
    {
        SampleType gain = 0;
        for (int i = 0; i <= this->order; ++i)
        {
            const SampleType ratio = this->analogNumerator[i] / this->analogDenominator[i];
            if (std::fabs (ratio) > std::fabs (gain))
                gain = ratio;
        }
        return gain;
    }

    SampleType getMagnitudeResponse (double w, bool decibels) const noexcept override
    {
        const SampleType a0 = this->digitalDenominator[0];
        const SampleType b0 = this->digitalNumerator[0] / a0, b1 = this->digitalNumerator[1] / a0;
        const SampleType a1 = this->digitalDenominator[1] / a0;
        const SampleType c = std::cos (w);
        const SampleType power = ((b0 * b0 + b1 * b1) + 2 * c * b0 * b1) / ((1 + a1 * a1) + 2 * c * a1);
        SampleType magnitude = std::sqrt (std::fabs (power));
        if (power < 0)
            magnitude = -magnitude;
        return decibels ? 20 * std::log10 (magnitude) : magnitude;
    }

    SampleType processSample (SampleType x) noexcept override
    {
        const SampleType* b = this->digitalNumerator.get();
        const SampleType* a = this->digitalDenominator.get();
        SampleType* xh = this->inputHistory.get();
        SampleType* yh = this->outputHistory.get();
        const SampleType y = (b[0] * x + b[1] * xh[1]) - a[1] * yh[1];
        xh[2] = xh[1];
        xh[1] = x;
        yh[2] = yh[1];
        yh[1] = y;
        return y;
    }
};
} // namespace VantorLib
