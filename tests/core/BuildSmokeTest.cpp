#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

TEST (AllocationGuard, SeesHeapAllocationsOfThisThreadOnly)
{
    VantorTest::AllocationGuard guard;
    auto p = std::make_unique<int> (3);
    EXPECT_EQ (guard.count(), 1);
    int local = *p;
    EXPECT_NO_ALLOCATION (local += 1);
    EXPECT_EQ (local, 4);
}

namespace
{
template<typename T>
T* keep (T* p)
{
    asm volatile ("" : : "g"(p) : "memory"); // the compiler may not drop the allocation
    return p;
}
} // namespace

// The counting operators forward to the next ones: each form counts once, and a sanitizer still
// pairs every new with its delete.
TEST (AllocationGuard, CountsEveryFormOnceAndLeavesTheirChecksToTheRuntime)
{
    {
        VantorTest::AllocationGuard guard;
        delete keep (new int (1));
        delete[] keep (new int[4]);
        ::operator delete (keep (::operator new (16, std::align_val_t (64))), std::align_val_t (64));
        ::operator delete[] (keep (::operator new[] (16, std::align_val_t (64))), std::align_val_t (64));
        delete keep (new (std::nothrow) int (2));
        EXPECT_EQ (guard.count(), 5);
    }
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_DEATH (::operator delete (keep (::operator new[] (8))), "alloc-dealloc-mismatch");
#endif
}
