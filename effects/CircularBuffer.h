#pragma once

#include <algorithm>
#include <cstring>
#include <memory>

namespace Vantor
{
// A sliding window of the latest samples: data[0] is the oldest, data[size - 1] the newest.
// Real time: construction allocates; push and clear never do.
template<typename T>
class CircularBuffer
{
public:
    // Twice the window is kept, so that the window slides along the storage and moves back to its
    // start only once per size pushed samples, not at every push.
    explicit CircularBuffer (int length)
        : size (std::max (1, length)), capacity (2 * static_cast<std::size_t> (size)),
          storage (new T[capacity]()), data (storage.get())
    {
    }
    virtual ~CircularBuffer() = default;
    CircularBuffer (const CircularBuffer&) = delete;
    CircularBuffer& operator= (const CircularBuffer&) = delete;

    // Drops the n oldest samples and appends the new ones; of more than size
    // samples only the last size count.
    virtual void push (const T* samples, int n) noexcept
    {
        if (n <= 0)
            return;
        if (n > size)
        {
            samples += n - size;
            n = size;
        }
        const std::size_t kept = static_cast<std::size_t> (size - n);
        T* const start = storage.get();
        if (data + size + n > start + capacity)
        {
            std::memmove (start, data + n, sizeof (T) * kept);
            data = start;
        }
        else
            data += n;
        std::memcpy (data + kept, samples, sizeof (T) * static_cast<std::size_t> (n));
    }

    virtual void push (T sample) noexcept { push (&sample, 1); }

    void clear() noexcept
    {
        data = storage.get();
        std::memset (data, 0, sizeof (T) * static_cast<std::size_t> (size));
    }
    const T* getData() const noexcept { return data; }
    int getSize() const noexcept { return size; }

private:
    int size;
    std::size_t capacity;
    std::unique_ptr<T[]> storage;
    T* data;
};
} // namespace Vantor
