#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <dlfcn.h>
#include <new>

namespace
{
thread_local std::int64_t allocations = 0;
thread_local int guards = 0;
thread_local int depth = 0;
std::atomic<VantorTest::DeleteHook> deleteHook{nullptr};

void beforeDelete (void* p) noexcept
{
    if (auto* hook = deleteHook.load (std::memory_order_relaxed); hook != nullptr && p != nullptr)
        hook (p);
}

// One allocation however the operators call each other (the C++ library's new[] calls new).
struct Counted
{
    Counted() noexcept
    {
        if (depth++ == 0)
            ++allocations;
    }
    ~Counted() { --depth; }
};

// The operators this binary replaces, taken from the next object that defines them (a sanitizer's
// runtime, or the C++ library): counting stays here, while allocation, and a sanitizer's checks of
// new against delete, stay with them.
template<typename Function>
Function next (const char* symbol)
{
    auto* function = reinterpret_cast<Function> (dlsym (RTLD_NEXT, symbol));
    if (function == nullptr)
        std::abort();
    return function;
}

using New = void* (*)(std::size_t);
using AlignedNew = void* (*)(std::size_t, std::align_val_t);
using NothrowNew = void* (*)(std::size_t, const std::nothrow_t&) noexcept;
using Delete = void (*) (void*) noexcept;
using SizedDelete = void (*) (void*, std::size_t) noexcept;
using AlignedDelete = void (*) (void*, std::align_val_t) noexcept;
using SizedAlignedDelete = void (*) (void*, std::size_t, std::align_val_t) noexcept;

struct NextOperators
{
    New newObject = next<New> ("_Znwm");
    New newArray = next<New> ("_Znam");
    AlignedNew newAligned = next<AlignedNew> ("_ZnwmSt11align_val_t");
    AlignedNew newAlignedArray = next<AlignedNew> ("_ZnamSt11align_val_t");
    NothrowNew newNothrow = next<NothrowNew> ("_ZnwmRKSt9nothrow_t");
    NothrowNew newNothrowArray = next<NothrowNew> ("_ZnamRKSt9nothrow_t");
    Delete deleteObject = next<Delete> ("_ZdlPv");
    Delete deleteArray = next<Delete> ("_ZdaPv");
    SizedDelete deleteSized = next<SizedDelete> ("_ZdlPvm");
    SizedDelete deleteSizedArray = next<SizedDelete> ("_ZdaPvm");
    AlignedDelete deleteAligned = next<AlignedDelete> ("_ZdlPvSt11align_val_t");
    AlignedDelete deleteAlignedArray = next<AlignedDelete> ("_ZdaPvSt11align_val_t");
    SizedAlignedDelete deleteSizedAligned = next<SizedAlignedDelete> ("_ZdlPvmSt11align_val_t");
    SizedAlignedDelete deleteSizedAlignedArray = next<SizedAlignedDelete> ("_ZdaPvmSt11align_val_t");
};

const NextOperators& nextOperators()
{
    static const NextOperators operators;
    return operators;
}
} // namespace

namespace VantorTest
{
AllocationGuard::AllocationGuard() noexcept : start (allocations), outer (guards++ == 0) {}
AllocationGuard::~AllocationGuard() noexcept { --guards; }
std::int64_t AllocationGuard::count() const noexcept { return allocations - start; }
std::int64_t allocationsOnThisThread() noexcept { return allocations; }
void setDeleteHook (DeleteHook hook) noexcept { deleteHook.store (hook); }
} // namespace VantorTest

void* operator new (std::size_t size)
{
    const Counted counted;
    return nextOperators().newObject (size);
}
void* operator new[] (std::size_t size)
{
    const Counted counted;
    return nextOperators().newArray (size);
}
void* operator new (std::size_t size, std::align_val_t a)
{
    const Counted counted;
    return nextOperators().newAligned (size, a);
}
void* operator new[] (std::size_t size, std::align_val_t a)
{
    const Counted counted;
    return nextOperators().newAlignedArray (size, a);
}
void* operator new (std::size_t size, const std::nothrow_t& tag) noexcept
{
    const Counted counted;
    return nextOperators().newNothrow (size, tag);
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept
{
    const Counted counted;
    return nextOperators().newNothrowArray (size, tag);
}
void operator delete (void* p) noexcept
{
    beforeDelete (p);
    nextOperators().deleteObject (p);
}
void operator delete[] (void* p) noexcept
{
    beforeDelete (p);
    nextOperators().deleteArray (p);
}
void operator delete (void* p, std::size_t size) noexcept
{
    beforeDelete (p);
    nextOperators().deleteSized (p, size);
}
void operator delete[] (void* p, std::size_t size) noexcept
{
    beforeDelete (p);
    nextOperators().deleteSizedArray (p, size);
}
void operator delete (void* p, std::align_val_t a) noexcept
{
    beforeDelete (p);
    nextOperators().deleteAligned (p, a);
}
void operator delete[] (void* p, std::align_val_t a) noexcept
{
    beforeDelete (p);
    nextOperators().deleteAlignedArray (p, a);
}
void operator delete (void* p, std::size_t size, std::align_val_t a) noexcept
{
    beforeDelete (p);
    nextOperators().deleteSizedAligned (p, size, a);
}
void operator delete[] (void* p, std::size_t size, std::align_val_t a) noexcept
{
    beforeDelete (p);
    nextOperators().deleteSizedAlignedArray (p, size, a);
}
