#pragma once

#include "core/common/Array.h"
#include "core/common/OwnedPointersArray.h"
#include "core/common/String.h"
#include "framework/LabeledParameterRangeSlice.h"
#include "framework/NumericParameterRangeSlice.h"
#include "framework/ParameterRange.h"

#include <locale>
#include <sstream>
#include <string>

namespace Vantor
{
// A named normalised value cut into ordered slices that cover [0, 1]; each slice shows its part as a
// label or a formatted number and maps text back to a value. Owns its slices. Message thread only.
template<typename T>
class GenericParameter
{
public:
    // One labelled slice per label, each 1/n wide; the last ends at exactly 1 and includes it.
    GenericParameter (const String& name, T value, const Array<String>& labels)
        : name (name), value (value), defaultValue (value), labelled (true)
    {
        const int n = labels.size();
        T start = 0;
        for (int i = 0; i < n; ++i)
        {
            const bool last = i == n - 1;
            const T end = last ? T (1) : start + T (1) / (T)n;
            auto* slice = new LabeledParameterRangeSlice<T> (start, end, labels.getReference (i));
            slice->toIncluded = last;
            slices.add (slice);
            start = end;
        }
    }

    // One numeric slice over the whole normalised range.
    GenericParameter (const String& name, T value, const ParameterRange& range, const String& unit, const char* format)
        : name (name), value (value), defaultValue (value), unit (unit), labelled (false)
    {
        auto* slice = new NumericParameterRangeSlice<T> (T (0), T (1), range, unit, String (format));
        slice->toIncluded = true;
        slices.add (slice);
    }

    virtual ~GenericParameter() = default;

    virtual T getPlainValue() const { return getPlainValueFor (value); }
    virtual String getText() const { return getTextFor (value); }
    virtual String getTextForSlice (int index) const { return slices.getReference (index)->getTextWithUnit (value); }

    // The text as a plain value held by one of the slices' ranges; labels are not matched.
    virtual bool parsePlainValue (const String& text, T& plain) const
    {
        const String t = stripUnit (text);
        if (!String::isNumber (t.toUTF8()))
            return false;
        const T p = parseFloat (t);
        if (findSliceForPlainValue (p) < 0)
            return false;
        plain = p;
        return true;
    }

    // The text (a label, or a number with or without the unit) as a normalised value.
    virtual bool getValueForText (const String& text, T& result) const
    {
        const String t = stripUnit (text);
        if (labelled)
        {
            for (int i = 0; i < slices.size(); ++i)
            {
                auto* slice = dynamic_cast<const LabeledParameterRangeSlice<T>*> (slices.getReference (i));
                if (slice != nullptr && slice->label.trim (' ').toLowerCase() == t)
                {
                    result = slice->from + (slice->to - slice->from) * T (0.5);
                    return true;
                }
            }
            return false;
        }
        if (!String::isNumber (t.toUTF8()))
            return false;
        const T p = parseFloat (t);
        const int i = findSliceForPlainValue (p);
        if (i >= 0)
        {
            const auto* slice = slices.getReference (i);
            result = slice->from + (slice->to - slice->from) * slice->range.convertTo0to1 (p, true);
        }
        else if (slices.size() > 0 && p < slices.getReference (0)->range.min)
            result = T (0);
        else if (slices.size() > 0 && p > slices.getReference (slices.size() - 1)->range.max)
            result = T (1);
        return true;
    }

    virtual String getTextWithUnit() const { return getTextWithUnitFor (value); }
    virtual void setValue (T newValue) { value = newValue; }
    // Values outside [0, 1] (or NaN) find no slice: 0 and empty texts.
    virtual T getPlainValueFor (T x) const
    {
        const auto* slice = findSliceForValue (x);
        return slice != nullptr ? slice->getPlainValue (x) : T (0);
    }
    virtual String getTextFor (T x) const
    {
        const auto* slice = findSliceForValue (x);
        return slice != nullptr ? slice->getText (x) : String ("");
    }
    virtual String getTextWithUnitFor (T x) const
    {
        const auto* slice = findSliceForValue (x);
        return slice != nullptr ? slice->getTextWithUnit (x) : String ("");
    }

    int getNumSlices() const noexcept { return slices.size(); }
    const ParameterRangeSlice<T>* getSlice (int index) const { return slices.getReference (index); }

    const ParameterRangeSlice<T>* findSliceForValue (T x) const
    {
        for (int i = 0; i < slices.size(); ++i)
        {
            const auto* slice = slices.getReference (i);
            if (x == slice->to ? slice->toIncluded : (slice->from <= x && x < slice->to))
                return slice;
        }
        return nullptr;
    }

    int findSliceForPlainValue (T v) const
    {
        for (int i = 0; i < slices.size(); ++i)
        {
            const auto& r = slices.getReference (i)->range;
            const bool inside =
                v == r.min ? r.minimumIncluded : (v == r.max ? r.maximumIncluded : (r.min < v && v < r.max));
            if (inside)
                return i;
        }
        return -1;
    }

    String name;
    T value;
    T defaultValue;
    String unit{""};

protected:
    GenericParameter (const String& name, T value) : name (name), value (value), defaultValue (value) {}

    // A float read by standard stream extraction in the classic locale: 0 when none can be read, the
    // largest float of the sign for a number beyond the float range (the extraction's own results).
    static T parseFloat (const String& text)
    {
        std::istringstream in{std::string (text.toUTF8())};
        in.imbue (std::locale::classic());
        float v = 0.0f;
        in >> v;
        return (T)v;
    }

    // Trimmed, lower case, and with a trailing unit (and the blanks before it) removed.
    String stripUnit (const String& text) const
    {
        String t = text.trim (' ').toLowerCase();
        const String u = (unit.isNull() ? String ("") : unit).toLowerCase();
        if (!u.isEmpty() && t.endsWith (u))
            t = t.upToFirstOccurrenceOf (u, false).trim (' ');
        return t;
    }

    OwnedPointersArray<ParameterRangeSlice<T>> slices{16};
    bool labelled = false;
};
} // namespace Vantor
