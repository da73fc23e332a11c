#pragma once

namespace Vantor
{
// Ordering used by Array::sort. compare is always called with an element first and the pivot second.
template<typename T>
class AbstractComparator
{
public:
    virtual ~AbstractComparator() = default;

    // Negative: a before b; zero: equal; positive: a after b.
    virtual int compare (const T& a, const T& b) const = 0;
    virtual bool equals (const T& a, const T& b) const = 0;
};
} // namespace Vantor
