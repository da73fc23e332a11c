#pragma once

#include "core/common/Array.h"

namespace Vantor
{
// An Array that refuses a value already present (indexOf gives anything but -1). Refusals are reported
// through the flag results only.
// Real time: as Array.
template<typename T>
class Set : public Array<T>
{
public:
    Set() noexcept = default;
    explicit Set (int capacity) : Array<T> (capacity) {}
    ~Set() override = default;

    // Refused also when the element at index itself equals value.
    bool set (int index, const T& value) override
    {
        if (contains (value))
            return false;
        return Array<T>::set (index, value);
    }

    bool insert (int index, const T& value) override
    {
        if (contains (value))
            return false;
        return Array<T>::insert (index, value);
    }

    // Both reach insert through the virtual table, which refuses a present value.
    bool addFirst (const T& value) override { return this->insert (0, value); }
    bool add (const T& value) override { return this->insert (this->numUsed, value); }

    // Element k goes to index + k whether or not earlier elements were accepted; true only when every
    // element was accepted.
    bool insertAll (int index, const Array<T>& other) override
    {
        bool allAccepted = true;
        for (int k = 0; k < other.size(); ++k)
            allAccepted = this->insert (index + k, other.getReference (k)) && allAccepted;
        return allAccepted;
    }

    // True only when every element was added, so also for an empty other.
    bool addAll (const Array<T>& other) override
    {
        bool allAdded = true;
        for (int k = 0; k < other.size(); ++k)
            allAdded = this->addLast (other.getReference (k)) && allAdded;
        return allAdded;
    }

private:
    bool contains (const T& value) const { return this->indexOf (value) != -1; }
};
} // namespace Vantor
