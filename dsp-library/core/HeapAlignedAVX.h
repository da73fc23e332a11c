#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace VantorLib
{
// Mix-in for models whose vectorised solvers need their storage on a 32-byte boundary: heap objects
// of a derived class are allocated aligned and released by the class's own deallocation, which a
// virtual destructor reaches through any base pointer.
// Real time: allocation and release only; construct and delete such objects off the audio thread.
class HeapAlignedAVX
{
public:
    static constexpr std::size_t alignment = 32;

    static void* operator new (std::size_t bytes)
    {
        // aligned_alloc wants a size that is a multiple of the alignment.
        const std::size_t rounded = (bytes + alignment - 1) / alignment * alignment;
        void* storage = std::aligned_alloc (alignment, rounded == 0 ? alignment : rounded);
        if (storage == nullptr)
            throw std::bad_alloc();
        return storage;
    }

    static void operator delete (void* storage) noexcept { std::free (storage); }

protected:
    HeapAlignedAVX() = default;
    ~HeapAlignedAVX() = default;
};
} // namespace VantorLib
