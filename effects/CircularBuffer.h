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
    explicit CircularBuffer (int length)
        : storage (new T[static_cast<std::size_t> (std::max (1, length))]()), data (storage.get()),
          size (std::max (1, length))
    {
    }
    virtual ~CircularBuffer() = default;
    CircularBuffer (const CircularBuffer&) = delete;
    CircularBuffer& operator= (const CircularBuffer&) = delete;

    // Moves the contents n places towards the start and appends the samples; of more than size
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
        std::memmove (data, data + n, sizeof (T) * static_cast<std::size_t> (size - n));
        std::memcpy (data + size - n, samples, sizeof (T) * static_cast<std::size_t> (n));
    }

    virtual void push (T sample) noexcept { push (&sample, 1); }

    void clear() noexcept { std::memset (data, 0, sizeof (T) * static_cast<std::size_t> (size)); }
    const T* getData() const noexcept { return data; }
    int getSize() const noexcept { return size; }

private:
    std::unique_ptr<T[]> storage;
    T* data;
    int size;
};
} // namespace Vantor
