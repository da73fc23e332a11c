#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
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
