#pragma once

#include "core/common/StandardAllocator.h"
#include "core/common/Uncopyable.h"

#include <cstdint>
#include <limits>
#include <new>

namespace Vantor
{
// A zero-filled block of raw element storage. No element constructors or destructors run inside it:
// the containers above it construct and destroy elements in place, and a zero-filled element is the
// element type's empty value. Also used on its own as a byte buffer.
// Real time: construction and reallocate allocate; access does not.
template<typename T, typename Allocator = StandardAllocator>
class HeapBlock : public Uncopyable
{
public:
    HeapBlock() noexcept = default;

    // A block of count zero-filled elements; no block for a count of 0 or less.
    explicit HeapBlock (std::int64_t count) { reallocate (count); }

    virtual ~HeapBlock() { Allocator::release (data); }

    T* getData() const noexcept { return data; }
    std::int64_t getCount() const noexcept { return count; }
    T& operator[] (std::int64_t index) const noexcept { return data[index]; }

    // Keeps the existing elements' bytes, zero-fills the added part; a new count of 0 or less releases
    // the block.
    void reallocate (std::int64_t newCount)
    {
        if (newCount <= 0)
        {
            Allocator::release (data);
            data = nullptr;
            count = 0;
            return;
        }

        if (newCount == count)
            return;

        if (static_cast<std::uint64_t> (newCount) > std::numeric_limits<std::size_t>::max() / sizeof (T))
            throw std::bad_alloc();

        const auto newBytes = static_cast<std::size_t> (newCount) * sizeof (T);
        if (data == nullptr)
            data = static_cast<T*> (Allocator::allocate (newBytes));
        else
            data =
                static_cast<T*> (Allocator::reallocate (data, static_cast<std::size_t> (count) * sizeof (T), newBytes));
        count = newCount;
    }

    void swapWith (HeapBlock& other) noexcept
    {
        T* otherData = other.data;
        const auto otherCount = other.count;
        other.data = data;
        other.count = count;
        data = otherData;
        count = otherCount;
    }

private:
    T* data = nullptr;
    std::int64_t count = 0;
};
} // namespace Vantor
