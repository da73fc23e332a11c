#pragma once

// Bilinear transform s = K (1 - z^-1) / (1 + z^-1), K = 2 fs, without prewarping.
// Analogue arrays are in ascending powers of s, digital ones in ascending powers of z^-1;
// the digital denominator is scaled so that its first entry is 1 (up to the last bit).
// Trailing orders that are zero in both polynomials are dropped before the expansion, so
// no pole-zero pairs at z = -1 are added. Orders 0 to 16. Allocation-free, reentrant.
//
// Header-only so that the framework's own IIR filters share this one implementation
// without linking the DSP library.

namespace VantorLib
{
namespace detail
{
// The expansion for a work-array capacity of Capacity entries (orders up to Capacity - 1).
// Every capacity runs the same operations in the same order, so the results are bit-identical.
template<int Capacity>
inline void bilinearTransformWithCapacity (float sampleRate, const double* analogDenominator,
                                           const double* analogNumerator, double* digitalDenominator,
                                           double* digitalNumerator, int order) noexcept
{
    int m = order;
    while (m > 0 && analogDenominator[m] == 0.0 && analogNumerator[m] == 0.0)
        --m;

    const double k = static_cast<double> (sampleRate + sampleRate);

    double d[Capacity]{};
    double u[Capacity]{};
    double p[Capacity]{};
    d[0] = analogDenominator[0];
    u[0] = analogNumerator[0];
    p[0] = 1.0;
    double power = 1.0;

    // Index j stands for z^j here; D accumulates sum a_i K^i (z - 1)^i (z + 1)^(k - i).
    for (int i = 1; i <= m; ++i)
    {
        const double a = analogDenominator[i];
        const double b = analogNumerator[i];
        power = power * k;
        p[i] = power;
        d[i] = power * a + d[i - 1];
        u[i] = power * b + u[i - 1];

        for (int j = i - 1; j >= 1; --j)
        {
            p[j] = (p[j - 1] - p[j]) * k;
            d[j] = (d[j - 1] + d[j]) + a * p[j];
            u[j] = p[j] * b + (u[j - 1] + u[j]);
        }

        p[0] = p[0] * -k;
        d[0] = a * p[0] + d[0];
        u[0] = b * p[0] + u[0];
    }

    // Reverse into powers of z^-1.
    for (int j = 0; j < m - j; ++j)
    {
        const double td = d[j];
        d[j] = d[m - j];
        d[m - j] = td;
        const double tu = u[j];
        u[j] = u[m - j];
        u[m - j] = tu;
    }

    const double r = 1.0 / d[0];
    for (int j = 0; j <= m; ++j)
        u[j] = u[j] * r;
    for (int j = 0; j <= m; ++j)
        d[j] = d[j] * r;

    for (int j = 0; j <= order; ++j)
    {
        digitalNumerator[j] = u[j];
        digitalDenominator[j] = d[j];
    }
}
} // namespace detail

inline void bilinearTransformAnyOrder (float sampleRate, const double* analogDenominator, const double* analogNumerator,
                                       double* digitalDenominator, double* digitalNumerator, int order) noexcept
{
    detail::bilinearTransformWithCapacity<17> (sampleRate, analogDenominator, analogNumerator, digitalDenominator,
                                               digitalNumerator, order);
}

// Fixed-order forms: work arrays of exactly Order + 1 entries, same bits as the general form.
template<int Order>
inline void bilinearTransformOfOrder (float sampleRate, const double* analogDenominator, const double* analogNumerator,
                                      double* digitalDenominator, double* digitalNumerator) noexcept
{
    static_assert (Order >= 0 && Order <= 16);
    detail::bilinearTransformWithCapacity<Order + 1> (sampleRate, analogDenominator, analogNumerator,
                                                      digitalDenominator, digitalNumerator, Order);
}

inline void bilinearTransformOrder1 (float sampleRate, const double* analogDenominator, const double* analogNumerator,
                                     double* digitalDenominator, double* digitalNumerator, int /*order*/ = 1) noexcept
{
    bilinearTransformOfOrder<1> (sampleRate, analogDenominator, analogNumerator, digitalDenominator, digitalNumerator);
}

inline void bilinearTransformOrder2 (float sampleRate, const double* analogDenominator, const double* analogNumerator,
                                     double* digitalDenominator, double* digitalNumerator, int /*order*/ = 2) noexcept
{
    bilinearTransformOfOrder<2> (sampleRate, analogDenominator, analogNumerator, digitalDenominator, digitalNumerator);
}

inline void bilinearTransformOrder3 (float sampleRate, const double* analogDenominator, const double* analogNumerator,
                                     double* digitalDenominator, double* digitalNumerator, int /*order*/ = 3) noexcept
{
    bilinearTransformOfOrder<3> (sampleRate, analogDenominator, analogNumerator, digitalDenominator, digitalNumerator);
}

inline void bilinearTransformOrder4 (float sampleRate, const double* analogDenominator, const double* analogNumerator,
                                     double* digitalDenominator, double* digitalNumerator, int /*order*/ = 4) noexcept
{
    bilinearTransformOfOrder<4> (sampleRate, analogDenominator, analogNumerator, digitalDenominator, digitalNumerator);
}

inline void bilinearTransformOrder5 (float sampleRate, const double* analogDenominator, const double* analogNumerator,
                                     double* digitalDenominator, double* digitalNumerator, int /*order*/ = 5) noexcept
{
    bilinearTransformOfOrder<5> (sampleRate, analogDenominator, analogNumerator, digitalDenominator, digitalNumerator);
}

inline void bilinearTransformOrder6 (float sampleRate, const double* analogDenominator, const double* analogNumerator,
                                     double* digitalDenominator, double* digitalNumerator, int /*order*/ = 6) noexcept
{
    bilinearTransformOfOrder<6> (sampleRate, analogDenominator, analogNumerator, digitalDenominator, digitalNumerator);
}

// Orders 1 to 6 go to the fixed-order forms, every other order to the general form.
inline void bilinearTransform (float sampleRate, const double* analogDenominator, const double* analogNumerator,
                               double* digitalDenominator, double* digitalNumerator, int order) noexcept
{
    switch (order)
    {
    case 1:
        bilinearTransformOrder1 (sampleRate, analogDenominator, analogNumerator, digitalDenominator, digitalNumerator);
        break;
    case 2:
        bilinearTransformOrder2 (sampleRate, analogDenominator, analogNumerator, digitalDenominator, digitalNumerator);
        break;
    case 3:
        bilinearTransformOrder3 (sampleRate, analogDenominator, analogNumerator, digitalDenominator, digitalNumerator);
        break;
    case 4:
        bilinearTransformOrder4 (sampleRate, analogDenominator, analogNumerator, digitalDenominator, digitalNumerator);
        break;
    case 5:
        bilinearTransformOrder5 (sampleRate, analogDenominator, analogNumerator, digitalDenominator, digitalNumerator);
        break;
    case 6:
        bilinearTransformOrder6 (sampleRate, analogDenominator, analogNumerator, digitalDenominator, digitalNumerator);
        break;
    default:
        bilinearTransformAnyOrder (sampleRate, analogDenominator, analogNumerator, digitalDenominator, digitalNumerator,
                                   order);
        break;
    }
}
} // namespace VantorLib
