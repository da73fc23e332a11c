#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Vantor
{
// Raw memory policy of HeapBlock and of the scratch buffers: zero-filled allocation, reallocation that
// keeps the old bytes and zero-fills the added part, and release. No constructors or destructors run
// here. Blocks are aligned for any fundamental type (16 bytes on x86-64). A size of 0 gives no block.
// Real time: allocates; never call it from the audio thread.
struct StandardAllocator
{
    static void* allocate (std::size_t numBytes)
    {
        if (numBytes == 0)
            return nullptr;
        void* block = std::calloc (1, numBytes);
        if (block == nullptr)
            throw std::bad_alloc();
        return block;
    }

    static void* reallocate (void* block, std::size_t oldNumBytes, std::size_t newNumBytes)
    {
        if (newNumBytes == 0)
        {
            release (block);
            return nullptr;
        }
        if (block == nullptr)
            return allocate (newNumBytes);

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
