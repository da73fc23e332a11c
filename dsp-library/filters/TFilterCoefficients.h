#pragma once

#include "dsp-library/core/CoreTypes.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace VantorLib
{
// Analogue (ascending powers of s) and digital (ascending powers of z^-1) coefficients of one
// filter section of a given order; no arrays when the order is negative.
// Allocates at construction only; the coefficients are read and written directly by their owner.
// The text forms allocate and are for inspection, never for the audio thread.
template<typename SampleType>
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
        for (auto* a :
             {analogDenominator.get(), analogNumerator.get(), digitalDenominator.get(), digitalNumerator.get()})
            std::fill (a, a + order + 1, SampleType (0));
    }

    // The digital transfer function as a two-row fraction in powers of z^-1.
    virtual String digitalTransferFunctionToString() const
    {
        return fraction ("Digital Filter TF = ", digitalNumerator.get(), digitalDenominator.get(), false, String (""));
    }

    // The analogue transfer function in powers of s; a non-empty gain text ends the rule line.
    virtual String analogTransferFunctionToString (String gainText) const
    {
        return fraction ("Analog Filter TF = ", analogNumerator.get(), analogDenominator.get(), true, gainText);
    }

    virtual String toString() const { return analogTransferFunctionToString (String ("")); }

    virtual ~TFilterCoefficients() = default;

    int order;
    std::unique_ptr<SampleType[]> analogDenominator;
    std::unique_ptr<SampleType[]> analogNumerator;
    std::unique_ptr<SampleType[]> digitalDenominator;
    std::unique_ptr<SampleType[]> digitalNumerator;

private:
    String row (const SampleType* coefficients, bool analog) const
    {
        String text ("");
        for (int i = 0; i <= order; ++i)
        {
            // "%f", except that a zero of either sign reads 0.
            text = text + String (static_cast<double> (coefficients[i]), "%f");
            if (analog && i == 1)
                text = text + "*s";
            else if (analog && i >= 2)
                text = text + "*s^" + String (i, "%d");
            else if (!analog && i >= 1)
                text = text + "*z^-" + String (i, "%d");
            if (i < order)
                text = text + " + ";
        }
        return text;
    }

    String fraction (const char* titleText, const SampleType* numerator, const SampleType* denominator, bool analog,
                     const String& gainText) const
    {
        const String title (titleText);
        String indent ("");
        for (std::int64_t i = 0; i < title.length(); ++i)
            indent = indent + " ";
        const String top = row (numerator, analog);
        const String bottom = row (denominator, analog);
        String rule ("");
        for (std::int64_t i = 0; i < std::max (top.length(), bottom.length()); ++i)
            rule = rule + "-";
        if (analog && gainText.length() > 0)
            rule = rule + " Gain = " + gainText;
        return String ("\n") + indent + top + "\n" + title + rule + "\n" + indent + bottom + "\n";
    }
};
} // namespace VantorLib
