#pragma once

#include "framework/ParameterRangeSlice.h"

namespace Vantor
{
// A slice shown as one label whatever the value inside it. Message thread only.
template<typename T>
class LabeledParameterRangeSlice : public ParameterRangeSlice<T>
{
public:
    LabeledParameterRangeSlice (T from, T to, const String& label)
        : ParameterRangeSlice<T> (from, to, ParameterRange (0.0f, 1.0f, 0, true, true)), label (label)
    {
    }

    String getText (T) const override { return label; }

    String label;
};
} // namespace Vantor
