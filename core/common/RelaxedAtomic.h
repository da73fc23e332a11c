#pragma once

#include <atomic>

namespace Vantor
{
// A value that one thread may write while others read it, each access whole (never torn) and
// without ordering: a plain load or store on x86-64. Copies and assignments read and write it like
// the plain value it replaces, so records that hold one stay copyable.
template<typename T>
class RelaxedAtomic
{
public:
    static_assert (std::atomic<T>::is_always_lock_free);

    RelaxedAtomic() noexcept = default;
    explicit RelaxedAtomic (T initial) noexcept : value (initial) {}
    RelaxedAtomic (const RelaxedAtomic& other) noexcept : value (other.load()) {}
    RelaxedAtomic& operator= (const RelaxedAtomic& other) noexcept
    {
        store (other.load());
        return *this;
    }
    RelaxedAtomic& operator= (T newValue) noexcept
    {
        store (newValue);
        return *this;
    }

    operator T() const noexcept { return load(); }
    T load() const noexcept { return value.load (std::memory_order_relaxed); }
    void store (T newValue) noexcept { value.store (newValue, std::memory_order_relaxed); }

private:
    std::atomic<T> value{};
};
} // namespace Vantor
