#pragma once

#include "dsp-library/filters/BaseIIRFilter.h"
#include "dsp-library/filters/BilinearTransform.h"
#include "dsp-library/filters/DFI.h"
#include "dsp-library/filters/TDFII.h"

namespace VantorLib
{
// A filter of order N kept twice: analogue coefficients (ascending powers of s) filled by its owner,
// and their bilinear transform at the sample rate (ascending powers of z^-1), run in the realisation
// Form (TDFII or DFI). All coefficients are zero, and the output is 0, until the owner computes them.
// Real time: construction allocates the realisation; processing and reset are wait-free; coefficient
// updates and setSampleRate allocate nothing (the owner keeps them from overlapping processing);
// getImpulseResponse allocates and is not for the audio path.
template<typename SampleType, int N, template<typename> class Form, int Variant = 0>
class IIRFilter : public BaseIIRFilter<SampleType>
{
public:
    static_assert (N >= 1 && N <= 16);
    static constexpr int order = N;

    explicit IIRFilter (float rate) : BaseIIRFilter<SampleType> (rate), realisation (N) {}

    // Same rate (single-precision comparison; NaN always differs): nothing happens.
    void setSampleRate (float rate) override
    {
        if (this->getSampleRate() == rate)
            return;
        this->sampleRate = rate;
        updateDigitalCoefficients();
    }

    // Transforms the analogue arrays at getSampleRate() and notifies the listeners.
    void updateDigitalCoefficients()
    {
        transform (this->getSampleRate(), digitalDenominator, digitalNumerator);
        for (int i = 0; i < this->listeners.size(); ++i)
            this->listeners.getReference (i)->coefficientsChanged (this, analogDenominator, analogNumerator,
                                                                   digitalDenominator, digitalNumerator, N);
    }

    void reset() noexcept override { realisation.reset(); }

    SampleType processSample (SampleType x) noexcept override
    {
        return realisation.template tickOfOrder<N> (x, digitalDenominator, digitalNumerator);
    }

    void processBlock (const SampleType* in, SampleType* out, int count) noexcept override
    {
        for (int i = 0; i < count; ++i)
            out[i] = realisation.template tickOfOrder<N> (in[i], digitalDenominator, digitalNumerator);
    }

    // From a zeroed temporary memory; at another rate with a temporary transform of the analogue
    // arrays. The filter's own state, rate and coefficients are untouched. A count below 1 writes nothing.
    void getImpulseResponse (SampleType* out, int count, float rate) override
    {
        if (count < 1)
            return;
        SampleType otherDenominator[N + 1]{}, otherNumerator[N + 1]{};
        const SampleType* a = digitalDenominator;
        const SampleType* b = digitalNumerator;
        if (!(this->getSampleRate() == rate))
        {
            transform (rate, otherDenominator, otherNumerator);
            a = otherDenominator;
            b = otherNumerator;
        }
        Form<SampleType> memory (N);
        out[0] = memory.template tickOfOrder<N> (SampleType (1), a, b);
        for (int i = 1; i < count; ++i)
            out[i] = memory.template tickOfOrder<N> (SampleType (0), a, b);
    }

    SampleType analogDenominator[N + 1]{};
    SampleType analogNumerator[N + 1]{};
    SampleType digitalDenominator[N + 1]{};
    SampleType digitalNumerator[N + 1]{};
    Form<SampleType> realisation;

private:
    void transform (float rate, SampleType* denominator, SampleType* numerator) const noexcept
    {
        if constexpr (N <= 6)
            bilinearTransformOfOrder<N> (rate, analogDenominator, analogNumerator, denominator, numerator);
        else
            bilinearTransformAnyOrder (rate, analogDenominator, analogNumerator, denominator, numerator, N);
    }
};
} // namespace VantorLib
