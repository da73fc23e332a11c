#pragma once

#include <cstdlib>

namespace VantorLib
{
// A table of abscissae and ordinates owned by the interpolator (C allocator).
template<typename T>
class Interpolator
{
public:
    virtual ~Interpolator()
    {
        std::free (x);
        std::free (y);
    }

    Interpolator (const Interpolator&) = delete;
    Interpolator& operator= (const Interpolator&) = delete;

    const T* getX() const noexcept { return x; }
    const T* getY() const noexcept { return y; }
    int getCount() const noexcept { return count; }

protected:
    // Takes ownership of both arrays and nulls the caller's pointers.
    Interpolator (T*& xs, T*& ys, int n) noexcept : x (xs), y (ys), count (n)
    {
        xs = nullptr;
        ys = nullptr;
    }

    T* x;
    T* y;
    int count;
};
} // namespace VantorLib
