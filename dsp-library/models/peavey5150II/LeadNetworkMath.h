#pragma once

#include "core/common/ParameterCurves.h"

namespace VantorLib::LeadNetworkMath
{
// The lead channel's knob mapping: the pot taper x / (5.5 - 4.5 x), then the clamp to
// 0.005f..0.995f, upper bound first, all in single precision. A NaN comes out as 0.995f.
inline float taper (float k) noexcept
{
    return Vantor::ParameterCurves::slowStart (k, 5.5f);
}

inline double clampKnob (float x) noexcept
{
    x = x < 0.995f ? x : 0.995f;
    x = x > 0.005f ? x : 0.005f;
    return static_cast<double> (x);
}

// Polynomials in s with ascending coefficients, for the networks' closed forms.
template<int Size>
struct Polynomial
{
    double c[Size]{};

    constexpr double operator[] (int k) const noexcept { return c[k]; }
};

template<int A, int B>
constexpr Polynomial<A + B - 1> operator* (const Polynomial<A>& a, const Polynomial<B>& b) noexcept
{
    Polynomial<A + B - 1> r;
    for (int i = 0; i < A; ++i)
        for (int j = 0; j < B; ++j)
            r.c[i + j] += a.c[i] * b.c[j];
    return r;
}

template<int A, int B>
constexpr Polynomial<(A > B ? A : B)> operator+ (const Polynomial<A>& a, const Polynomial<B>& b) noexcept
{
    Polynomial<(A > B ? A : B)> r;
    for (int i = 0; i < A; ++i)
        r.c[i] += a.c[i];
    for (int j = 0; j < B; ++j)
        r.c[j] += b.c[j];
    return r;
}

template<int A>
constexpr Polynomial<A> operator* (double k, const Polynomial<A>& a) noexcept
{
    Polynomial<A> r;
    for (int i = 0; i < A; ++i)
        r.c[i] = k * a.c[i];
    return r;
}

// a + b s
constexpr Polynomial<2> linear (double a, double b) noexcept { return {{a, b}}; }
constexpr Polynomial<1> constant (double a) noexcept { return {{a}}; }
constexpr Polynomial<2> sTimes (double b) noexcept { return {{0.0, b}}; }

// The linearised triode that ends each coupling network (grid voltage is the network's output):
// transconductance 1.6 mA/V, plate resistance 62.5 kohm, the cathode network k(s) and plate load.
struct FollowingTriode
{
    static constexpr double gm = 0.0016;
    static constexpr double rp = 62500.0;
    static constexpr double mu = gm * rp;
    static constexpr double cgp = 2.4e-12;

    // ck 0: unbypassed cathode; cp 0: no plate capacitor.
    double rk, ck, rl, cp;

    // Q(s) and M(s): the grid's load is s Cgp M(s) / Q(s).
    constexpr Polynomial<3> q() const noexcept
    {
        const auto k = linear (1.0, ck * rk);
        const auto l = linear (1.0, cp * rl);
        const auto p = rp * k + constant ((mu + 1.0) * rk);
        const auto u = l * p + rl * k;
        return u + (cgp * rl) * (sTimes (1.0) * p);
    }
    constexpr Polynomial<3> m() const noexcept
    {
        const auto k = linear (1.0, ck * rk);
        const auto l = linear (1.0, cp * rl);
        const auto p = rp * k + constant ((mu + 1.0) * rk);
        return l * p + ((mu + 1.0) * rl) * k;
    }
};

// The first To coefficients (the product sizes overcount the degree; the entries above are exact zeros).
template<int To, int From>
constexpr void copyInto (const Polynomial<From>& p, double* out) noexcept
{
    for (int k = 0; k < To; ++k)
        out[k] = k < From ? p.c[k] : 0.0;
}
} // namespace VantorLib::LeadNetworkMath
