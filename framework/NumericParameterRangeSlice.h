#pragma once

#include "framework/ParameterRangeSlice.h"

namespace Vantor
{
// A slice shown as its plain value formatted with a printf format for one float, and a unit.
// Message thread only.
template<typename T>
class NumericParameterRangeSlice : public ParameterRangeSlice<T>
{
public:
    NumericParameterRangeSlice (T from, T to, const ParameterRange& range, const String& unit, const String& format)
        : ParameterRangeSlice<T> (from, to, range), unit (unit), format (format)
    {
    }

    String getText (T value) const override { return String ((float)this->getPlainValue (value), format.toUTF8()); }
    String getTextWithUnit (T value) const override { return (getText (value).concat (" ").concat (unit)).trim (' '); }

    String unit;
    String format;
};
} // namespace Vantor
