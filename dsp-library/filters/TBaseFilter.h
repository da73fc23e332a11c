#pragma once

#include "dsp-library/filters/TFilterCoefficients.h"

namespace VantorLib
{
// A section of a factorised cascade: coefficients plus input and output history, entry 1 the
// previous sample and entry 2 the one before (entry 0 unused). Sections of order 1 and 2 carry
// histories of the same length and meaning, so state can be handed between them.
// Allocates at construction only; processing, reset and state copies are wait-free (audio thread).
template<typename SampleType>
class TBaseFilter : public TFilterCoefficients<SampleType>
{
public:
    // A negative history order means: the same as the order.
    TBaseFilter (int coefficientOrder, int historyOrderArgument)
        : TFilterCoefficients<SampleType> (coefficientOrder),
          historyOrder (historyOrderArgument < 0 ? coefficientOrder : historyOrderArgument)
    {
        if (coefficientOrder >= 0 || historyOrderArgument >= 0)
        {
            const auto n = static_cast<size_t> (historyOrder) + 1;
            inputHistory = std::make_unique<SampleType[]> (n);
            outputHistory = std::make_unique<SampleType[]> (n);
        }
    }

    // The analogue transfer function with the gain figure ("%f") at the end of the rule line.
    String toString() const override
    {
        return this->analogTransferFunctionToString (String (static_cast<double> (getGain()), "%f"));
    }

    virtual void reset() noexcept
    {
        if (inputHistory == nullptr)
            return;
        std::fill (inputHistory.get(), inputHistory.get() + historyOrder + 1, SampleType (0));
        std::fill (outputHistory.get(), outputHistory.get() + historyOrder + 1, SampleType (0));
    }

    // Copies historyOrder + 1 entries of each history; the other's histories must be at least as long.
    virtual void copyStateFrom (const TBaseFilter& other) noexcept
    {
        if (inputHistory == nullptr)
            return;
        std::copy (other.inputHistory.get(), other.inputHistory.get() + historyOrder + 1, inputHistory.get());
        std::copy (other.outputHistory.get(), other.outputHistory.get() + historyOrder + 1, outputHistory.get());
    }

    // The factor the grouping scales this section by.
    virtual SampleType getGain() const noexcept = 0;

    // Response at w radians per sample, linear or in decibels; 0 where a section has none.
    virtual SampleType getMagnitudeResponse (double /*w*/, bool /*decibels*/) const noexcept { return SampleType (0); }

    virtual void processBlock (const SampleType* in, SampleType* out, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            out[i] = processSample (in[i]);
    }

    virtual SampleType processSample (SampleType x) noexcept = 0;

    std::unique_ptr<SampleType[]> inputHistory;
    std::unique_ptr<SampleType[]> outputHistory;
    int historyOrder;
};
} // namespace VantorLib
