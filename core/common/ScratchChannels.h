#pragma once

#include "core/common/Uncopyable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Vantor
{
// 16-byte aligned, zero-filled block of count elements whose byte size is rounded up to a multiple of
// 16; null for a count of 0 or less. Released with std::free. Allocates: never on the audio thread.
template<typename T>
T* allocateAlignedBlock (std::int64_t count)
{
    if (count <= 0)
        return nullptr;
    if (static_cast<std::uint64_t> (count) > (SIZE_MAX - 15) / sizeof (T))
        throw std::bad_alloc();
    const std::size_t bytes = (static_cast<std::size_t> (count) * sizeof (T) + 15) / 16 * 16;
    void* block = std::aligned_alloc (16, bytes);
    if (block == nullptr)
        throw std::bad_alloc();
    std::memset (block, 0, bytes);
    return static_cast<T*> (block);
}

// The per-channel scratch buffers of a processor that bridges the other sample type: a growable array
// of aligned buffers that all have one length. Shared by both processing bases.
// Real time: growing allocates (owner's thread, never during a process call); reading does not.
template<typename T>
class ScratchChannels : private Uncopyable
{
public:
    explicit ScratchChannels (std::int32_t count)
        : buffers (newPointerArray (count)), numChannels (count > 0 ? count : 0)
    {
    }

    ~ScratchChannels()
    {
        releaseAll (buffers, numChannels);
        delete[] buffers;
    }

    // The smallest power of two not below size (1 for 1, 512 for 300 and for 512).
    static std::int32_t capacityFor (std::int32_t size)
    {
        std::int64_t length = 1;
        while (length < size)
            length <<= 1;
        if (length > 0x40000000)
            throw std::bad_alloc();
        return static_cast<std::int32_t> (length);
    }

    // Every buffer replaced by a fresh zeroed one of the given length; the new set is made before any old
    // buffer is released, so a failed allocation leaves the old set.
    void replaceAll (std::int32_t length)
    {
        T** fresh = newPointerArray (numChannels);
        try
        {
            for (std::int32_t i = 0; i < numChannels; ++i)
                fresh[i] = allocateAlignedBlock<T> (length);
        }
        catch (...)
        {
            releaseAll (fresh, numChannels);
            delete[] fresh;
            throw;
        }
        releaseAll (buffers, numChannels);
        delete[] buffers;
        buffers = fresh;
    }

    // More channels, each with a zeroed buffer of the given length; nothing when there are enough.
    void ensure (std::int32_t wanted, std::int32_t length)
    {
        if (wanted <= numChannels)
            return;
        T** enlarged = newPointerArray (wanted);
        try
        {
            for (std::int32_t i = numChannels; i < wanted; ++i)
                enlarged[i] = allocateAlignedBlock<T> (length);
        }
        catch (...)
        {
            releaseAll (enlarged + numChannels, wanted - numChannels);
            delete[] enlarged;
            throw;
        }
        for (std::int32_t i = 0; i < numChannels; ++i)
            enlarged[i] = buffers[i];
        delete[] buffers;
        buffers = enlarged;
        numChannels = wanted;
    }

    std::int32_t count() const noexcept { return numChannels; }
    T* operator[] (std::int32_t channel) const noexcept { return buffers[channel]; }

private:
    static T** newPointerArray (std::int32_t count) { return count > 0 ? new T*[static_cast<std::size_t> (count)]() : nullptr; }

    static void releaseAll (T** list, std::int32_t count) noexcept
    {
        for (std::int32_t i = 0; i < count; ++i)
            std::free (list[i]);
    }

    T** buffers;
    std::int32_t numChannels;
};

// The other-type entries of a processor of native type Native: the inputs are converted into the input
// scratch, the native entry bound for the current mode runs scratch to scratch, and the outputs are
// converted back. A block longer than the scratch goes through in chunks of the scratch length; without
// scratch (no block size set yet) or without the channels a shape needs, the outputs are silenced
// rather than written past the scratch. Convert provides convert (const From*, To*, int32 n).
template<typename Native, typename Other, typename Convert>
struct ScratchBridge
{
    const ScratchChannels<Native>& ins;
    const ScratchChannels<Native>& outs;
    std::int32_t length;

    bool fits (std::int32_t inputs, std::int32_t outputs, std::int32_t n) const noexcept
    {
        return ins.count() >= inputs && outs.count() >= outputs && (n <= 0 || length > 0);
    }

    template<typename Body>
    void forEachChunk (std::int32_t n, Body&& body) const
    {
        if (n <= 0)
            return body (0, n);
        for (std::int32_t start = 0; start < n; start += length)
            body (start, n - start < length ? n - start : length);
    }

    static void silence (Other* a, Other* b, std::int32_t n) noexcept
    {
        for (std::int32_t i = 0; i < n; ++i)
        {
            a[i] = Other (0);
            if (b != nullptr)
                b[i] = Other (0);
        }
    }

    template<typename P, typename Entry>
    void one (P& p, Entry entry, const Other* in, Other* out, std::int32_t n) const
    {
        if (!fits (1, 1, n))
            return silence (out, nullptr, n);
        forEachChunk (n,
                      [&] (std::int32_t start, std::int32_t len)
                      {
                          Convert::convert (in + start, ins[0], len);
                          entry (p, ins[0], outs[0], len);
                          Convert::convert (outs[0], out + start, len);
                      });
    }

    template<typename P, typename Entry>
    void split (P& p, Entry entry, const Other* in, Other* a, Other* b, std::int32_t n) const
    {
        if (!fits (1, 2, n))
            return silence (a, b, n);
        forEachChunk (n,
                      [&] (std::int32_t start, std::int32_t len)
                      {
                          Convert::convert (in + start, ins[0], len);
                          entry (p, ins[0], outs[0], outs[1], len);
                          Convert::convert (outs[0], a + start, len);
                          Convert::convert (outs[1], b + start, len);
                      });
    }

    template<typename P, typename Entry>
    void pair (P& p, Entry entry, const Other* x, const Other* y, Other* a, Other* b, std::int32_t n) const
    {
        if (!fits (2, 2, n))
            return silence (a, b, n);
        forEachChunk (n,
                      [&] (std::int32_t start, std::int32_t len)
                      {
                          Convert::convert (x + start, ins[0], len);
                          Convert::convert (y + start, ins[1], len);
                          entry (p, ins[0], ins[1], outs[0], outs[1], len);
                          Convert::convert (outs[0], a + start, len);
                          Convert::convert (outs[1], b + start, len);
                      });
    }
};

// Element-wise conversion by a plain loop.
struct PlainConvert
{
    template<typename From, typename To>
    static void convert (const From* in, To* out, std::int32_t n) noexcept
    {
        for (std::int32_t i = 0; i < n; ++i)
            out[i] = static_cast<To> (in[i]);
    }
};
} // namespace Vantor
