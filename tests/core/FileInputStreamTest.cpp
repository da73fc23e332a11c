#include "core/FileInputStream.h"
#include "tests/core/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

using Vantor::File;
using Vantor::FileInputStream;
using Vantor::HeapBlock;
using VantorTest::TemporaryFolder;

namespace
{
File fileWith (const TemporaryFolder& tmp, const std::string& bytes)
{
    const std::string path = tmp / "input";
    TemporaryFolder::writeFile (path, bytes);
    return File (path.c_str());
}
} // namespace

TEST (FileInputStream, ReadsLinesWithEveryLineEnd)
{
    TemporaryFolder tmp;
    FileInputStream in (fileWith (tmp, std::string ("a\r\nb\rc\nd\0e", 10)));
    std::vector<std::string> lines;
    for (int i = 0; i < 6; ++i)
        lines.push_back (in.readNextLine().toUTF8());
    EXPECT_EQ (lines, (std::vector<std::string>{"a", "b", "c", "d", "e", ""}));
    EXPECT_TRUE (in.isExhausted());

    const std::string longLine (5000, 'L');
    FileInputStream longIn (fileWith (tmp, longLine + "\nnext"));
    EXPECT_EQ (std::string (longIn.readNextLine().toUTF8()), longLine);
    EXPECT_EQ (std::string (longIn.readNextLine().toUTF8()), "next");
}

TEST (FileInputStream, PositionsAreClampedToTheFile)
{
    TemporaryFolder tmp;
    FileInputStream in (fileWith (tmp, "0123456789"));
    EXPECT_EQ (in.getTotalLength(), 10);
    EXPECT_TRUE (in.setPosition (1000));
    EXPECT_EQ (in.getPosition(), 10);
    EXPECT_TRUE (in.isExhausted());
    EXPECT_TRUE (in.setPosition (-5));
    EXPECT_EQ (in.getPosition(), 0);
    EXPECT_TRUE (in.setPosition (4));
    EXPECT_EQ (std::string (in.readString (3).toUTF8()), "456");
    EXPECT_EQ (std::string (in.readEntireStreamAsString().toUTF8()), "789");
}

TEST (FileInputStream, ReadsIntoABlockInChunks)
{
    TemporaryFolder tmp;
    FileInputStream in (fileWith (tmp, "0123456789"));
    HeapBlock<unsigned char> block (2); // appended to, after what it holds
    block[0] = 'x';
    block[1] = 'y';
    EXPECT_TRUE (in.readIntoHeapBlock (block, 4));
    ASSERT_EQ (block.getCount(), 12);
    EXPECT_EQ (std::string ((const char*)block.getData(), 12), "xy0123456789");
}

TEST (FileInputStream, ChecksUtf8AndKeepsThePosition)
{
    TemporaryFolder tmp;
    FileInputStream good (fileWith (tmp, "ok \xc3\xa9"));
    good.setPosition (1);
    EXPECT_TRUE (good.isValidUTF8());
    EXPECT_EQ (good.getPosition(), 1);

    FileInputStream bad (fileWith (tmp, "ok \xc3\x41"));
    EXPECT_FALSE (bad.isValidUTF8());
    FileInputStream zero (fileWith (tmp, std::string ("a\0b", 3)));
    EXPECT_FALSE (zero.isValidUTF8());
}

TEST (FileInputStream, AMissingFileReadsAsEmptyWithTheReason)
{
    TemporaryFolder tmp;
    FileInputStream in (File ((tmp / "nothing").c_str()));
    EXPECT_FALSE (in.getStatus().success);
    EXPECT_STREQ (in.getStatus().message.toUTF8(), std::strerror (ENOENT));
    EXPECT_EQ (in.readEntireStreamAsString().getNumBytes(), 0);
    EXPECT_EQ (in.readNextLine().getNumBytes(), 0);
    char c;
    EXPECT_EQ (in.read (&c, 1), 0);
}
