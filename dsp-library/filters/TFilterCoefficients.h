#pragma once

#include <algorithm>
#include <memory>

namespace VantorLib
{
// Analogue (ascending powers of s) and digital (ascending powers of z^-1) coefficients of one
// filter section of a given order; no arrays when the order is negative.
// Allocates at construction only; the coefficients are read and written directly by their owner.
template <typename SampleType>
class TFilterCoefficients
{
public:
    explicit TFilterCoefficients (int coefficientOrder) : order (coefficientOrder)
    {
        if (order >= 0)
        {
            const auto n = static_cast<size_t> (order) + 1;
            analogDenominator = std::make_unique<SampleType[]> (n);
            analogNumerator = std::make_unique<SampleType[]> (n);
            digitalDenominator = std::make_unique<SampleType[]> (n);
            digitalNumerator = std::make_unique<SampleType[]> (n);
        }
    }

    TFilterCoefficients (const TFilterCoefficients&) = delete;
    TFilterCoefficients& operator= (const TFilterCoefficients&) = delete;

    // Zeroes all four coefficient arrays.
    virtual void clearCoefficients() noexcept
    {
        if (order < 0)
            return;
        for (auto* a : { analogDenominator.get(), analogNumerator.get(), digitalDenominator.get(), digitalNumerator.get() })
            std::fill (a, a + order + 1, SampleType (0));
    }

    virtual ~TFilterCoefficients() = default;

    int order;
    std::unique_ptr<SampleType[]> analogDenominator;
    std::unique_ptr<SampleType[]> analogNumerator;
    std::unique_ptr<SampleType[]> digitalDenominator;
    std::unique_ptr<SampleType[]> digitalNumerator;
};
} // namespace VantorLib
