#pragma once

#include "dsp-library/filters/IIRFilter.h"

namespace VantorLib
{
// A knob-dependent stage: P knob values (0.5 each at first) from which the stage class computes
// its analogue coefficients in computeCoefficients, then calls updateDigitalCoefficients.
// A stage's constructor ends with initialiseParameters(), so a new stage holds the coefficients of
// its initial knob values. Real time: setParameter with recompute runs one formula and one bilinear
// transform without allocating, on the caller's thread; nothing here guards it against processing.
template<typename SampleType, int N, int P, template<typename> class Form, int Variant = 0>
class ParametricIIRFilter : public IIRFilter<SampleType, N, Form, Variant>
{
public:
    static constexpr int numParameters = P;

    explicit ParametricIIRFilter (float rate) : IIRFilter<SampleType, N, Form, Variant> (rate)
    {
        for (auto& v : parameterValues)
            v = 0.5f;
    }

    // With recompute: the hook (which still sees the old value stored), the store, then a full
    // recomputation, even for an unchanged value. Without: the store only.
    virtual void setParameter (int index, float value, bool recompute)
    {
        if (!recompute)
        {
            parameterValues[index] = value;
            return;
        }
        parameterWillChange (index, value);
        parameterValues[index] = value;
        computeCoefficients();
    }

    virtual void parameterWillChange (int /*index*/, float /*value*/) {}

    // Fills all N + 1 entries of both analogue arrays from the knob values, then calls
    // updateDigitalCoefficients (or writes a pass-through directly).
    virtual void computeCoefficients() = 0;

    float parameterValues[P];

protected:
    // The end of every stage constructor: the hook once per knob in index order, then one computation.
    void initialiseParameters()
    {
        for (int i = 0; i < P; ++i)
            parameterWillChange (i, parameterValues[i]);
        computeCoefficients();
    }
};
} // namespace VantorLib
