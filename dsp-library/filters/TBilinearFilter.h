#pragma once

#include "dsp-library/filters/TBaseFilter.h"

namespace VantorLib
{
// Base of the first-order section; never created on its own.
template<typename SampleType>
class TBilinearFilter : public TBaseFilter<SampleType>
{
protected:
    TBilinearFilter (int coefficientOrder, int historyOrder) : TBaseFilter<SampleType> (coefficientOrder, historyOrder)
    {
    }
};
} // namespace VantorLib
