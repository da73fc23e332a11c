#pragma once

namespace Vantor
{
// Element policy of the owning pointer containers: an element is destroyed with delete, which runs
// its virtual destructor when the type has one.
struct ObjectAllocator
{
    template<typename T>
    static void deleteObject (T* object) noexcept
    {
        delete object;
    }
};
} // namespace Vantor
