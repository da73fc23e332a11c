/*
 * Checks a polynomial root finder and the fixed-order class that wraps it. Coefficients go in by
 * ascending power, and roots come out as pairs of real and imaginary part, with the number of
 * roots as the result. Small tables pin down the order of the roots and the degenerate cases,
 * while random polynomials built from known roots measure accuracy. The last tests cover what the
 * wrapper adds, namely padding and untouched coefficients, and that neither route allocates.
 */
#include "dsp-library/filters/FixedOrderPolynomial.h"
#include "tests/dsp-library/filters/FilterTestHelpers.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace VantorTest;

namespace
{
// One polynomial with its exact outcome. The degree is the nominal one, so the highest
// coefficients may be zero, and expectedResult then counts only the roots that really exist: 5 +
// 3x passed as degree 3 gives 1.
struct RootCase
{
    std::vector<double> coefficients;
    int degree;
    int expectedResult;
    std::vector<Complex> expectedRoots; // in the order they must come out
};

// Roots at zero come first, as in 2x^2 + 6x^3, which gives 0, 0 and then -1/3. The sign of the
// leading coefficient matters for a complex pair: x^2 + 1 gives -i first, its negation +i. A
// constant, zero or not, has no roots and gives 0.
const std::vector<RootCase> rootCases{
    {{6, 11, 6, 1}, 3, 3, {-1.0, -2.0, -3.0}},
    {{1, 0, 1}, 2, 2, {{0, -1}, {0, 1}}},
    {{-1, 0, -1}, 2, 2, {{0, 1}, {0, -1}}},
    {{-1, 0, 1}, 2, 2, {1.0, -1.0}},
    {{0, 0, 2, 6}, 3, 3, {0.0, 0.0, -1.0 / 3.0}},
    {{0, 0, 0, 0}, 3, 0, {}},
    {{5, 3, 0, 0}, 3, 1, {-5.0 / 3.0}},
    {{2, -3, 1}, 2, 2, {2.0, 1.0}}, // (-b + sqrt d) / 2a first
    {{7, 0, 0}, 2, 0, {}},
};
} // namespace

TEST (PolynomialRootFinder, RootsComeOutInTheSpecifiedOrder)
{
    for (const auto& c : rootCases)
    {
        // The finder works on a copy, so the shared table stays intact whatever it does to its
        // argument.
        std::vector<double> coefficients = c.coefficients;
        // Two doubles per root plus one spare pair, so that the sentinel 99 can still be checked
        // behind the last root when all of them are found.
        std::vector<double> roots (2 * (size_t)c.degree + 2, 99.0);
        const int result = VantorLib::findPolynomialRoots (coefficients.data(), roots.data(), c.degree);
        ASSERT_EQ (result, c.expectedResult);
        for (size_t i = 0; i < c.expectedRoots.size(); ++i)
        {
            EXPECT_NEAR (roots[2 * i], c.expectedRoots[i].real(), 1e-12) << "root " << i;
            EXPECT_NEAR (roots[2 * i + 1], c.expectedRoots[i].imag(), 1e-12) << "root " << i;
        }
        // For a case without roots this is element 0, so nothing at all may have been written.
        EXPECT_EQ (roots[2 * c.expectedRoots.size()], 99.0) << "wrote past its roots";
    }
}

TEST (PolynomialRootFinder, RestartsFindConjugatePairsOfSFourPlusOne)
{
    // p'(0) = p''(0) = 0: the first step has no divisor and restarts at a random point.
    double c[]{1, 0, 0, 0, 1};
    double roots[8];
    ASSERT_EQ (VantorLib::findPolynomialRoots (c, roots, 4), 4);
    const double h = std::sqrt (0.5);
    for (int pair = 0; pair < 2; ++pair)
    {
        // Each conjugate pair takes four doubles. Which half-plane comes first is left open, so
        // only magnitudes are compared, but the second root must mirror the first exactly.
        const double* r = roots + 4 * pair;
        EXPECT_NEAR (std::fabs (r[0]), h, 1e-12);
        EXPECT_NEAR (std::fabs (r[1]), h, 1e-12);
        EXPECT_EQ (r[2], r[0]);
        EXPECT_EQ (r[3], -r[1]);
    }
    // One pair has real part +0.707 and the other -0.707. Without this check, the same pair
    // reported twice would pass.
    EXPECT_NEAR (roots[0] + roots[4], 0.0, 1e-12) << "both half-planes";
}

TEST (PolynomialRootFinder, NotANumberSpendsTheBudget)
{
    double c[]{1, NAN, 2, 1};
    double roots[6];
    // Failure is -1, which callers can tell from 0, the valid result for a constant.
    EXPECT_EQ (VantorLib::findPolynomialRoots (c, roots, 3), -1);
}

TEST (PolynomialRootFinder, RandomPolynomialsToHighAccuracy)
{
    std::mt19937 rng (1234);
    // Drawing the logarithm spreads the magnitudes evenly over the four decades from 20 to 200000,
    // where a plain uniform draw would hardly ever give a small root.
    std::uniform_real_distribution<double> logMagnitude (std::log (20.0), std::log (2.0e5));
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    int tested = 0;
    for (int trial = 0; trial < 300; ++trial)
    {
        const int degree = 3 + trial % 8; // 3 .. 10
        std::vector<Complex> truth;
        // The starting constant between 0.5 and 1.5 scales the whole polynomial without moving its
        // roots, so the leading coefficient is not simply 1.
        std::vector<double> poly{unit (rng) + 0.5};
        while ((int)truth.size() < degree)
        {
            const double magnitude = std::exp (logMagnitude (rng));
            // A pair needs two free places; with only one left, a real root fills it, so the
            // degree is met exactly.
            if ((int)truth.size() + 2 <= degree && unit (rng) < 0.6)
            {
                const double angle = 3.14159 * (0.5 + 0.45 * unit (rng)); // left half-plane
                const Complex r = std::polar (magnitude, angle);
                truth.push_back (r);
                truth.push_back (std::conj (r));
                // The product of (x - r) and (x - conj r) is |r|^2 - 2 Re(r) x + x^2, and
                // std::norm is already the squared magnitude: r = -3 + 4i gives 25 + 6x + x^2.
                poly = multiplyPolynomials (poly, {std::norm (r), -2.0 * r.real(), 1.0});
            }
            else
            {
                truth.push_back (-magnitude);
                poly = multiplyPolynomials (poly, {magnitude, 1.0});
            }
        }
        // Real roots of the circuits' polynomials lie apart; keep them at least 5 % apart.
        bool separated = true;
        for (size_t i = 0; i < truth.size(); ++i)
            for (size_t j = i + 1; j < truth.size(); ++j)
                if (truth[j] != std::conj (truth[i]) && std::abs (truth[i] - truth[j]) < 0.05 * std::abs (truth[i]))
                    separated = false;
        if (!separated)
            continue;
        ++tested;

        std::vector<double> roots (2 * (size_t)degree);
        std::vector<double> work = poly;
        ASSERT_EQ (VantorLib::findPolynomialRoots (work.data(), roots.data(), degree), degree);

        // Roots arrive in no agreed order here, so each is matched to the nearest true root not
        // yet taken. Marking them keeps one accurate root from standing in for two.
        std::vector<bool> used (truth.size(), false);
        for (int i = 0; i < degree; ++i)
        {
            const Complex found (roots[2 * i], roots[2 * i + 1]);
            // Index 0 may already be taken; the test on used[best] then lets the first free
            // candidate replace it whatever its distance.
            size_t best = 0;
            for (size_t j = 1; j < truth.size(); ++j)
                if (!used[j] && (used[best] || std::abs (truth[j] - found) < std::abs (truth[best] - found)))
                    best = j;
            used[best] = true;
            EXPECT_LT (std::abs (truth[best] - found) / std::abs (truth[best]), 1e-10)
                << "trial " << trial << " degree " << degree << " root " << i;
            // True only for the first root of a pair: roots[2 * i - 1] is the imaginary part of
            // the previous root, and for the second of a pair it is the exact negative.
            if (found.imag() != 0.0 && (i == 0 || roots[2 * i - 1] != -found.imag()))
            {
                // Stops the test before the two reads below could run past the array.
                ASSERT_LT (i + 1, degree);
                EXPECT_EQ (roots[2 * i + 2], found.real()) << "conjugate follows directly";
                EXPECT_EQ (roots[2 * i + 3], -found.imag());
            }
        }
    }
    // Trials with crowded roots are skipped, so this makes sure that enough of the 300 were really
    // measured.
    EXPECT_GT (tested, 100);
}

TEST (FixedOrderPolynomial, RootsPadWithZeroPairsAndKeepTheCoefficients)
{
    // 5 + 3x in a quadratic's array has one root, so the second pair must read as zeros.
    const double c[]{5, 3, 0};
    auto roots = VantorLib::FixedOrderPolynomial<double, 2>::roots (c, 2);
    ASSERT_NE (roots, nullptr);
    EXPECT_NEAR (roots[0], -5.0 / 3.0, 1e-15);
    EXPECT_EQ (roots[1], 0.0);
    EXPECT_EQ (roots[2], 0.0);
    EXPECT_EQ (roots[3], 0.0);
    using Quadratic = VantorLib::FixedOrderPolynomial<double, 2>;
    // Degree 0 has no roots to return, and the null pointer says so.
    EXPECT_EQ (Quadratic::roots (c, 0), nullptr);

    VantorLib::FixedOrderPolynomial<double, 4> p;
    for (double v : p.coefficients)
        EXPECT_EQ (v, 0.0);
    const double quartic[]{24, 50, 35, 10, 1}; // roots -1 .. -4
    std::copy (std::begin (quartic), std::end (quartic), p.coefficients);
    double pairs[8];
    using Quartic = VantorLib::FixedOrderPolynomial<double, 4>;
    EXPECT_EQ (Quartic::rootsInto (p.coefficients, 4, pairs), 4);
    // The coefficients must come back bit for bit, so a caller can keep using the polynomial after
    // asking for its roots.
    EXPECT_TRUE (std::equal (std::begin (quartic), std::end (quartic), p.coefficients));
}

TEST (FixedOrderPolynomial, FindingRootsDoesNotAllocate)
{
    // The leading zero lowers the sextic to degree 5, so the measured call also goes through the
    // degree reduction.
    double coefficients[]{3.0e9, 1.0e6, 4.0e3, 2.0, 1.0e-3, 1.0e-7, 0.0};
    double pairs[12];
    int result = 0;
    using Sextic = VantorLib::FixedOrderPolynomial<double, 6>;
    EXPECT_NO_ALLOCATION (result = Sextic::rootsInto (coefficients, 6, pairs));
    EXPECT_EQ (result, 5);
    // The same x^4 + 1 as above, so that the restart is measured too.
    double restart[]{1, 0, 0, 0, 1};
    EXPECT_NO_ALLOCATION (result = VantorLib::findPolynomialRoots (restart, pairs, 4));
    EXPECT_EQ (result, 4);
}
