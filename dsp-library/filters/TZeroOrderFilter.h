#pragma once

#include "dsp-library/filters/TBaseFilter.h"

namespace VantorLib
{
// A pure gain, digitalNumerator[0]. Wait-free processing (audio thread).
template<typename SampleType>
class TZeroOrderFilter : public TBaseFilter<SampleType>
{
public:
    TZeroOrderFilter() : TBaseFilter<SampleType> (0, 0) {}

    SampleType getGain() const noexcept override { return this->digitalNumerator[0]; }

    SampleType processSample (SampleType x) noexcept override { return x * this->digitalNumerator[0]; }
};
} // namespace VantorLib
