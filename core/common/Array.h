#pragma once

#include "core/common/AbstractComparator.h"
#include "core/common/HeapBlock.h"

#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>

namespace Vantor
{
// Growable array in one contiguous zero-filled block. Elements are relocated with raw byte moves, so an
// element type must survive being moved byte for byte, and all-zero bytes must be its empty value.
// Every mutating operation is virtual; operations built on others call them through the virtual table.
// Elements compare with their own operator==; a type without one compares by identity (an element
// equals only itself). Indexes are not checked.
// Real time: growing, inserting and copying allocate; reading, set, move, swap and removal do not
// (removal runs the element's destructor).
template<typename T>
class Array
{
public:
    // Walks the array from index 0; the caller stops when hasNext is false.
    class Iterator
    {
    public:
        explicit Iterator (const Array& a) noexcept : array (a) {}

        bool hasNext() const noexcept { return position < array.size(); }
        const T& next() noexcept { return array.getReference (position++); }
        int getPosition() const noexcept { return position; }

    private:
        const Array& array;
        int position = 0;
    };

    Array() noexcept = default;

    // Zero-filled storage for capacity elements, size 0.
    explicit Array (int capacity) : storage (capacity) {}

    Array (const Array& other) : storage (other.storage.getCount())
    {
        for (int i = 0; i < other.numUsed; ++i)
            constructAt (data() + i, other.data()[i]);
        numUsed = other.numUsed;
    }

    Array& operator= (const Array& other)
    {
        if (this == &other)
            return *this;

        destroyRange (0, numUsed);
        numUsed = 0;
        ensureStorageAllocated (other.numUsed);
        for (int i = 0; i < other.numUsed; ++i)
            constructAt (data() + i, other.data()[i]);
        numUsed = other.numUsed;
        return *this;
    }

    // Destroys the elements in index order, then the storage is released.
    virtual ~Array() { destroyRange (0, numUsed); }

    // Same size and every pair at the same index equal.
    virtual bool equals (const Array& other) const
    {
        if (numUsed != other.numUsed)
            return false;
        for (int i = 0; i < numUsed; ++i)
            if (!elementsEqual (data()[i], other.data()[i]))
                return false;
        return true;
    }

    virtual bool set (int index, const T& value)
    {
        data()[index] = value;
        return true;
    }

    // removeAllOccurrences of each element of other, in other's order.
    virtual void removeAll (const Array& other)
    {
        if (&other == this)
        {
            while (numUsed > 0)
                removeEveryOccurrenceAt (0);
            return;
        }

        for (int k = 0; k < other.numUsed; ++k)
            removeAllOccurrences (other.data()[k]);
    }

    // Removes every element that other does not contain.
    virtual void retainAll (const Array& other)
    {
        if (&other == this)
            return;

        int i = 0;
        while (i < numUsed)
        {
            if (other.indexOf (data()[i]) != -1)
                ++i;
            else
                removeEveryOccurrenceAt (i);
        }
    }

    // Destroys all elements and releases the storage.
    virtual void clear()
    {
        destroyRange (0, numUsed);
        numUsed = 0;
        storage.reallocate (0);
    }

    // Destroys every element and leaves its empty value in place; the size does not change.
    virtual void resetElements() { clearRange (0, numUsed); }

    virtual bool insert (int index, const T& value)
    {
        if (isInStorage (&value))
        {
            const T copy (value); // growing would free the block value lives in
            insertElement (index, copy);
        }
        else
        {
            insertElement (index, value);
        }
        return true;
    }

    virtual bool addFirst (const T& value) { return insert (0, value); }
    virtual bool add (const T& value) { return insert (numUsed, value); }

    virtual bool insertAll (int index, const Array& other)
    {
        if (&other == this)
        {
            const Array copy (other);
            return insertAll (index, copy);
        }

        const int n = other.numUsed;
        if (n == 0)
            return true;

        ensureStorageAllocated (numUsed + n);
        relocate (data() + index + n, data() + index, numUsed - index);
        zeroFill (data() + index, n);
        for (int k = 0; k < n; ++k)
            constructAt (data() + index + k, other.data()[k]);
        numUsed += n;
        return true;
    }

    // Returns the removed element; the following elements move down one place.
    virtual T removeAt (int index)
    {
        T* const slot = data() + index;
        T removed (*slot);
        destroyAt (slot);
        zeroFill (slot, 1);
        closeGap (index, 1);
        return removed;
    }

    // Removes [from, to), or [from, to] when inclusive.
    virtual void removeRange (int from, int to, bool inclusive)
    {
        const int end = inclusive ? to + 1 : to;
        if (end <= from)
            return;
        clearRange (from, end);
        closeGap (from, end - from);
    }

    // Destroys the elements from newSize on. A size at or above the current one changes nothing.
    virtual void truncate (int newSize)
    {
        if (newSize >= numUsed)
            return;
        clearRange (newSize, numUsed);
        numUsed = newSize;
    }

    virtual bool removeFirstOccurrence (const T& value)
    {
        const int index = indexOf (value);
        if (index == -1)
            return false;
        removeAt (index);
        return true;
    }

    virtual bool removeLastOccurrence (const T& value)
    {
        for (int i = numUsed - 1; i >= 0; --i)
        {
            if (elementsEqual (data()[i], value))
            {
                removeAt (i);
                return true;
            }
        }
        return false;
    }

    // Removes every element equal to value, searching again from index 0 after each removal.
    virtual bool removeAllOccurrences (const T& value)
    {
        int index = indexOf (value);
        if (index == -1)
            return false;

        if (isInStorage (&value))
        {
            const T copy (value); // value lives in a slot the first removal overwrites
            removeAt (index);
            for (index = indexOf (copy); index != -1; index = indexOf (copy))
                removeAt (index);
            return true;
        }

        for (; index != -1; index = indexOf (value))
            removeAt (index);
        return true;
    }

    virtual T removeFirst() { return removeAt (0); }
    virtual T removeLast() { return removeAt (numUsed - 1); }

    virtual bool addLast (const T& value) { return add (value); }

    virtual bool addIfAbsent (const T& value) { return indexOf (value) == -1 ? addLast (value) : false; }

    // Appends copies of other's elements; false, nothing changed, when other is empty.
    virtual bool addAll (const Array& other)
    {
        if (&other == this)
        {
            const Array copy (other);
            return addAll (copy);
        }

        const int n = other.numUsed;
        if (n == 0)
            return false;

        ensureStorageAllocated (numUsed + n);
        for (int k = 0; k < n; ++k)
            constructAt (data() + numUsed + k, other.data()[k]);
        numUsed += n;
        return true;
    }

    // Moves one element to index to, keeping the order of the others.
    virtual void move (int from, int to) { moveElement (from, to); }

    virtual void swap (int i, int j)
    {
        if (i == j)
            return;
        T* const d = data();
        const T aside (d[i]);
        d[i] = d[j];
        d[j] = aside;
    }

    virtual int countOccurrences (const T& value) const
    {
        int n = 0;
        for (int i = 0; i < numUsed; ++i)
            if (elementsEqual (data()[i], value))
                ++n;
        return n;
    }

    // Exchanges contents and storage with another array without copying elements.
    void swapWith (Array& other) noexcept
    {
        storage.swapWith (other.storage);
        const int otherUsed = other.numUsed;
        other.numUsed = numUsed;
        numUsed = otherUsed;
    }

    int size() const noexcept { return numUsed; }
    bool isEmpty() const noexcept { return numUsed == 0; }
    int getCapacity() const noexcept { return static_cast<int> (storage.getCount()); }

    T& getReference (int index) noexcept { return data()[index]; }
    const T& getReference (int index) const noexcept { return data()[index]; }

    T* begin() noexcept { return data(); }
    T* end() noexcept { return data() + numUsed; }
    const T* begin() const noexcept { return data(); }
    const T* end() const noexcept { return data() + numUsed; }

    // Index of the first element equal to value (the element on the left of the comparison), or -1.
    int indexOf (const T& value) const
    {
        for (int i = 0; i < numUsed; ++i)
            if (elementsEqual (data()[i], value))
                return i;
        return -1;
    }

    // Destroys each element of [start, end) and leaves its empty value; the size does not change.
    void clearRange (int start, int end)
    {
        for (int i = start; i < end; ++i)
        {
            destroyAt (data() + i);
            zeroFill (data() + i, 1);
        }
    }

    // Grows the capacity to n * 3 / 2 + 1 when it is below n; storage never shrinks here.
    void ensureStorageAllocated (int n)
    {
        if (storage.getCount() >= n)
            return;
        storage.reallocate (static_cast<std::int64_t> (n) * 3 / 2 + 1);
    }

    void moveElement (int from, int to)
    {
        if (from == to)
            return;

        T* const d = data();
        if constexpr (std::is_trivially_copyable_v<T>)
        {
            alignas (T) unsigned char aside[sizeof (T)];
            std::memcpy (aside, static_cast<const void*> (d + from), sizeof (T));
            if (to < from)
                relocate (d + to + 1, d + to, from - to);
            else
                relocate (d + from, d + from + 1, to - from);
            std::memcpy (static_cast<void*> (d + to), aside, sizeof (T));
        }
        else
        {
            const T aside (d[from]);
            if (to < from)
                for (int i = from; i > to; --i)
                    d[i] = d[i - 1];
            else
                for (int i = from; i < to; ++i)
                    d[i] = d[i + 1];
            d[to] = aside;
        }
    }

    void sort (const AbstractComparator<T>& comparator, bool ascending = true)
    {
        if (numUsed > 1)
            quickSort (comparator, 0, numUsed - 1, ascending);
    }

    // Hoare partition around the middle element; the comparator sees (element, pivot).
    void quickSort (const AbstractComparator<T>& comparator, int lo, int hi, bool ascending)
    {
        if (lo == hi)
            return;

        const T pivot (getReference ((lo + hi) / 2));
        int i = lo;
        int j = hi;
        while (i <= j)
        {
            if (ascending)
            {
                while (comparator.compare (getReference (i), pivot) < 0)
                    ++i;
                while (comparator.compare (getReference (j), pivot) > 0)
                    --j;
            }
            else
            {
                while (comparator.compare (getReference (i), pivot) > 0)
                    ++i;
                while (comparator.compare (getReference (j), pivot) < 0)
                    --j;
            }

            if (i <= j)
            {
                swap (i, j);
                ++i;
                --j;
            }
        }

        if (lo < j)
            quickSort (comparator, lo, j, ascending);
        if (i < hi)
            quickSort (comparator, i, hi, ascending);
    }

    // The element type's operator== when it has one, else identity.
    static bool elementsEqual (const T& a, const T& b)
    {
        if constexpr (std::equality_comparable<T>)
            return static_cast<bool> (a == b);
        else
            return &a == &b;
    }

protected:
    T* data() const noexcept { return storage.getData(); }

    static void constructAt (T* place, const T& value) { ::new (static_cast<void*> (place)) T (value); }
    static void destroyAt (T* place) noexcept { place->~T(); }

    static void zeroFill (T* place, int n) noexcept
    {
        if (n > 0)
            std::memset (static_cast<void*> (place), 0, sizeof (T) * static_cast<std::size_t> (n));
    }

    static void relocate (T* destination, const T* source, int n) noexcept
    {
        if (n > 0)
            std::memmove (static_cast<void*> (destination), static_cast<const void*> (source),
                          sizeof (T) * static_cast<std::size_t> (n));
    }

    void destroyRange (int start, int end) noexcept
    {
        for (int i = start; i < end; ++i)
            destroyAt (data() + i);
    }

    // Moves the elements after [index, index + n) down over it and zero-fills the vacated tail, so
    // no byte copy of a live element stays behind the size.
    void closeGap (int index, int n) noexcept
    {
        relocate (data() + index, data() + index + n, numUsed - index - n);
        zeroFill (data() + numUsed - n, n);
        numUsed -= n;
    }

    bool isInStorage (const T* p) const noexcept
    {
        const std::less<const T*> before;
        const T* const first = data();
        return first != nullptr && !before (p, first) && before (p, first + storage.getCount());
    }

    int numUsed = 0;
    HeapBlock<T> storage;

private:
    void insertElement (int index, const T& value)
    {
        ensureStorageAllocated (numUsed + 1);
        relocate (data() + index + 1, data() + index, numUsed - index);
        zeroFill (data() + index, 1);
        constructAt (data() + index, value);
        ++numUsed;
    }

    // Removes the element at index and everything equal to it. A copy of an identity-compared element
    // (or of a record holding a NaN) equals nothing, so then the element itself is removed.
    void removeEveryOccurrenceAt (int index)
    {
        const T copy (data()[index]);
        if (!removeAllOccurrences (copy))
            removeAt (index);
    }
};
} // namespace Vantor
