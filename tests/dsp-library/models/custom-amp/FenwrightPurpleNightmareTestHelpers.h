#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace VantorTest::CustomAmp
{
// H(s) of ascending-power coefficient arrays.
inline std::complex<double> analogResponse (const double* num, const double* den, int order, double hz)
{
    const std::complex<double> s (0.0, 2.0 * M_PI * hz);
    std::complex<double> n = 0.0, d = 0.0, p = 1.0;
    for (int k = 0; k <= order; ++k)
    {
        n += num[k] * p;
        d += den[k] * p;
        p *= s;
    }
    return n / d;
}

// H(z) of ascending powers of z^-1 at a frequency and rate.
inline std::complex<double> digitalResponse (const double* num, const double* den, int order, double hz, double rate)
{
    const std::complex<double> zInv = std::polar (1.0, -2.0 * M_PI * hz / rate);
    std::complex<double> n = 0.0, d = 0.0, p = 1.0;
    for (int k = 0; k <= order; ++k)
    {
        n += num[k] * p;
        d += den[k] * p;
        p *= zInv;
    }
    return n / d;
}

// The analogue frequency that the bilinear transform maps onto hz at this rate.
inline double prewarped (double hz, double rate)
{
    return rate / M_PI * std::tan (M_PI * hz / rate);
}

// Gain of a settled sine through process (one sample at a time), measured by projection over whole
// periods; hz must divide the rate into whole samples. The settling time outlasts the slowest stage here.
template<typename Process>
double settledSineGain (Process&& process, double hz, double rate, double* phaseOut = nullptr)
{
    const int period = (int)std::lround (rate / hz);
    const double f = hz;
    const int settle = std::max (40 * period, (int)(1.5 * rate) / period * period), measure = 20 * period;
    double c = 0.0, s = 0.0;
    for (int n = 0; n < settle + measure; ++n)
    {
        const double w = 2.0 * M_PI * f * n / rate;
        const double y = process (std::sin (w));
        if (n >= settle)
        {
            c += y * std::cos (w);
            s += y * std::sin (w);
        }
    }
    if (phaseOut != nullptr)
        *phaseOut = std::atan2 (c, s);
    return 2.0 * std::hypot (c, s) / measure;
}

inline void expectCoefficients (const double* got, const std::vector<double>& expected, double relative,
                                const char* what)
{
    for (size_t k = 0; k < expected.size(); ++k)
    {
        if (expected[k] == 0.0)
            EXPECT_EQ (got[k], 0.0) << what << " [" << k << "]";
        else
            EXPECT_NEAR (got[k], expected[k], relative * std::abs (expected[k])) << what << " [" << k << "]";
    }
}
} // namespace VantorTest::CustomAmp
