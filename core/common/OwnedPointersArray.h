#pragma once

#include "core/common/ObjectAllocator.h"
#include "core/common/PointersArray.h"
#include "core/common/Uncopyable.h"

namespace Vantor
{
// A PointersArray that owns its objects: removing, replacing, truncating, shrinking or clearing
// deletes them through Allocator, and so does the destructor. insert and add take ownership of the
// pointers given; removeRange and resetElements only null the slots. Not copyable.
// Real time: deleting elements runs their destructors; growing allocates.
template<typename T, typename Allocator = ObjectAllocator>
class OwnedPointersArray : public PointersArray<T>, public Uncopyable
{
public:
    OwnedPointersArray() noexcept = default;
    explicit OwnedPointersArray (int capacity) : PointersArray<T> (capacity) {}

    ~OwnedPointersArray() override { deleteAllElements(); }

    // False, nothing deleted, when p is already the pointer at index; else the old object is deleted.
    bool set (int index, T* const& p) override
    {
        T*& slot = this->getReference (index);
        if (slot == p)
            return false;
        T* const previous = slot;
        slot = p;
        if (previous != nullptr)
            Allocator::deleteObject (previous);
        return true;
    }

    // For each pointer of other, the first slot holding it is removed (and its object deleted).
    void removeAll (const Array<T*>& other) override
    {
        const Array<T*> pointers (other); // other may be this array
        for (int k = 0; k < pointers.size(); ++k)
        {
            const int index = this->indexOf (pointers.getReference (k));
            if (index != -1)
                this->removeAt (index);
        }
    }

    void retainAll (const Array<T*>& other) override
    {
        int i = 0;
        while (i < this->numUsed)
        {
            if (other.indexOf (this->getReference (i)) == -1)
                this->removeAt (i);
            else
                ++i;
        }
    }

    // Deletes every object; the storage is kept.
    void clear() override
    {
        deleteAllElements();
        this->numUsed = 0;
    }

    // Closes the gap, deletes the object and returns null.
    T* removeAt (int index) override
    {
        T* const removed = Array<T*>::removeAt (index);
        if (removed != nullptr)
            Allocator::deleteObject (removed);
        return nullptr;
    }

    // Deletes every object from newSize on.
    void truncate (int newSize) override
    {
        if (newSize >= this->numUsed)
            return;
        deleteRange (newSize, this->numUsed);
        this->numUsed = newSize;
    }

    // Takes ownership of other's pointers; true also for an empty other.
    bool addAll (const Array<T*>& other) override
    {
        const Array<T*> pointers (other);
        bool allAdded = true;
        for (int k = 0; k < pointers.size(); ++k)
            allAdded = this->addLast (pointers.getReference (k)) && allAdded;
        return allAdded;
    }

    // Deletes the objects from newSize on when shrinking; added slots are null.
    void resize (int newSize) override
    {
        if (newSize < 0)
            newSize = 0;
        this->ensureStorageAllocated (newSize);
        if (newSize < this->numUsed)
            deleteRange (newSize, this->numUsed);
        else
            this->zeroFill (this->data() + this->numUsed, newSize - this->numUsed);
        this->numUsed = newSize;
    }

    // Deletes every object in index order (null slots are skipped) and nulls its slot; the size stays.
    void deleteAllElements() { deleteRange (0, this->numUsed); }

private:
    void deleteRange (int start, int end)
    {
        for (int i = start; i < end; ++i)
        {
            T*& slot = this->getReference (i);
            T* const object = slot;
            slot = nullptr;
            if (object != nullptr)
                Allocator::deleteObject (object);
        }
    }
};
} // namespace Vantor
