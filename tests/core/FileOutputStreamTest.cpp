#include "core/FileOutputStream.h"
#include "core/FileInputStream.h"
#include "tests/core/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

using Vantor::File;
using Vantor::FileOutputStream;
using Vantor::String;
using VantorTest::TemporaryFolder;

namespace
{
std::int64_t sizeOnDisk (const std::string& path)
{
    return (std::int64_t)std::filesystem::file_size (path);
}
} // namespace

TEST (FileOutputStream, AppendsUnlessCleared)
{
    TemporaryFolder tmp;
    const std::string path = tmp / "hundred";
    TemporaryFolder::writeFile (path, std::string (100, 'x'));
    {
        FileOutputStream out (File (path.c_str()));
        EXPECT_TRUE (out.getStatus().success);
        EXPECT_EQ (out.getPosition(), 100);
        EXPECT_TRUE (out.write ("abc", 3));
    }
    EXPECT_EQ (sizeOnDisk (path), 103);
    {
        FileOutputStream out (File (path.c_str()));
        const auto cleared = out.clear();
        EXPECT_TRUE (cleared.success);
        EXPECT_EQ (out.getPosition(), 0);
        out.write ("abc", 3);
    }
    EXPECT_EQ (TemporaryFolder::readFile (path), "abc");
}

TEST (FileOutputStream, BuffersSmallWritesAndPassesLargeOnes)
{
    TemporaryFolder tmp;
    const std::string path = tmp / "buffered";
    FileOutputStream out (File (path.c_str()), 16);
    const std::string sixteen (16, 's');

    EXPECT_TRUE (out.write (sixteen.data(), 16)); // as large as the buffer: straight to the file
    EXPECT_EQ (sizeOnDisk (path), 16);
    EXPECT_TRUE (out.write (sixteen.data(), 15)); // stays in the buffer
    EXPECT_EQ (sizeOnDisk (path), 16);
    EXPECT_EQ (out.getPosition(), 31);
    EXPECT_TRUE (out.write ("!", 1)); // the 15 go out first, the 1 waits
    EXPECT_EQ (sizeOnDisk (path), 31);
    out.flush();
    EXPECT_EQ (sizeOnDisk (path), 32);

    // Moving back writes the buffer out, and later bytes land there.
    EXPECT_TRUE (out.setPosition (2));
    out.write ("AB", 2);
    out.close();
    EXPECT_EQ (TemporaryFolder::readFile (path), "ssAB" + std::string (27, 's') + "!");

    // Writing a zero-terminated text converts its line feeds.
    FileOutputStream text (File ((tmp / "text").c_str()));
    text.write ("a\nb\r\n");
    text.close();
    EXPECT_EQ (TemporaryFolder::readFile (tmp / "text"), "a\r\nb\r\n");
}

TEST (FileOutputStream, FailuresAreRecordedInTheStatus)
{
    TemporaryFolder tmp;
    FileOutputStream out (File ((tmp / "missing/folder/file").c_str()), 16);
    EXPECT_FALSE (out.getStatus().success);
    EXPECT_STREQ (out.getStatus().message.toUTF8(), std::strerror (ENOENT));
    EXPECT_TRUE (out.write ("abc", 3));                          // accepted into the buffer...
    EXPECT_FALSE (out.write (std::string (20, 'x').data(), 20)); // ...until it must be written out
    EXPECT_FALSE (out.clear().success);
}

TEST (FileOutputStream, HoldsTheFileAgainstOtherStreams)
{
    TemporaryFolder tmp;
    const File file ((tmp / "shared").c_str());
    {
        FileOutputStream writer (file);
        ASSERT_TRUE (writer.getStatus().success);
        FileOutputStream second (file);
        EXPECT_FALSE (second.getStatus().success);
        Vantor::FileInputStream reader (file);
        EXPECT_FALSE (reader.getStatus().success);
        EXPECT_EQ (reader.readEntireStreamAsString().getNumBytes(), 0);
    }
    FileOutputStream again (file);
    EXPECT_TRUE (again.getStatus().success);
}
