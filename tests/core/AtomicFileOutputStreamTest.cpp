#include "core/AtomicFileOutputStream.h"
#include "tests/core/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

using Vantor::AtomicFileOutputStream;
using Vantor::File;
using Vantor::String;
using VantorTest::TemporaryFolder;

namespace
{
int entriesIn (const std::string& folder)
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator (folder))
        ++n;
    return n;
}

unsigned modeOf (const std::string& path)
{
    struct stat info;
    return ::stat (path.c_str(), &info) == 0 ? (unsigned)(info.st_mode & 0777) : 0u;
}
} // namespace

TEST (AtomicFileOutputStream, ReplacesTheWholeFileOnCommit)
{
    TemporaryFolder tmp;
    const std::string path = tmp / "bank.json";
    TemporaryFolder::writeFile (path, std::string (500, 'o'));
    ::chmod (path.c_str(), 0640);
    {
        AtomicFileOutputStream out (File (path.c_str()));
        EXPECT_TRUE (out.getStatus().success);
        EXPECT_TRUE (out.writeText (String ("{\"a\": 1}\n")));
        EXPECT_EQ (TemporaryFolder::readFile (path), std::string (500, 'o')); // nothing visible yet
        const auto saved = out.commit();
        EXPECT_TRUE (saved.success) << saved.message.toUTF8();
        EXPECT_FALSE (out.write ("late", 4));
    }
    EXPECT_EQ (TemporaryFolder::readFile (path), "{\"a\": 1}\r\n");
    EXPECT_EQ (modeOf (path), 0640u);
    EXPECT_EQ (entriesIn (tmp.path), 1); // no temporary file left beside it

    AtomicFileOutputStream fresh (File ((tmp / "new.json").c_str()));
    fresh << "x";
    EXPECT_TRUE (fresh.commit().success);
    EXPECT_EQ (TemporaryFolder::readFile (tmp / "new.json"), "x");
}

TEST (AtomicFileOutputStream, WithoutCommitTheOldFileStays)
{
    TemporaryFolder tmp;
    const std::string path = tmp / "settings";
    TemporaryFolder::writeFile (path, "old");
    {
        AtomicFileOutputStream out (File (path.c_str()));
        out.write ("new contents", 12);
    }
    EXPECT_EQ (TemporaryFolder::readFile (path), "old");
    EXPECT_EQ (entriesIn (tmp.path), 1);
}

TEST (AtomicFileOutputStream, AFailedWriteLeavesTheOldFileAndIsReported)
{
    TemporaryFolder tmp;
    const std::string path = tmp / "bindings";
    TemporaryFolder::writeFile (path, "old bindings");

    // A file-size limit makes the disk refuse the write part of the way through.
    rlimit previous{};
    ::getrlimit (RLIMIT_FSIZE, &previous);
    const auto oldHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ (::setrlimit (RLIMIT_FSIZE, &small), 0);

    Vantor::Result saved (true, "OK");
    {
        AtomicFileOutputStream out (File (path.c_str()), 1024);
        out.write (std::string (10000, 'n').data(), 10000);
        saved = out.commit();
    }
    ::setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, oldHandler);

    EXPECT_FALSE (saved.success);
    EXPECT_STREQ (saved.message.toUTF8(), std::strerror (EFBIG));
    EXPECT_EQ (TemporaryFolder::readFile (path), "old bindings");
    EXPECT_EQ (entriesIn (tmp.path), 1);
}

TEST (AtomicFileOutputStream, RefusesWhatItCannotReplace)
{
    TemporaryFolder tmp;
    std::filesystem::create_directory (tmp / "folder");
    AtomicFileOutputStream folder (File ((tmp / "folder").c_str()));
    EXPECT_FALSE (folder.getStatus().success);
    EXPECT_FALSE (folder.commit().success);
    EXPECT_TRUE (std::filesystem::is_directory (tmp / "folder"));

    AtomicFileOutputStream missing (File ((tmp / "no/such/file").c_str()));
    const auto r = missing.commit();
    EXPECT_FALSE (r.success);
    EXPECT_STREQ (r.message.toUTF8(), std::strerror (ENOENT));
}

TEST (AtomicFileOutputStream, ReplacesTheFileBehindALink)
{
    TemporaryFolder tmp;
    TemporaryFolder::writeFile (tmp / "real", "old");
    std::filesystem::create_symlink (tmp / "real", tmp / "link");
    AtomicFileOutputStream out (File ((tmp / "link").c_str()));
    out << "new";
    EXPECT_TRUE (out.commit().success);
    EXPECT_TRUE (std::filesystem::is_symlink (tmp / "link"));
    EXPECT_EQ (TemporaryFolder::readFile (tmp / "real"), "new");
}
