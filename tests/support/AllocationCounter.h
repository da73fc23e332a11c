#pragma once

#include <cstdint>

namespace VantorTest
{
// Counts heap allocations made by the current thread while a guard is alive.
// The test binaries replace the global operator new, so every allocation is seen.
class AllocationGuard
{
public:
    AllocationGuard() noexcept;
    ~AllocationGuard() noexcept;
    AllocationGuard (const AllocationGuard&) = delete;
    AllocationGuard& operator= (const AllocationGuard&) = delete;

    // Allocations made by this thread since the guard was created.
    std::int64_t count() const noexcept;

private:
    std::int64_t start;
    bool outer;
};

// Allocations made by this thread since the process started.
std::int64_t allocationsOnThisThread() noexcept;

// Called with every pointer the global operator delete is given, before it is freed, on the freeing
// thread (null: none). Lets a test hold a thread inside a free to force an interleaving.
using DeleteHook = void (*) (void*) noexcept;
void setDeleteHook (DeleteHook hook) noexcept;
} // namespace VantorTest

// Expects that `statement` makes no heap allocation on the calling thread.
#define EXPECT_NO_ALLOCATION(statement)                                            \
    do                                                                             \
    {                                                                              \
        ::VantorTest::AllocationGuard vantorAllocationGuard_;                      \
        statement;                                                                 \
        EXPECT_EQ (vantorAllocationGuard_.count(), 0) << "allocated: " #statement; \
    } while (false)
