#pragma once

#include "dsp-library/filters/FixedOrderPolynomial.h"
#include "dsp-library/filters/TBaseFilter.h"

#include <cmath>

namespace VantorLib
{
// Second-order section, y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2 (a0 taken as 1).
// Wait-free processing; the gain figure finds its roots in fixed storage, without allocation, as it
// runs on the audio thread whenever the sections are rebuilt.
template<typename SampleType>
class TBiquadraticFilter : public TBaseFilter<SampleType>
{
public:
    TBiquadraticFilter() : TBaseFilter<SampleType> (2, 2) {}

    // DC gain when the numerator is a constant; otherwise the product over matched zero-pole pairs of
    // max(1, |z| / |p|), times the numerator's s^2 coefficient when it is not zero.
    SampleType getGain() const noexcept override
    {
        const SampleType* num = this->analogNumerator.get();
        const SampleType* den = this->analogDenominator.get();
        if (num[2] == 0 && num[1] == 0)
            return num[0] / den[0];

        using Quadratic = FixedOrderPolynomial<SampleType, 2>;
        double zeros[4], poles[4];
        Quadratic::rootsInto (num, num[2] != 0 ? 2 : 1, zeros);
        Quadratic::rootsInto (den, this->order, poles);

        auto magnitude = [] (const double* pair) { return std::sqrt (pair[0] * pair[0] + pair[1] * pair[1]); };
        SampleType first = magnitude (zeros) / magnitude (poles);
        if (first < 1)
            first = 1;
        SampleType second = 1;
        if (num[2] != 0)
        {
            second = magnitude (zeros + 2) / magnitude (poles + 2);
            if (second < 1)
                second = 1;
        }
        SampleType gain = first * second;
        if (num[this->order] != 0)
            gain = gain * num[this->order];
        return gain;
    }

    SampleType getMagnitudeResponse (double w, bool decibels) const noexcept override
    {
        const SampleType* bn = this->digitalNumerator.get();
        const SampleType* an = this->digitalDenominator.get();
        const SampleType a0 = an[0];
        const SampleType b0 = bn[0] / a0, b1 = bn[1] / a0, b2 = bn[2] / a0;
        const SampleType a1 = an[1] / a0, a2 = an[2] / a0;
        const SampleType half = std::sin (w / 2);
        const SampleType phi = half * half * 4;
        const SampleType numSum = b0 + b1 + b2, denSum = 1 + a1 + a2;
        const SampleType n = phi * (b0 * b2 * phi - (b1 * (b0 + b2) + 4 * b0 * b2)) + numSum * numSum;
        const SampleType d = phi * (a2 * phi - (a1 * (1 + a2) + 4 * a2)) + denSum * denSum;
        const SampleType level = 10 * std::log10 (n) - 10 * std::log10 (d);
        return decibels ? level : std::pow (SampleType (10), SampleType (0.05) * level);
    }

    SampleType processSample (SampleType x) noexcept override
    {
        const SampleType* b = this->digitalNumerator.get();
        const SampleType* a = this->digitalDenominator.get();
        SampleType* xh = this->inputHistory.get();
        SampleType* yh = this->outputHistory.get();
        const SampleType y = (((b[1] * xh[1] + b[0] * x) + b[2] * xh[2]) - a[1] * yh[1]) - a[2] * yh[2];
        xh[2] = xh[1];
        xh[1] = x;
        yh[2] = yh[1];
        yh[1] = y;
        return y;
    }
};
} // namespace VantorLib
