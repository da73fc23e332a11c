#pragma once

#include "core/common/ObjectAllocator.h"
#include "core/common/PointersSet.h"
#include "core/common/Uncopyable.h"

namespace Vantor
{
// A PointersSet that owns its objects. Insertion has the set's semantics by pointer identity; set,
// removeAll, retainAll and removeAt are those of the owning array (set replaces and deletes without a
// presence test). clear and the destructor remove element 0 until the set is empty, deleting front to
// back. truncate, removeRange and resetElements only drop or null the pointers. Not copyable.
// Real time: deleting elements runs their destructors; growing allocates.
template<typename T, typename Allocator = ObjectAllocator>
class OwnedPointersSet : public PointersSet<T>, public Uncopyable
{
public:
    OwnedPointersSet() noexcept = default;
    explicit OwnedPointersSet (int capacity) : PointersSet<T> (capacity) {}

    ~OwnedPointersSet() override { removeEverything(); }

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

    void removeAll (const Array<T*>& other) override
    {
        const Array<T*> pointers (other); // other may be this set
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

    // Deletes every object front to back; the storage is kept.
    void clear() override { removeEverything(); }

    T* removeAt (int index) override
    {
        T* const removed = Array<T*>::removeAt (index);
        if (removed != nullptr)
            Allocator::deleteObject (removed);
        return nullptr;
    }

private:
    void removeEverything()
    {
        while (this->numUsed > 0)
            this->removeAt (0);
    }
};
} // namespace Vantor
