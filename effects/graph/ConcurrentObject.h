#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

namespace Vantor
{
// A change of one parameter handed to the audio thread: the parameter's index and its new value (a
// normalised value, or the instance type's own unit for the plain crossfader).
struct ParameterChange
{
    int index;
    float value;
};

template<typename Record>
class ConcurrentObject;

// The hand-over cell of one crossfaded parameter. The index is fixed per cell, so a publication is the
// value and a sequence number in one 64-bit atomic word: any number of threads may publish, the last
// publication in the word's order always arrives whole, and a reader sees each publication at most
// once. Two records swapped by pointers would let a writer that publishes twice before the audio thread
// reads overwrite the record being read, losing or tearing the update.
// Real time: publish and take are lock-free and allocation-free; take runs no read-modify-write.
template<>
class ConcurrentObject<ParameterChange>
{
public:
    // Nothing published yet; the value reads -1 as the records of a new cell do.
    explicit ConcurrentObject (int parameterIndex) noexcept : index (parameterIndex), taken (pack (-1.0f, 0))
    {
        word.store (taken, std::memory_order_relaxed);
    }

    int getIndex() const noexcept { return index; }

    // Any thread.
    void publish (float value) noexcept
    {
        const std::uint32_t sequence = publications.fetch_add (1, std::memory_order_relaxed) + 1;
        word.store (pack (value, sequence), std::memory_order_release);
    }

    // Audio thread only: true, with the newest change, when something was published since the last take.
    bool take (ParameterChange& change) noexcept
    {
        const std::uint64_t latest = word.load (std::memory_order_acquire);
        if (latest == taken)
            return false;
        taken = latest;
        change = {index, valueOf (latest)};
        return true;
    }

    // The value most recently taken (-1 before the first).
    float lastTaken() const noexcept { return valueOf (taken); }

private:
    static std::uint64_t pack (float value, std::uint32_t sequence) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &value, sizeof bits);
        return static_cast<std::uint64_t> (sequence) << 32 | bits;
    }
    static float valueOf (std::uint64_t w) noexcept
    {
        const auto bits = static_cast<std::uint32_t> (w);
        float value;
        std::memcpy (&value, &bits, sizeof value);
        return value;
    }

    const int index;
    std::atomic<std::uint64_t> word;
    std::atomic<std::uint32_t> publications {0};
    std::uint64_t taken; // audio thread only
    static_assert (std::atomic<std::uint64_t>::is_always_lock_free);
};
} // namespace Vantor
