#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Vantor
{
// Raw memory policy of HeapBlock: zero-filled allocation, reallocation that keeps the old bytes and
// zero-fills the added part, and release. No constructors or destructors run here.
// Real time: allocates; never call it from the audio thread.
struct StandardAllocator
{
    static void* allocate (std::size_t numBytes)
    {
        void* block = std::calloc (1, numBytes);
        if (block == nullptr)
            throw std::bad_alloc();
        return block;
    }

    static void* reallocate (void* block, std::size_t oldNumBytes, std::size_t newNumBytes)
    {
        void* moved = std::realloc (block, newNumBytes);
        if (moved == nullptr)
            throw std::bad_alloc(); // the old block is still valid and still owned by the caller

        if (newNumBytes > oldNumBytes)
            std::memset (static_cast<char*> (moved) + oldNumBytes, 0, newNumBytes - oldNumBytes);
        return moved;
    }

    static void release (void* block) noexcept { std::free (block); }
};
} // namespace Vantor
