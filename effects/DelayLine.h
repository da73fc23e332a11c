#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

#if defined(__unix__)
#include <sys/mman.h>
#endif

namespace Vantor
{
/** A ring of samples with one read and one write position delaySamples apart. The capacity starts
    at twice the first length and only ever doubles, so positions wrap with a modulo. Owners inline
    the per-sample access (write at writeIndex, read at readIndex, advance both) and read fractional
    taps with tap().
    Real time: construction, and setDelay, reserve and setSampleRate when they must grow the ring
    past its storage, allocate; everything else is wait-free. Owners that change delays on the audio
    thread reserve storage for the longest delay beforehand (reserveStorage): growing within it only
    clears the part the ring takes, and untouched storage costs no resident memory. */
template <typename T>
class DelayLine
{
public:
    enum Unit
    {
        samples = 0,
        milliseconds = 1,
        seconds = 2
    };

    DelayLine() : DelayLine (44100, 44100.0f) {}

    DelayLine (std::int32_t length, float rate) : sampleRate (rate)
    {
        if (length < 0)
            length = 0;
        allocate (std::int64_t (length) * 2);
        writeIndex = length;
        delaySamples = length;
    }

    virtual ~DelayLine() = default;
    DelayLine (DelayLine&&) noexcept = default;
    DelayLine& operator= (DelayLine&&) noexcept = default;

    /** A count of samples for a value in a unit; 0 for a negative result, one past 32 bits or an unknown unit. */
    static std::int32_t toSamples (std::int32_t value, int unit, float rate) noexcept
    {
        float n;
        switch (unit)
        {
            case samples: return value < 0 ? 0 : value;
            case milliseconds: n = std::ceil (float (value) * rate / 1000.0f); break;
            case seconds: n = std::ceil (float (value) * rate); break;
            default: return 0;
        }
        return fromFloat (n);
    }

    /** Count of samples for a float, 0 when negative, not finite or past 32 bits. */
    static std::int32_t fromFloat (double n) noexcept
    {
        if (! (n >= 0.0) || n >= 2147483647.0)
            return 0;
        return std::int32_t (n);
    }

    void setDelay (std::int32_t value, int unit)
    {
        const std::int32_t n = toSamples (value, unit, sampleRate);
        if (n == delaySamples)
            return;
        if (n >= capacity)
        {
            grow (n);
            writeIndex = delaySamples;
        }
        readIndex = writeIndex - n;
        if (readIndex < 0)
            readIndex += capacity;
        delaySamples = n;
    }

    void reserve (std::int32_t n)
    {
        if (n < capacity)
            return;
        grow (n);
        writeIndex = delaySamples;
        readIndex = 0;
    }

    void setSampleRate (float rate)
    {
        if (rate == sampleRate)
            return;
        const float ms = std::max (float (delaySamples) / sampleRate * 1000.0f, 0.0f);
        std::int32_t n;
        if constexpr (std::is_same_v<T, double>)
            n = fromFloat (std::ceil (double (ms) * double (rate) / 1000.0));
        else
            n = fromFloat (std::ceil (ms * rate / 1000.0f));
        setDelay (n, samples);
        sampleRate = rate;
    }

    virtual void clear() noexcept
    {
        if (capacity > 0)
            std::memset (buffer, 0, sizeof (T) * (std::size_t) capacity);
        writeIndex = delaySamples;
        readIndex = 0;
    }

    virtual void copyFrom (const DelayLine& other) noexcept
    {
        if (other.capacity != capacity)
            return;
        readIndex = other.readIndex;
        writeIndex = other.writeIndex;
        std::memcpy (buffer, other.buffer, sizeof (T) * (std::size_t) capacity);
    }

    // Per-sample access, inlined by the owners.
    void write (T x) noexcept { buffer[(std::size_t) writeIndex] = x; }
    T read() const noexcept { return buffer[(std::size_t) readIndex]; }
    void advance() noexcept
    {
        if (++readIndex >= capacity)
            readIndex = 0;
        if (++writeIndex >= capacity)
            writeIndex = 0;
    }

    /** The sample `position` (> 0, fractional) back from writeIndex, interpolated linearly towards the older one. */
    T tap (double position) const noexcept
    {
        const std::int32_t k = std::int32_t (position);
        std::int32_t i = writeIndex - k;
        if (writeIndex < k)
            i += capacity;
        const std::int32_t j = i == 0 ? capacity - 1 : i - 1;
        const T bi = buffer[(std::size_t) i], bj = buffer[(std::size_t) j];
        return bi + (bj - bi) * T (position - double (k));
    }

    /** Storage for rings of up to n samples, so that later growth up to n allocates nothing. */
    void reserveStorage (std::int64_t n)
    {
        if (n <= storageSize)
            return;
        std::size_t mapped = 0;
        T* fresh = Storage::zeroed ((std::size_t) n, mapped);
        if (fresh == nullptr)
            return;
        if (capacity > 0)
            std::memcpy (fresh, buffer, sizeof (T) * (std::size_t) capacity);
        storage.reset (fresh, mapped);
        storageSize = n;
        buffer = fresh;
    }

    /** The longest delay the storage holds without allocating. */
    std::int32_t getLongestReservedDelay() const noexcept
    {
        return std::int32_t (std::min<std::int64_t> (storageSize - 1, std::numeric_limits<std::int32_t>::max()));
    }

    float getSampleRate() const noexcept { return sampleRate; }
    std::int32_t getCapacity() const noexcept { return capacity; }
    std::int32_t getDelaySamples() const noexcept { return delaySamples; }
    std::int32_t getReadIndex() const noexcept { return readIndex; }
    std::int32_t getWriteIndex() const noexcept { return writeIndex; }
    const T* getBuffer() const noexcept { return buffer; }

protected:
    /** Zeroed sample storage. Large blocks are fresh pages from the system, so that only the pages
        a ring writes become resident: a block the heap reuses would be cleared, all of it, at once,
        and a line reserved for its longest delay would cost that much memory at every length. */
    class Storage
    {
    public:
        static constexpr std::size_t mapFromBytes = std::size_t (1) << 18;

        Storage() = default;
        Storage (Storage&& other) noexcept
            : data (std::exchange (other.data, nullptr)), mapped (std::exchange (other.mapped, 0))
        {
        }
        Storage& operator= (Storage&& other) noexcept
        {
            reset (std::exchange (other.data, nullptr), std::exchange (other.mapped, 0));
            return *this;
        }
        ~Storage() { release (data, mapped); }

        // n zeroed samples, or nullptr; mapped receives the mapped length (0 for the C allocator).
        static T* zeroed (std::size_t n, std::size_t& mapped) noexcept
        {
            mapped = 0;
            if (n == 0)
                return nullptr;
#if defined(__unix__)
            if (n <= std::numeric_limits<std::size_t>::max() / sizeof (T) && n * sizeof (T) >= mapFromBytes)
            {
                void* p = ::mmap (nullptr, n * sizeof (T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
                if (p == MAP_FAILED)
                    return nullptr;
                mapped = n * sizeof (T);
                return static_cast<T*> (p);
            }
#endif
            return static_cast<T*> (std::calloc (n, sizeof (T)));
        }

        void reset (T* p = nullptr, std::size_t m = 0) noexcept
        {
            release (data, mapped);
            data = p;
            mapped = m;
        }
        T* get() const noexcept { return data; }
        bool operator== (std::nullptr_t) const noexcept { return data == nullptr; }
        bool operator!= (std::nullptr_t) const noexcept { return data != nullptr; }

    private:
        static void release (T* p, std::size_t m) noexcept
        {
#if defined(__unix__)
            if (m > 0)
            {
                ::munmap (p, m);
                return;
            }
#endif
            std::free (p);
        }

        T* data = nullptr;
        std::size_t mapped = 0;
    };

    float sampleRate;
    Storage storage;
    std::int64_t storageSize = 0;
    T* buffer = nullptr;
    std::int32_t capacity = 0;
    std::int32_t readIndex = 0;
    std::int32_t writeIndex = 0;
    std::int32_t delaySamples = 0;

private:
    // A zeroed ring of n samples: inside the storage when it holds them, else in new storage.
    void allocate (std::int64_t n)
    {
        if (n > std::numeric_limits<std::int32_t>::max())
            n = std::numeric_limits<std::int32_t>::max();
        if (n > storageSize)
        {
            std::size_t mapped = 0;
            T* fresh = n > 0 ? Storage::zeroed ((std::size_t) n, mapped) : nullptr;
            // The ring's own pages are brought in here, so that its first pass of writes does not
            // fault them in on the audio thread; only reserved storage past the ring stays untouched.
            if (mapped > 0)
                std::memset (fresh, 0, mapped);
            storage.reset (fresh, mapped);
            storageSize = storage != nullptr ? n : 0;
        }
        else if (n > 0)
            std::memset (storage.get(), 0, sizeof (T) * (std::size_t) n);
        buffer = storage.get();
        capacity = buffer != nullptr ? std::int32_t (n) : 0;
    }

    void grow (std::int32_t n)
    {
        std::int64_t c = capacity > 0 ? capacity : 1;
        while (c <= n)
            c *= 2;
        // Within reserved storage the ring may stop short of the next doubling.
        if (c > storageSize && storageSize > n)
            c = storageSize;
        allocate (c);
    }
};

} // namespace Vantor
