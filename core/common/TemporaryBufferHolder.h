#pragma once

#include "core/common/StandardAllocator.h"
#include "core/common/Uncopyable.h"

#include <cstddef>
#include <cstdint>

namespace Vantor
{
// A fixed number of scratch buffers of one sample type that grow to the largest size announced and
// never shrink; growing keeps the contents and zero-fills the added part. Shared by the DSP library
// and the processing graph.
// Real time: construction and setSize beyond the capacity allocate; reading the buffers does not.
template<typename T, int numBuffers, typename Allocator = StandardAllocator>
class TemporaryBufferHolder : private Uncopyable
{
public:
    explicit TemporaryBufferHolder (std::int32_t initialSize)
        : size (initialSize), capacity (initialSize > 0 ? initialSize : 0)
    {
        for (auto& b : buffers)
            b = capacity > 0 ? static_cast<T*> (Allocator::allocate (bytes (capacity))) : nullptr;
    }

    virtual ~TemporaryBufferHolder()
    {
        for (auto* b : buffers)
            Allocator::release (b);
    }

    // Records the announced block length; buffers grow when it exceeds the capacity.
    void setSize (std::int32_t newSize)
    {
        if (newSize > capacity)
        {
            for (auto& b : buffers)
                b = static_cast<T*> (b == nullptr ? Allocator::allocate (bytes (newSize))
                                                  : Allocator::reallocate (b, bytes (capacity), bytes (newSize)));
            capacity = newSize;
        }
        size = newSize;
    }

    std::int32_t getSize() const noexcept { return size; }
    std::int32_t getCapacity() const noexcept { return capacity; }
    T* getBuffer (int index) const noexcept { return buffers[index]; }

private:
    static std::size_t bytes (std::int32_t count) { return static_cast<std::size_t> (count) * sizeof (T); }

    std::int32_t size;
    std::int32_t capacity;
    T* buffers[numBuffers];
};
} // namespace Vantor
