/*
 * Builds a sixth-order transfer function by multiplying seven two-port chain matrices whose
 * entries are polynomials in s. Each section is scaled by its own denominator, so polynomials are
 * never divided, and the numerator collects those same scale factors. computeCoefficients reads
 * the three knobs, lays out the sections from source to load and fills the analog arrays before
 * updateDigitalCoefficients runs.
 */
#include "dsp-library/models/ampeg-svt/AmpegSVTInterstage23Channel1.h"

#include "dsp-library/models/ampeg-svt/AmpegSVTKnobs.h"

namespace VantorLib
{
namespace
{
constexpr double switchCapacitance[3] = {2e-09, 1.0000000000000001e-07, 2e-09};
// At 1e9 the resistor arm is practically open in positions 0 and 1, so one set of formulas serves
// every position.
constexpr double switchRa[3] = {1e9, 1e9, 150000.0};
constexpr double switchRb[3] = {888000.0, 888000.0, 68000.0};

// Polynomial in s, ascending powers, degree at most 6.
struct Poly
{
    double c[7]{};
};

Poly constant (double a) noexcept
{
    Poly p;
    p.c[0] = a;
    return p;
}

Poly linear (double a, double b) noexcept
{
    Poly p;
    p.c[0] = a;
    p.c[1] = b;
    return p;
}

Poly operator+ (const Poly& x, const Poly& y) noexcept
{
    Poly p;
    for (int k = 0; k < 7; ++k)
        p.c[k] = x.c[k] + y.c[k];
    return p;
}

// Terms above s^6 are zero for every product formed here.
Poly operator* (const Poly& x, const Poly& y) noexcept
{
    Poly p;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; i + j < 7; ++j)
            p.c[i + j] += x.c[i] * y.c[j];
    return p;
}

// Gives a section's input voltage and current from its output voltage and current, so a cascade is
// a product whose factors must stay in circuit order.
struct Matrix
{
    Poly a, b, c, d; // (a, b; c, d)
};

Matrix operator* (const Matrix& x, const Matrix& y) noexcept
{
    return {x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c, x.c * y.b + x.d * y.d};
}
} // namespace

AmpegSVTInterstage23Channel1::AmpegSVTInterstage23Channel1 (double rs, float rate)
    : ParametricIIRFilter<double, 6, 3, TDFII> (rate), sourceResistance (rs)
{
    initialiseParameters();
}

void AmpegSVTInterstage23Channel1::computeCoefficients()
{
    const int p = AmpegSVTKnobs::position (parameterValues[1], 3);
    // With no position (p = -1) the zeros give T = 1, E1 = 1 and Q = s Cx: the twin-T shrinks to
    // R2 in series followed by Cx to ground.
    const double Csw = p >= 0 ? switchCapacitance[p] : 0.0;
    const double Ra = p >= 0 ? switchRa[p] : 0.0;
    const double Rb = p >= 0 ? switchRb[p] : 0.0;

    // Two positions, then clamped like a pot: 0.005 off, 0.995 on, times 500 pF.
    const float brightOn = parameterValues[2] + parameterValues[2] >= 1.0f ? 0.995f : 0.005f;
    const double Cb = static_cast<double> (brightOn * 500.0f) * 1e-12;

    const double k = static_cast<double> (AmpegSVTKnobs::clampPot (parameterValues[0]));
    const double Rp1 = k * 1e6;
    const double Rp2 = (1.0 - k) * 1e6;

    const double Rs = sourceResistance;
    const double Cc = 1e-07, R1 = 100000.01, R2 = 150000.01, Cx = 2e-09;

    // Miller input of the following triode: Rg in series with Cm.
    const double gm = 0.0016, rp = 62500.0, Cg = 2.4e-12, Rk = 1500.01, RG = 44000.01;
    const double S = Rk + rp + gm * Rk * rp;
    const double K = S + RG;
    // The stage's gain enlarges the small Cg: with these values S is about 214 k, Rg about 2.02 k
    // and Cm about 43.3 pF.
    const double Rg = RG * S / (S + (1.0 + gm * rp) * RG);
    const double Cm = Cg * (S + (1.0 + gm * rp) * RG) / (S + RG);

    const Poly one = constant (1.0);
    const Poly zero{};
    const Poly sCc = linear (0.0, Cc);
    const Poly DR = linear (R2 + Ra, Cx * R2 * Ra);
    const Poly DC = linear (1.0, 2.0 * Csw * Rb);
    const Poly sCsw = linear (0.0, Csw);
    const Poly sCswRb1 = linear (1.0, Csw * Rb);
    // The twin-T is two T networks in parallel, and T is the common denominator of their combined
    // matrix. E2, DR * DC, Q and E1 are its entries already multiplied by T, so T must also appear
    // in the numerator.
    const Poly T = DC + Poly{{0.0, 0.0, Csw * Csw * Rb}} * DR;
    const Poly E2 = linear (1.0, Cx * R2) * DC + sCsw * sCswRb1 * DR;
    const Poly E1 = linear (1.0, Cx * Ra) * DC + sCsw * sCswRb1 * DR;
    const Poly Q = linear (0.0, Cx) * DC + linear (0.0, 2.0 * Csw) + Poly{{0.0, 0.0, Csw * Cx * (R2 + Ra)}} * sCswRb1 +
                   Poly{{0.0, 0.0, Csw * Csw}} * DR;
    const Poly Bp = linear (1.0, Cb * Rp2);
    const Poly miller = linear (1.0, Rg * Cm);

    const Matrix sections[7] = {
        {one, constant (Rs), zero, one},
        {sCc, one, zero, sCc},
        {constant (R1), zero, one, constant (R1)},
        {E2, DR * DC, Q, E1},
        {Bp, constant (Rp2), zero, Bp},
        {constant (Rp1), zero, one, constant (Rp1)},
        {miller, zero, linear (0.0, Cm), miller},
    };
    Matrix product = sections[0];
    for (int i = 1; i < 7; ++i)
        product = product * sections[i];

    // With no current drawn at the output, the input voltage is the upper-left entry times the
    // output voltage, so the gain is the scale factors over that entry. K multiplies both sides
    // and cancels.
    const Poly numerator = constant (K * Cc * R1 * Rp1) * linear (0.0, 1.0) * Bp * miller * T;
    for (int i = 0; i <= 6; ++i)
    {
        analogDenominator[i] = K * product.a.c[i];
        analogNumerator[i] = numerator.c[i];
    }
    // The series coupling capacitor passes no direct current, which is why the product carries a
    // bare factor s and has no constant term.
    analogNumerator[0] = 0.0;
    updateDigitalCoefficients();
}
} // namespace VantorLib
