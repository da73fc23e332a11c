#pragma once

#include "core/common/String.h"
#include "framework/ParameterRange.h"

namespace Vantor
{
// One piece [from, to) of a normalised range (the end included on the last piece), shown either as
// a label or as a number through its own plain range. Message thread only.
template<typename T>
class ParameterRangeSlice
{
public:
    ParameterRangeSlice (T from, T to, const ParameterRange& range) : from (from), to (to), range (range) {}
    virtual ~ParameterRangeSlice() = default;

    virtual bool operator== (const ParameterRangeSlice& other) const
    {
        return from == other.from && to == other.to && toIncluded == other.toIncluded && range.min == other.range.min &&
               range.max == other.range.max && range.curve == other.range.curve && range.shape == other.range.shape &&
               range.shape2 == other.range.shape2 && range.minimumIncluded == other.range.minimumIncluded &&
               range.maximumIncluded == other.range.maximumIncluded;
    }
    virtual bool operator!= (const ParameterRangeSlice& other) const { return !operator== (other); }
    virtual String getText (T value) const = 0;
    virtual String getTextWithUnit (T value) const { return getText (value); }

    // The plain value of the slice's range at the normalised value.
    T getPlainValue (T value) const { return range.convertFrom0to1WithTaper ((value - from) / (to - from)); }

    T from;
    T to;
    bool toIncluded = false;
    ParameterRange range;
};
} // namespace Vantor
