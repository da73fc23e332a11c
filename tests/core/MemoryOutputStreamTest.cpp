/*
 * Writes to a memory stream and compares the block behind it byte by byte, first for appending and
 * then for moving the position.
 */
#include "core/MemoryOutputStream.h"

#include <gtest/gtest.h>

#include <vector>

using Vantor::HeapBlock;
using Vantor::MemoryOutputStream;

TEST (MemoryOutputStream, GrowsTheBlockToExactlyWhatIsWritten)
{
    HeapBlock<unsigned char> block;
    MemoryOutputStream out (&block);
    // The sizes add up to 2 + 3 + 4 = 9, with no spare room in the block.
    EXPECT_TRUE (out.write ("ab", 2) && out.write ("cde", 3) && out.write ("fghi", 4));
    EXPECT_EQ (block.getCount(), 9);
    EXPECT_EQ (out.getPosition(), 9);
    EXPECT_EQ (std::vector<unsigned char> (block.getData(), block.getData() + 9),
               (std::vector<unsigned char>{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}));

    EXPECT_FALSE (out.setPosition (-1));
    EXPECT_EQ (out.getPosition(), 9);

    // Over what is there, then past the end: the gap is zero bytes.
    EXPECT_TRUE (out.setPosition (1));
    out.write ("X", 1);
    // Three past the end at 9, so bytes 9 to 11 become zero and the block grows to 13.
    EXPECT_TRUE (out.setPosition (12));
    out.write ("Z", 1);
    EXPECT_EQ (std::vector<unsigned char> (block.getData(), block.getData() + block.getCount()),
               (std::vector<unsigned char>{'a', 'X', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0, 0, 0, 'Z'}));
    EXPECT_TRUE (out.getStatus().success);
}
