#pragma once

#include "core/common/Array.h"

namespace Vantor
{
// A non-owning Array of pointers: copying, removing or clearing never touches the objects pointed to.
// Equality is identity. Adds moveUsingEmptySlot and resize after the array's operations.
// Real time: as Array; resize allocates only when it grows the capacity.
template<typename T>
class PointersArray : public Array<T*>
{
public:
    PointersArray() noexcept = default;
    explicit PointersArray (int capacity) : Array<T*> (capacity) {}
    ~PointersArray() override = default;

    // With useEmptySlot, only the pointers between to and the nearest null slot towards from shift, and
    // from becomes the empty slot; without one (or without the flag) it is move.
    virtual void moveUsingEmptySlot (int from, int to, bool useEmptySlot)
    {
        if (from == to)
            return;
        if (!useEmptySlot)
        {
            this->move (from, to);
            return;
        }

        T** const d = this->data();
        int gap = -1;
        if (from > to)
        {
            for (int k = to; k < from; ++k)
                if (d[k] == nullptr)
                {
                    gap = k;
                    break;
                }
        }
        else
        {
            for (int k = to; k > from; --k)
                if (d[k] == nullptr)
                {
                    gap = k;
                    break;
                }
        }

        if (gap < 0)
        {
            this->move (from, to);
            return;
        }

        T* const taken = d[from];
        if (from > to)
            this->relocate (d + to + 1, d + to, gap - to);
        else
            this->relocate (d + gap, d + gap + 1, to - gap);
        d[to] = taken;
        d[from] = nullptr;
    }

    // Capacity for newSize, then size = newSize; slots added by growing are null.
    virtual void resize (int newSize)
    {
        if (newSize < 0)
            newSize = 0;
        this->ensureStorageAllocated (newSize);
        if (newSize < this->numUsed)
            this->zeroFill (this->data() + newSize, this->numUsed - newSize);
        else
            this->zeroFill (this->data() + this->numUsed, newSize - this->numUsed);
        this->numUsed = newSize;
    }
};
} // namespace Vantor
