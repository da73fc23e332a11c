#pragma once

#include <cmath>
#include <complex>
#include <vector>

namespace VantorTest
{
using Complex = std::complex<double>;

// Polynomial in ascending powers, evaluated by Horner's rule.
inline Complex evaluatePolynomial (const double* coefficients, int order, Complex x)
{
    Complex sum = 0.0;
    for (int k = order; k >= 0; --k)
        sum = sum * x + coefficients[k];
    return sum;
}

// Analogue response H(s) at s = j * omega.
inline Complex analogResponse (const double* denominator, const double* numerator, int order, double omega)
{
    const Complex s (0.0, omega);
    return evaluatePolynomial (numerator, order, s) / evaluatePolynomial (denominator, order, s);
}

// Digital response at angle w (radians per sample), coefficients in powers of z^-1; a0 taken as 1.
inline Complex digitalResponse (const double* denominator, const double* numerator, int order, double w)
{
    const Complex zInv = std::polar (1.0, -w);
    Complex num = 0.0, den = 0.0;
    for (int k = order; k >= 0; --k)
    {
        num = num * zInv + numerator[k];
        den = den * zInv + (k == 0 ? 1.0 : denominator[k]);
    }
    return num / den;
}

// Product of polynomials in ascending powers.
inline std::vector<double> multiplyPolynomials (const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> r (a.size() + b.size() - 1, 0.0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            r[i + j] += a[i] * b[j];
    return r;
}

// Pads or checks a polynomial to exactly order + 1 entries.
inline std::vector<double> withOrder (std::vector<double> p, int order)
{
    p.resize ((size_t)order + 1, 0.0);
    return p;
}
} // namespace VantorTest

namespace VantorTest
{
// A well-damped analogue prototype of the given order (ascending powers of s): poles spread from
// 300 Hz to 6 kHz, zeros partly at s = 0, the rest spread from 150 Hz to 9 kHz.
struct AnalogPrototype
{
    std::vector<double> denominator, numerator;
};

inline AnalogPrototype makeAnalogPrototype (int order)
{
    const double twoPi = 6.283185307179586;
    auto spread = [] (double lo, double hi, int i, int n)
    { return n <= 1 ? lo : lo * std::pow (hi / lo, (double)i / (n - 1)); };
    AnalogPrototype p{{1.0}, {1.0}};
    const int pairs = order / 2;
    for (int i = 0; i < pairs; ++i)
    {
        const double w = twoPi * spread (300.0, 6000.0, i, pairs);
        p.denominator = multiplyPolynomials (p.denominator, {w * w, w / (0.6 + 0.1 * i), 1.0});
    }
    if (order % 2 == 1)
        p.denominator = multiplyPolynomials (p.denominator, {twoPi * 1000.0, 1.0});
    const int atZero = order / 3;
    for (int i = 0; i < atZero; ++i)
        p.numerator = multiplyPolynomials (p.numerator, {0.0, 1.0});
    for (int i = 0; i < order - atZero; ++i)
    {
        const double w = twoPi * spread (150.0, 9000.0, i, order - atZero);
        p.numerator = multiplyPolynomials (p.numerator, {w, 1.0});
    }
    // Unit gain towards high frequencies keeps the coefficients of comparable scale.
    return p;
}
} // namespace VantorTest
