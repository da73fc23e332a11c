#pragma once

#include "tests/dsp-library/filters/FilterTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace VantorTest
{
// |actual - printed| within half a unit of the printed value's last significant digit.
inline void expectDigits (double actual, double printed, int significantDigits, const char* what = "")
{
    if (printed == 0.0)
    {
        EXPECT_EQ (actual, 0.0) << what;
        return;
    }
    const double unit = std::pow (10.0, std::floor (std::log10 (std::abs (printed))) - significantDigits + 1);
    EXPECT_LE (std::abs (actual - printed), 0.5 * unit * (1.0 + 1e-9)) << what << ": " << actual << " vs " << printed;
}

inline void expectRelative (double actual, double expected, double tolerance, const char* what = "")
{
    EXPECT_LE (std::abs (actual - expected), tolerance * std::abs (expected)) << what << ": " << actual << " vs "
                                                                               << expected;
}

// |H(j 2 pi f)| of the analogue arrays.
inline double analogMagnitude (const double* den, const double* num, int order, double f)
{
    return std::abs (analogResponse (den, num, order, 2.0 * 3.141592653589793 * f));
}

// The digital response against the analogue prototype on the bilinear axis (omega = K tan(w / 2),
// K = 2 fs in single precision as the transform takes it), 20 Hz to 20 kHz.
template<typename DigitalResponse>
void expectBilinearMatch (const double* den, const double* num, int order, float rate, DigitalResponse digital,
                          double toleranceDb = 0.1)
{
    const double k = static_cast<double> (rate + rate);
    double worst = 0.0;
    for (int i = 0; i <= 60; ++i)
    {
        const double f = 20.0 * std::pow (1000.0, i / 60.0);
        const double w = 2.0 * 3.141592653589793 * f / rate;
        const double analog = std::abs (analogResponse (den, num, order, k * std::tan (w / 2.0)));
        const double db = 20.0 * std::log10 (std::abs (digital (w)) / analog);
        worst = std::max (worst, std::abs (db));
    }
    EXPECT_LE (worst, toleranceDb);
}

// For a plain IIR filter: its own digital arrays.
template<typename Filter>
void expectFilterMatchesPrototype (const Filter& filter, double toleranceDb = 0.1)
{
    constexpr int n = Filter::order;
    expectBilinearMatch (
        filter.analogDenominator, filter.analogNumerator, n, filter.getSampleRate(),
        [&] (double w) { return digitalResponse (filter.digitalDenominator, filter.digitalNumerator, n, w); },
        toleranceDb);
}

// For a factorising wrapper: the product of its current sections' responses.
template<typename Wrapper>
void expectSectionsMatchPrototype (const Wrapper& wrapper, double toleranceDb = 0.1)
{
    constexpr int n = Wrapper::order;
    const auto& filter = wrapper.getFilter();
    expectBilinearMatch (filter.analogDenominator, filter.analogNumerator, n, filter.getSampleRate(),
                         [&] (double w)
                         {
                             Complex h = 1.0;
                             const int count = std::max (1, wrapper.getCurrentSectionCount());
                             for (int i = 0; i < count; ++i)
                             {
                                 const auto* s = wrapper.getCurrentSection (i);
                                 h *= digitalResponse (s->digitalDenominator.get(), s->digitalNumerator.get(),
                                                       s->order, w);
                             }
                             return h;
                         },
                         toleranceDb);
}
} // namespace VantorTest
