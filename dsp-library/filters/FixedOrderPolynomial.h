#pragma once

#include "dsp-library/filters/PolynomialRootFinder.h"

#include <memory>

namespace VantorLib
{
// Coefficients of a real polynomial of order N in ascending powers (entry k multiplies s^k),
// all zero after construction; users read and write them directly.
// The root operations run the finder on a copy, so the caller's coefficients are never changed.
// rootsInto allocates nothing and may run on the audio thread; roots allocates its result.
template<typename SampleType, int N>
class FixedOrderPolynomial
{
public:
    // Orders the root operations accept.
    static constexpr int maxOrder = 16;
    static_assert (N >= 0 && N <= maxOrder);

    FixedOrderPolynomial() = default;
    virtual ~FixedOrderPolynomial() = default;

    // Writes exactly `order` (real, imaginary) pairs into rootPairs: the roots of the polynomial
    // trimmed to its highest non-zero coefficient, in the finder's order, then zero pairs for every
    // place not filled (beyond the trimmed degree or after a failure). Returns the finder's result.
    static int rootsInto (const double* coefficients, int order, double* rootPairs) noexcept
    {
        if (order <= 0)
            return 0;
        int degree = order;
        while (degree > 0 && coefficients[degree] == 0.0)
            --degree;

        double work[maxOrder + 1];
        for (int k = 0; k <= degree; ++k)
            work[k] = coefficients[k];
        for (int k = 0; k < 2 * order; ++k)
            rootPairs[k] = 0.0;
        return findPolynomialRoots (work, rootPairs, degree);
    }

    // The same pairs in a new array of `order` pairs; null when the order is 0.
    static std::unique_ptr<double[]> roots (const double* coefficients, int order)
    {
        if (order <= 0)
            return nullptr;
        auto result = std::make_unique<double[]> (2 * static_cast<size_t> (order));
        rootsInto (coefficients, order, result.get());
        return result;
    }

    SampleType coefficients[N + 1]{};
};
} // namespace VantorLib
