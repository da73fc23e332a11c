#pragma once

#include "dsp-library/filters/ParametricIIRFilter.h"

namespace VantorLib
{
// The layer of the reactive power-amp stages (order 10, six knobs); adds nothing of its own.
template<typename SampleType, int N = 10, int P = 6, template<typename> class Form = TDFII, int Variant = 0>
class PowerAmpFilter : public ParametricIIRFilter<SampleType, N, P, Form, Variant>
{
public:
    using ParametricIIRFilter<SampleType, N, P, Form, Variant>::ParametricIIRFilter;
};
} // namespace VantorLib
