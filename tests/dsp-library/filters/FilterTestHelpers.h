#pragma once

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
    p.resize ((size_t) order + 1, 0.0);
    return p;
}
} // namespace VantorTest
