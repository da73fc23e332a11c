/*
 * Checks a bilinear transform from three sides: the digital response against the analogue one, the
 * coefficients against a separate long-double expansion, and small cases against values worked out
 * by hand. Helpers at the top multiply first- and second-order factors into prototypes, and padded
 * brings both polynomials of a prototype to one length before it is transformed. The parameterised
 * suite runs each prototype at each sample rate, while the plain tests pick prototypes by index or
 * supply their own arrays. Coefficients ascend in powers of s before the transform and of z^-1
 * after it, and denominators come before numerators in the arguments.
 */
#include "dsp-library/filters/BilinearTransform.h"
#include "tests/dsp-library/filters/FilterTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace VantorTest;

namespace
{
constexpr double twoPi = 6.283185307179586;

// The two lists may be written with different lengths. Run padded before referenceTransform, which
// takes the order from the denominator and reads the numerator up to that same order.
struct Prototype
{
    std::string name;
    std::vector<double> denominator; // ascending powers of s, both of the same order
    std::vector<double> numerator;
};

std::vector<double> quadratic (double hz, double q) // s^2 + w/q s + w^2
{
    const double w = twoPi * hz;
    // Ascending order puts w^2 first. The roots are a complex pair for q above 0.5 and real
    // otherwise, so quadratic (90, 0.5) in interstage6 contributes a double real pole.
    return {w * w, w / q, 1.0};
}

std::vector<double> linear (double hz)
{
    return {twoPi * hz, 1.0};
}

std::vector<double> product (std::initializer_list<std::vector<double>> factors)
{
    // Starting from the constant 1 makes the first multiplication neutral, and an empty list gives
    // the polynomial 1.
    std::vector<double> r{1.0};
    for (auto& f : factors)
        r = multiplyPolynomials (r, f);
    return r;
}

// Tests also pick entries by position: index 4 is shelf3 and index 5 is tonestack4, so inserting
// an entry before them changes what those tests examine. The names become parts of test names and
// must therefore be unique and hold only letters, digits and underscores.
std::vector<Prototype> prototypes()
{
    // As a factor this puts a zero at 0 Hz. Factors such as {2.0, 0.0, 0.0} below only scale the
    // value, here by 2, while bringing in zero entries for the higher powers.
    const std::vector<double> s{0.0, 1.0};
    return {
        {"lowpass1", linear (1000), {twoPi * 1000, 0.0}},
        {"highpass2", quadratic (300, 0.7071), {0.0, 0.0, 1.0}},
        {"bandpass2", quadratic (2000, 4.0), {0.0, twoPi * 2000 / 4.0, 0.0}},
        // Leading denominator entry zero: nothing may be dropped.
        {"improper2", {1000.0, 1.0, 0.0}, quadratic (500, 2.0)},
        {"shelf3", product ({linear (200), quadratic (3000, 0.9)}), product ({linear (800), quadratic (1500, 0.5)})},
        {"tonestack4", product ({quadratic (120, 0.6), quadratic (4000, 1.3)}),
         product ({s, linear (60), quadratic (900, 0.4)})},
        {"notch5", product ({linear (50), quadratic (700, 0.8), quadratic (5000, 0.7)}),
         product ({linear (50), quadratic (1000, 20.0), {1.0, 0.0, 0.0}})},
        {"interstage6", product ({quadratic (90, 0.5), quadratic (1800, 0.7), quadratic (6000, 1.1)}),
         product ({s, s, quadratic (2500, 0.6), {4.0, 0.0, 0.0}})},
        {"tonestack7", product ({linear (30), quadratic (250, 0.6), quadratic (2200, 0.9), quadratic (7000, 0.7)}),
         product ({s, linear (400), quadratic (1200, 1.5), quadratic (9000, 0.8)})},
        {"interstage8",
         product ({quadratic (40, 0.7), quadratic (400, 0.6), quadratic (2500, 0.8), quadratic (8000, 0.7)}),
         product ({s, s, s, linear (100), quadratic (3000, 2.0), quadratic (12000, 1.0)})},
        {"poweramp10",
         product ({quadratic (60, 0.7), quadratic (300, 1.2), quadratic (1500, 0.6), quadratic (5000, 0.9),
                   quadratic (11000, 0.7)}),
         product ({s,
                   s,
                   linear (20),
                   quadratic (700, 3.0),
                   quadratic (4000, 0.5),
                   quadratic (16000, 1.0),
                   {2.0, 0.0, 0.0}})},
    };
}

// sum |c_k| / |C(e^jw)|: how much relative coefficient rounding can move the polynomial's value.
double conditionNumber (const double* c, int order, double w, bool monic)
{
    double sum = 0.0;
    std::vector<double> copy (c, c + order + 1);
    // The transform normalises the denominator's first coefficient to 1, so the copy takes exactly
    // 1 instead of a rounded value.
    if (monic)
        copy[0] = 1.0;
    for (double v : copy)
        sum += std::abs (v);
    // The quotient grows where the terms cancel. For 1 - 1.9 x + 0.95 x^2 at w = 0 the magnitudes
    // add up to 3.85 but the value is 0.05, which gives 77.
    const Complex zInv = std::polar (1.0, -w);
    return sum / std::abs (evaluatePolynomial (copy.data(), order, zInv));
}

// sum over i of c_i K^i (1 - z^-1)^i (1 + z^-1)^(n - i) by binomial expansion, in long double,
// both divided by the denominator's z^0 coefficient; n is the highest order that is not zero in both.
std::pair<std::vector<long double>, std::vector<long double>> referenceTransform (const Prototype& p, float fs)
{
    const int order = (int)p.denominator.size() - 1;
    // An order that is zero in both lists must not count. Keeping it would multiply both results
    // by (1 + z^-1), a common factor that leaves the ratio alone but changes the coefficients.
    int n = 0;
    for (int i = 0; i <= order; ++i)
        if (p.denominator[(size_t)i] != 0.0 || p.numerator[(size_t)i] != 0.0)
            n = i;
    const long double k = 2.0L * fs;
    auto expand = [&] (const std::vector<double>& c)
    {
        std::vector<long double> r (n + 1, 0.0L);
        for (int i = 0; i <= n; ++i)
        {
            // (1 - x)^i (1 + x)^(n - i) with x = z^-1
            std::vector<long double> t{1.0L};
            // Multiplies in one factor per pass, the first i of them (1 - x) and the rest (1 + x).
            // For n = 2 and i = 1 the list goes {1}, {1, -1}, {1, 0, -1}.
            for (int q = 0; q < n; ++q)
            {
                const long double sign = q < i ? -1.0L : 1.0L;
                std::vector<long double> next (t.size() + 1, 0.0L);
                for (size_t j = 0; j < t.size(); ++j)
                {
                    next[j] += t[j];
                    next[j + 1] += sign * t[j];
                }
                t = next;
            }
            const long double weight = c[(size_t)i] * std::pow (k, (long double)i);
            for (int j = 0; j <= n; ++j)
                r[(size_t)j] += weight * t[(size_t)j];
        }
        return r;
    };
    auto den = expand (p.denominator), num = expand (p.numerator);
    // Orders left out of n come back as zero entries at the end, so the lists have the length that
    // the transform writes.
    den.resize ((size_t)order + 1, 0.0L);
    num.resize ((size_t)order + 1, 0.0L);
    // Each expanded term begins with 1, so this entry is the denominator evaluated at s = K. It
    // divides both lists and must not be zero.
    const long double d0 = den[0];
    for (auto& v : den)
        v /= d0;
    for (auto& v : num)
        v /= d0;
    return {den, num};
}

double largestMagnitude (const std::vector<long double>& c)
{
    double m = 0.0;
    for (auto v : c)
        m = std::max (m, (double)std::fabs (v));
    return m;
}

// GoogleTest finds this by argument-dependent lookup and prints the name in messages instead of
// the raw bytes of the object.
void PrintTo (const Prototype& p, std::ostream* os)
{
    *os << p.name;
}

int orderOf (const Prototype& p)
{
    return (int)p.denominator.size() - 1;
}

// With ascending powers, zeros appended at the end leave a polynomial's value unchanged.
// tonestack7 needs this: its numerator has degree 6 over a denominator of degree 7.
Prototype padded (Prototype p)
{
    const size_t n = std::max (p.denominator.size(), p.numerator.size());
    p.denominator.resize (n, 0.0);
    p.numerator.resize (n, 0.0);
    return p;
}
} // namespace

class BilinearResponse : public ::testing::TestWithParam<std::tuple<Prototype, float>>
{
};

// The digital response equals the analogue one on the bilinear frequency axis.
TEST_P (BilinearResponse, MatchesAnalogPrototypeOnWarpedAxis)
{
    const Prototype p = padded (std::get<0> (GetParam()));
    const float fs = std::get<1> (GetParam());
    const int n = orderOf (p);
    std::vector<double> a (n + 1), b (n + 1);
    VantorLib::bilinearTransform (fs, p.denominator.data(), p.numerator.data(), a.data(), b.data(), n);

    const double k = 2.0 * fs;
    int checked = 0;
    for (double hz : {10.0, 55.0, 140.0, 480.0, 1000.0, 3300.0, 7100.0, 12500.0, 19000.0})
    {
        const double w = twoPi * hz / fs;
        // The analogue frequency that the transform maps onto w. At 19000 Hz and 44100 Hz, w / 2
        // is about 1.354, still below pi / 2, so the tangent is finite. Test frequencies have to
        // stay under half the lowest rate.
        const double omega = k * std::tan (w / 2.0);
        const Complex expected = analogResponse (p.denominator.data(), p.numerator.data(), n, omega);
        const Complex actual = digitalResponse (a.data(), b.data(), n, w);
        // Coefficient rounding alone moves the response by about eps times these condition numbers;
        // where that exceeds the tolerance the coefficient form itself cannot resolve the response.
        const double condition = conditionNumber (a.data(), n, w, true) + conditionNumber (b.data(), n, w, false);
        // At order 2 a frequency is skipped once the condition sum passes about 3.5e7; at higher
        // orders the limit falls in proportion to n.
        if (64.0 * n * std::numeric_limits<double>::epsilon() * condition > 1e-6)
            continue;
        ++checked;
        EXPECT_LE (std::abs (actual - expected) / std::abs (expected), 1e-6)
            << p.name << " at " << hz << " Hz, fs " << fs;
    }
    // Without this, a prototype whose frequencies were all skipped would pass unexamined.
    EXPECT_GE (checked, 1);

    // Everywhere: the coefficients equal a long-double expansion of the bilinear sum.
    const auto reference = referenceTransform (p, fs);
    // The tolerance follows the largest coefficient of each list, because a small coefficient left
    // by cancellation cannot be held to the same relative error.
    const double scaleA = largestMagnitude (reference.first), scaleB = largestMagnitude (reference.second);
    for (int j = 0; j <= n; ++j)
    {
        EXPECT_NEAR (a[j], (double)reference.first[j], 1e-13 * scaleA) << p.name << " a" << j;
        EXPECT_NEAR (b[j], (double)reference.second[j], 1e-13 * scaleB) << p.name << " b" << j;
    }
}

// Eleven prototypes at five rates give 55 tests, with names such as shelf3_48000.
INSTANTIATE_TEST_SUITE_P (Prototypes, BilinearResponse,
                          ::testing::Combine (::testing::ValuesIn (prototypes()),
                                              ::testing::Values (44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f)),
                          [] (const auto& info) {
                              return std::get<0> (info.param).name + "_" +
                                     std::to_string ((int)std::get<1> (info.param));
                          });

// For 1 / (1 + s / 2000), K / w is 88200 / 2000 = 44.1. The denominator becomes 1 and -43.1 /
// 45.1, and both numerator entries become 1 / 45.1. The last check confirms a gain of 1 at DC.
TEST (BilinearTransform, FirstOrderLowPassClosedForm)
{
    const double w = 2000.0;
    const double ad[]{1.0, 1.0 / w}, an[]{1.0, 0.0};
    double d[2], u[2];
    VantorLib::bilinearTransform (44100.0f, ad, an, d, u, 1);
    const double kw = 88200.0 / w;
    EXPECT_NEAR (d[0], 1.0, 1e-15);
    EXPECT_NEAR (d[1], (1.0 - kw) / (1.0 + kw), 1e-15);
    EXPECT_NEAR (u[0], 1.0 / (1.0 + kw), 1e-15);
    EXPECT_NEAR (u[1], 1.0 / (1.0 + kw), 1e-15);
    EXPECT_NEAR ((u[0] + u[1]) / (d[0] + d[1]), 1.0, 1e-12);
}

TEST (BilinearTransform, OrderZeroIsAGain)
{
    const double ad[]{4.0}, an[]{3.0};
    double d[1], u[1];
    VantorLib::bilinearTransform (48000.0f, ad, an, d, u, 0);
    // The expected values are written as a product with the reciprocal; 1 / 4 is exact in binary,
    // so 1 and 0.75 can be compared without a tolerance.
    EXPECT_EQ (d[0], 4.0 * (1.0 / 4.0));
    EXPECT_EQ (u[0], 3.0 * (1.0 / 4.0));
}

// With the cubic entries zero in both polynomials, order 3 has to give exactly the order 2 result
// followed by zeros.
TEST (BilinearTransform, TrailingZeroOrdersAreDropped)
{
    const double ad[]{1.0e6, 2.0e3, 1.0, 0.0}, an[]{5.0e5, 0.0, 2.0, 0.0};
    double d3[4], u3[4], d2[3], u2[3];
    VantorLib::bilinearTransform (44100.0f, ad, an, d3, u3, 3);
    VantorLib::bilinearTransform (44100.0f, ad, an, d2, u2, 2);
    for (int j = 0; j < 3; ++j)
    {
        EXPECT_EQ (d3[j], d2[j]);
        EXPECT_EQ (u3[j], u2[j]);
    }
    EXPECT_EQ (d3[3], 0.0);
    EXPECT_EQ (u3[3], 0.0);
}

TEST (BilinearTransform, AllFormsGiveIdenticalBits)
{
    using Form = void (*) (float, const double*, const double*, double*, double*, int);
    // Indexed by order - 1, so the entries must stay in ascending order without gaps.
    const Form forms[]{VantorLib::bilinearTransformOrder1, VantorLib::bilinearTransformOrder2,
                       VantorLib::bilinearTransformOrder3, VantorLib::bilinearTransformOrder4,
                       VantorLib::bilinearTransformOrder5, VantorLib::bilinearTransformOrder6};
    for (const auto& proto : prototypes())
    {
        const Prototype p = padded (proto);
        const int n = orderOf (p);
        for (int order = 1; order <= std::min (n, 6); ++order)
        {
            // The first order + 1 entries of each prototype make a test polynomial of that order.
            double viaDispatch[2][7], viaFixed[2][7], viaGeneral[2][7];
            VantorLib::bilinearTransform (48000.0f, p.denominator.data(), p.numerator.data(), viaDispatch[0],
                                          viaDispatch[1], order);
            forms[order - 1](48000.0f, p.denominator.data(), p.numerator.data(), viaFixed[0], viaFixed[1], order);
            VantorLib::bilinearTransformAnyOrder (48000.0f, p.denominator.data(), p.numerator.data(), viaGeneral[0],
                                                  viaGeneral[1], order);
            // Comparing bytes is stricter than comparing values: it tells 0.0 from -0.0 and
            // accepts equal NaN patterns. Only the order + 1 entries in use are compared, since
            // the rest of the arrays is uninitialised.
            const size_t bytes = sizeof (double) * (size_t)(order + 1);
            for (int i = 0; i < 2; ++i)
            {
                EXPECT_EQ (std::memcmp (viaDispatch[i], viaGeneral[i], bytes), 0) << p.name << " order " << order;
                EXPECT_EQ (std::memcmp (viaFixed[i], viaGeneral[i], bytes), 0) << p.name << " order " << order;
            }
        }
    }
}

// The in-place call must match the separate one exactly, which would fail if an output were
// written before its input had been used.
TEST (BilinearTransform, OutputsMayBeTheInputs)
{
    const Prototype p = padded (prototypes()[5]);
    const int n = orderOf (p);
    std::vector<double> a (n + 1), b (n + 1);
    VantorLib::bilinearTransform (44100.0f, p.denominator.data(), p.numerator.data(), a.data(), b.data(), n);
    std::vector<double> den = p.denominator, num = p.numerator;
    VantorLib::bilinearTransform (44100.0f, den.data(), num.data(), den.data(), num.data(), n);
    EXPECT_EQ (den, a);
    EXPECT_EQ (num, b);
}

TEST (BilinearTransform, ZeroNormaliserGivesNonFiniteOutput)
{
    const float fs = 44100.0f;
    // At K = 88200 the denominator is -88200 + 88200 = 0, so the division by the normaliser has no
    // finite result.
    const double ad[]{-88200.0, 1.0}, an[]{1.0, 0.0};
    double d[2], u[2];
    VantorLib::bilinearTransform (fs, ad, an, d, u, 1);
    EXPECT_FALSE (std::isfinite (u[0]));
    EXPECT_FALSE (std::isfinite (d[1]));
}

TEST (BilinearTransform, DcGainDoesNotDependOnRate)
{
    const Prototype p = padded (prototypes()[4]);
    const int n = orderOf (p);
    std::vector<double> a1 (n + 1), b1 (n + 1), a2 (n + 1), b2 (n + 1);
    VantorLib::bilinearTransform (44100.0f, p.denominator.data(), p.numerator.data(), a1.data(), b1.data(), n);
    VantorLib::bilinearTransform (88200.0f, p.denominator.data(), p.numerator.data(), a2.data(), b2.data(), n);
    // Makes sure the rate really changed the coefficients before the gains are compared.
    EXPECT_NE (a1, a2);
    // For shelf3 this is (800 * 1500^2) / (200 * 3000^2) = 1. At DC the transform maps z = 1 to s
    // = 0, so only the constant terms count.
    const double expected = p.numerator[0] / p.denominator[0];
    EXPECT_NEAR (digitalResponse (a1.data(), b1.data(), n, 0.0).real(), expected, 1e-9 * expected);
    EXPECT_NEAR (digitalResponse (a2.data(), b2.data(), n, 0.0).real(), expected, 1e-9 * expected);
}
