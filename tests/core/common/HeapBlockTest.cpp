/*
 * Checks the zero-filled storage of HeapBlock and the StandardAllocator functions for the same
 * rules: growth keeps old content and clears the added part, and a size of zero means a null
 * pointer instead of an empty block.
 */
#include "core/common/HeapBlock.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

using Vantor::HeapBlock;

TEST (HeapBlock, NoBlockForCountZeroOrBelow)
{
    // Negative counts are treated as zero, and getCount then reports 0, not the argument.
    for (const auto count : {0LL, -1LL, -100LL})
    {
        HeapBlock<int> block (count);
        EXPECT_EQ (block.getData(), nullptr);
        EXPECT_EQ (block.getCount(), 0);
    }
}

TEST (HeapBlock, ReallocationKeepsBytesAndZeroFillsTheAddedPart)
{
    HeapBlock<unsigned char> block (3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (block[i], 0);
    block[0] = 7;
    block[2] = 9;

    block.reallocate (1000);
    EXPECT_EQ (block.getCount(), 1000);
    EXPECT_EQ (block[0], 7);
    EXPECT_EQ (block[2], 9);
    for (int i = 3; i < 1000; ++i)
        ASSERT_EQ (block[i], 0) << i;

    // Shrinking to 2 drops the 9 stored at index 2. Growing back to 4 has to clear that position,
    // even if the same memory is reused.
    block.reallocate (2);
    block.reallocate (4);
    EXPECT_EQ (block[0], 7);
    EXPECT_EQ (block[2], 0) << "bytes dropped by shrinking come back zero";

    block.reallocate (0);
    EXPECT_EQ (block.getData(), nullptr);
    EXPECT_EQ (block.getCount(), 0);
}

TEST (HeapBlock, SwapWithExchangesStorage)
{
    // One side has no storage, so the swap must handle a null block as well.
    HeapBlock<double> a (2), b;
    a[1] = 0.5;
    a.swapWith (b);
    EXPECT_EQ (a.getCount(), 0);
    ASSERT_EQ (b.getCount(), 2);
    EXPECT_EQ (b[1], 0.5);
}

TEST (StandardAllocator, ZeroFillsGrowthAndGivesNoBlockForSizeZero)
{
    using Vantor::StandardAllocator;
    EXPECT_EQ (StandardAllocator::allocate (0), nullptr);

    // The arguments are the old pointer, old size and new size. The old size tells the function
    // where the zero filling begins, so a wrong value would erase kept bytes or leave new ones
    // unset.
    auto* bytes = static_cast<unsigned char*> (StandardAllocator::reallocate (nullptr, 0, 8));
    ASSERT_NE (bytes, nullptr);
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (bytes) % alignof (std::max_align_t), 0u);
    bytes[7] = 1;
    bytes = static_cast<unsigned char*> (StandardAllocator::reallocate (bytes, 8, 64));
    EXPECT_EQ (bytes[7], 1);
    for (int i = 8; i < 64; ++i)
        ASSERT_EQ (bytes[i], 0) << i;
    // Resizing to zero gives null, so the test makes no separate release call.
    EXPECT_EQ (StandardAllocator::reallocate (bytes, 64, 0), nullptr);
}
