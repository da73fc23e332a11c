#include "core/File.h"
#include "core/DirectoryIterator.h"
#include "core/common/Array.h"
#include "core/platform/SpecialFolders.h"
#include "tests/core/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

using Vantor::File;
using Vantor::String;
using VantorTest::ScopedEnvironment;
using VantorTest::ScopedWorkingDirectory;
using VantorTest::TemporaryFolder;

namespace
{
std::string pathOf (const File& f)
{
    return f.getPath().isNull() ? std::string ("<null path>") : std::string (f.getPath().toUTF8());
}

std::string text (const String& s)
{
    return s.isNull() ? std::string ("<null text>") : std::string (s.toUTF8());
}

File at (const std::string& path)
{
    return File (path.c_str());
}

unsigned modeOf (const std::string& path)
{
    struct stat info;
    return ::stat (path.c_str(), &info) == 0 ? (unsigned)(info.st_mode & 0777) : 0u;
}
} // namespace

TEST (File, NormalisesPathsAgainstTheWorkingDirectory)
{
    TemporaryFolder tmp;
    const std::string work = tmp / "work";
    std::filesystem::create_directory (work);
    ScopedWorkingDirectory cwd (work);

    const struct
    {
        const char* input;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"/data/banks/", "/data/banks"},
        {"/", "/"},
        {"a/b", work + "/a/b"},
        {"./a", work + "/a"},
        {"../a", tmp.path + "/a"},
        {"a/../b", work + "/a/../b"},
        {"${nope}/x", ""},
        {"${DOCUMENTS}/x", ""},
        {"${documents", work + "/${documents"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (pathOf (File (c.input)), c.expected) << c.input;

    EXPECT_EQ (pathOf (File::getCurrentWorkingDirectory()), work);
    EXPECT_EQ (pathOf (File ("${current_working_directory}/x")), work + "/x");
}

TEST (File, ChildParentAndNames)
{
    const File base ("/a/b");
    const struct
    {
        const char* relative;
        const char* expected;
    } children[] = {
        {"..", "/a"},
        {"../../c", "/c"},
        {"/x", "/x"},
        {".hidden", "/a/b/.hidden"},
        {"./c/../d", "/a/b/c/../d"},
        {"...", "/a/b/..."},
        {"../../../..", "/"},
    };
    for (const auto& c : children)
        EXPECT_EQ (pathOf (base.getChildFile (c.relative)), c.expected) << c.relative;

    EXPECT_EQ (pathOf (File ("/a").getParentDirectory()), "/");
    EXPECT_EQ (pathOf (File ("/").getParentDirectory()), "/");
    EXPECT_EQ (text (File ("/a").getPathWithTrailingSeparator()), "/a/");
    EXPECT_EQ (text (File ("/").getPathWithTrailingSeparator()), "/");

    const struct
    {
        const char* path;
        const char *name, *stem, *extension, *bareExtension;
    } names[] = {
        {"/a/b.tar.gz", "b.tar.gz", "b.tar", ".gz", "gz"},
        {"/a.b/c", "c", "c", "", ""},
        {"/home/.profile", ".profile", ".profile", ".profile", "profile"},
        // A path written on Windows still gives its file name.
        {"/import/C:\\Banks\\My.bank", "My.bank", "My", ".bank", "bank"},
    };
    for (const auto& n : names)
    {
        const File f (n.path);
        EXPECT_EQ (text (f.getFileName()), n.name) << n.path;
        EXPECT_EQ (text (f.getFileName (false)), n.stem) << n.path;
        EXPECT_EQ (text (f.getFileExtension()), n.extension) << n.path;
        EXPECT_EQ (text (f.getFileExtension (false)), n.bareExtension) << n.path;
    }

    EXPECT_EQ (text (File ("").getFileName()), "");
    EXPECT_EQ (text (File ("").getFileExtension()), "");
    EXPECT_EQ (text (File::getSpecialLocation (16).getFileName()), "<null>");
    EXPECT_TRUE (File::getSpecialLocation (-1).getPath().isNull());
    EXPECT_EQ (File::findSpecialLocationType ("${documents}"), 1);
    EXPECT_EQ (File::findSpecialLocationType ("${Documents}"), -1);

    // This platform's names are case-sensitive; null paths equal nothing.
    EXPECT_TRUE (File ("/a/b") == File ("/a/b/"));
    EXPECT_FALSE (File ("/a/B") == File ("/a/b"));
    EXPECT_FALSE (File() == File());
}

TEST (File, SpecialLocationsFollowTheXdgFolders)
{
    TemporaryFolder tmp;
    const std::string home = tmp / "home";
    std::filesystem::create_directories (home + "/.config");
    ScopedEnvironment h ("HOME", home.c_str());
    ScopedEnvironment c ("XDG_CONFIG_HOME", nullptr);
    ScopedEnvironment d ("XDG_DOCUMENTS_DIR", nullptr);
    ScopedEnvironment m ("XDG_MUSIC_DIR", nullptr);
    ScopedEnvironment t ("TMPDIR", (tmp.path + "/scratch/").c_str());

    EXPECT_EQ (pathOf (File ("${home}")), home);
    EXPECT_EQ (pathOf (File ("${documents}/Banks")), home + "/Documents/Banks");
    EXPECT_EQ (pathOf (File ("${user_application_data}")), home + "/.config");
    EXPECT_EQ (pathOf (File ("${temp}")), tmp.path + "/scratch");

    TemporaryFolder::writeFile (home + "/.config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                                                  "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
                                                                  "XDG_MUSIC_DIR=\"/srv/music/\"\n");
    EXPECT_EQ (pathOf (File ("${documents}/Banks")), home + "/Dokumente/Banks");
    EXPECT_EQ (pathOf (File::getSpecialLocation (File::userMusicDirectory)), "/srv/music");

    ScopedEnvironment direct ("XDG_DOCUMENTS_DIR", (tmp.path + "/docs").c_str());
    EXPECT_EQ (pathOf (File::getSpecialLocation (File::userDocumentsDirectory)), tmp.path + "/docs");

    const std::string executable = std::filesystem::canonical ("/proc/self/exe").string();
    EXPECT_EQ (pathOf (File ("${current_executable_file}")), executable);
    EXPECT_EQ (pathOf (File::getSpecialLocation (File::hostApplicationPath)), executable);
    // The core library is linked into this test binary, so its module is the executable.
    EXPECT_EQ (pathOf (File::getModuleFile ((const void*)&File::getModuleFile)), executable);
}

TEST (File, SharedDocumentsAreAPrivateDataFolder)
{
    TemporaryFolder tmp;
    const std::string data = tmp / "data/home";
    ScopedEnvironment x ("XDG_DATA_HOME", data.c_str());

    EXPECT_EQ (pathOf (File::getSpecialLocation (File::commonDocumentsDirectory)), data);
    EXPECT_EQ (modeOf (data), 0700u);

    ::chmod (data.c_str(), 0755);
    File::getSpecialLocation (File::commonDocumentsDirectory);
    EXPECT_EQ (modeOf (data), 0700u);
}

TEST (File, MachineDataIsFoundBesideTheBinaryFirst)
{
    TemporaryFolder tmp;
    const std::string bundle = tmp / "prefix/lib/vst3/X.vst3/Contents/x86_64-linux";
    std::filesystem::create_directories (bundle);
    EXPECT_EQ (Vantor::SpecialFolders::findShareFolder (bundle), "");
    std::filesystem::create_directories (tmp / "prefix/share");
    EXPECT_EQ (Vantor::SpecialFolders::findShareFolder (bundle), tmp / "prefix/share");
    std::filesystem::create_directories (bundle + "/share");
    EXPECT_EQ (Vantor::SpecialFolders::findShareFolder (bundle), bundle + "/share");

    EXPECT_TRUE (File::getSpecialLocation (File::commonApplicationDataDirectory).isAbsolutePath());
}

TEST (File, MachineDataFoldersGoFromTheBundleToTheXdgDataFolders)
{
    TemporaryFolder tmp;
    const std::string vst3 = tmp / "prefix/lib/vst3/X.vst3/Contents/x86_64-linux";
    const std::string lv2 = tmp / "home/.lv2/X.lv2";
    std::filesystem::create_directories (vst3);
    std::filesystem::create_directories (lv2);
    std::filesystem::create_directories (tmp / "prefix/share");
    ScopedEnvironment home ("HOME", (tmp / "home").c_str());
    ScopedEnvironment dataHome ("XDG_DATA_HOME", nullptr);
    ScopedEnvironment dataDirs ("XDG_DATA_DIRS", (tmp / "a" + ":relative:" + tmp / "b/").c_str());

    using Folders = std::vector<std::string>;
    using Vantor::SpecialFolders;
    EXPECT_EQ (SpecialFolders::getDataFoldersOf (vst3 + "/X.so"),
               (Folders{tmp / "prefix/lib/vst3/X.vst3/Contents/Resources", tmp / "prefix/share",
                        tmp / "home/.local/share", tmp / "a", tmp / "b"}));
    EXPECT_EQ (SpecialFolders::getDataFoldersOf (lv2 + "/X.so"),
               (Folders{lv2, tmp / "home/.local/share", tmp / "a", tmp / "b"}));

    // Only a real bundle's layout counts, and the XDG defaults stand in for unset variables.
    ScopedEnvironment ownDataHome ("XDG_DATA_HOME", (tmp / "data").c_str());
    ScopedEnvironment noDataDirs ("XDG_DATA_DIRS", nullptr);
    EXPECT_EQ (SpecialFolders::getDataFoldersOf (tmp / "home/.lv2/X.so"),
               (Folders{tmp / "data", "/usr/local/share", "/usr/share"}));
    EXPECT_EQ (SpecialFolders::getBundleResourcesFolder (tmp / "X.vst3/x86_64-linux/X.so"), "");
    EXPECT_EQ (SpecialFolders::getBundleResourcesFolder (tmp / ".lv2/X.so"), "");
}

TEST (File, AMachineDataPathNamesTheFirstFolderThatHoldsIt)
{
    TemporaryFolder tmp;
    ScopedEnvironment dataHome ("XDG_DATA_HOME", (tmp / "home").c_str());
    ScopedEnvironment dataDirs ("XDG_DATA_DIRS", (tmp / "a" + ":" + tmp / "b").c_str());
    const String relative ("/Vendor Test/Product/Resources");

    // Held nowhere: the plain machine-wide folder, as before.
    EXPECT_EQ (pathOf (File (String ("${common_application_data}") + relative)),
               pathOf (File::getSpecialLocation (File::commonApplicationDataDirectory)) + text (relative));

    std::filesystem::create_directories (tmp / "b/Vendor Test/Product/Resources");
    EXPECT_EQ (pathOf (File (String ("${common_application_data}") + relative)), tmp / "b/Vendor Test/Product/Resources");
    std::filesystem::create_directories (tmp / "home/Vendor Test/Product/Resources");
    EXPECT_EQ (pathOf (File (String ("${common_application_data}") + relative)),
               tmp / "home/Vendor Test/Product/Resources");
    EXPECT_EQ (Vantor::SpecialFolders::findCommonApplicationData ("/Vendor Test/Product/Manual"), "");
}

TEST (File, CreatesFoldersAndFiles)
{
    TemporaryFolder tmp;
    const File deep = at (tmp / "x/y/z");
    auto r = deep.createDirectory();
    EXPECT_TRUE (r.success);
    EXPECT_EQ (text (r.message), "OK");
    EXPECT_TRUE (deep.existsAsDirectory());
    r = deep.createDirectory();
    EXPECT_TRUE (r.success);
    EXPECT_EQ (text (r.message), "Directory already exists");

    const File made = at (tmp / "p/q/new.bank");
    r = made.create();
    EXPECT_TRUE (r.success) << text (r.message);
    EXPECT_TRUE (made.existsAsFile());
    EXPECT_EQ (made.getSize(), 0);

    TemporaryFolder::writeFile (tmp / "kept.txt", "keep me");
    r = at (tmp / "kept.txt").create();
    EXPECT_TRUE (r.success);
    EXPECT_EQ (text (r.message), "File already exists");
    EXPECT_EQ (TemporaryFolder::readFile (tmp / "kept.txt"), "keep me");

    r = at (tmp / "kept.txt").createDirectory();
    EXPECT_FALSE (r.success);
    EXPECT_EQ (text (r.message), std::strerror (EEXIST));

    r = at (tmp / "kept.txt/inner/file").create();
    EXPECT_FALSE (r.success);
    EXPECT_FALSE (text (r.message).empty());

    // A null File (a lookup that found nothing) has no parent to make.
    for (const auto& made : {File().create(), File().createDirectory(), File ("").createDirectory()})
    {
        EXPECT_FALSE (made.success);
        EXPECT_EQ (text (made.message), "Cannot create parent directory");
    }
}

TEST (File, QueriesAndDeletion)
{
    TemporaryFolder tmp;
    TemporaryFolder::writeFile (tmp / "hundred", std::string (100, 'x'));
    TemporaryFolder::writeFile (tmp / ".hidden", "h");
    std::filesystem::create_directories (tmp / "full/inside");
    std::filesystem::create_directory_symlink (tmp / "full", tmp / "link");

    const File file = at (tmp / "hundred"), folder = at (tmp / "full"), missing = at (tmp / "missing"), empty ("");
    EXPECT_TRUE (file.existsAsFile() && !file.existsAsDirectory() && !file.isHidden());
    EXPECT_EQ (file.getSize(), 100);
    EXPECT_TRUE (folder.isDirectory() && !folder.isFile());
    EXPECT_EQ (folder.getSize(), 0);
    EXPECT_FALSE (missing.exists() || missing.existsAsFile() || missing.existsAsDirectory());
    EXPECT_EQ (missing.getAttributes(), 0xffffffffu);
    EXPECT_TRUE (at (tmp / ".hidden").isHidden());
    EXPECT_FALSE (empty.exists());

    auto r = empty.deleteFile();
    EXPECT_TRUE (r.success);
    EXPECT_EQ (text (r.message), "OK");
    r = missing.deleteFile();
    EXPECT_TRUE (r.success);
    EXPECT_EQ (text (r.message), "OK");

    r = folder.deleteFile();
    EXPECT_FALSE (r.success);
    EXPECT_EQ (text (r.message), std::strerror (ENOTEMPTY));
    EXPECT_TRUE (folder.exists());

    // A link goes, not what it points to.
    EXPECT_TRUE (at (tmp / "link").deleteFile().success);
    EXPECT_FALSE (std::filesystem::exists (std::filesystem::symlink_status (tmp / "link")));
    EXPECT_TRUE (at (tmp / "full/inside").exists());

    r = file.deleteFile();
    EXPECT_TRUE (r.success);
    EXPECT_TRUE (r.message.isNull());
    EXPECT_FALSE (file.exists());
}

TEST (File, ListsAFolderKeepingNameBytes)
{
    TemporaryFolder tmp;
    const std::string odd = "bad\xff"
                            "name.bank"; // not UTF-8: must still name the same file
    TemporaryFolder::writeFile (tmp / "a.bank", "");
    TemporaryFolder::writeFile (tmp / odd, "");
    std::filesystem::create_directory (tmp / "sub");

    std::set<std::string> seen;
    auto it = at (tmp.path).getDirectoryIterator();
    while (it.hasNext())
    {
        const File f = it.next();
        seen.insert (pathOf (f));
        EXPECT_TRUE (f.exists()) << pathOf (f);
    }
    const std::set<std::string> expected = {tmp / ".", tmp / "..", tmp / "a.bank", tmp / odd, tmp / "sub"};
    EXPECT_EQ (seen, expected);
    EXPECT_TRUE (it.next().getPath().isNull());

    // A file lists its folder; a folder that cannot be read lists nothing.
    auto ofFile = at (tmp / "a.bank").getDirectoryIterator();
    int count = 0;
    while (ofFile.hasNext() && ofFile.next().exists())
        ++count;
    EXPECT_EQ (count, 5);
    EXPECT_FALSE (at (tmp / "no/such").getDirectoryIterator().hasNext());
}

TEST (File, ComparatorPutsFoldersFirstThenNamesIgnoringCase)
{
    TemporaryFolder tmp;
    TemporaryFolder::writeFile (tmp / "b.bank", "");
    TemporaryFolder::writeFile (tmp / "a.bank", "");
    std::filesystem::create_directory (tmp / "C folder");
    std::filesystem::create_directory (tmp / "A folder");

    Vantor::Array<File> files;
    for (const char* name : {"b.bank", "C folder", "a.bank", "A folder"})
        files.add (at (tmp / name));
    files.sort (File::CaseInsensitiveTypeAndNameComparator::getInstance(), true);

    std::vector<std::string> order;
    for (int i = 0; i < files.size(); ++i)
        order.push_back (text (files.getReference (i).getFileName()));
    EXPECT_EQ (order, (std::vector<std::string>{"A folder", "C folder", "a.bank", "b.bank"}));

    const auto& comparator = File::CaseInsensitiveTypeAndNameComparator::getInstance();
    EXPECT_TRUE (comparator.equals (at (tmp / "A.BANK"), at (tmp / "a.bank")));
    EXPECT_FALSE (comparator.equals (at (tmp / "a.bank"), at (tmp / "b.bank")));
}

TEST (File, SystemErrorsAndTemporaryData)
{
    errno = 0;
    auto r = File::getLastSystemErrorResult();
    EXPECT_TRUE (r.success);
    EXPECT_EQ (text (r.message), "OK");
    errno = ENOENT;
    r = File::getLastSystemErrorResult();
    EXPECT_FALSE (r.success);
    EXPECT_EQ (r.code, 0);
    EXPECT_EQ (text (r.message), std::strerror (ENOENT));

    const char bytes[] = "zip\0bytes";
    std::FILE* f = File::writeToTemporaryFile (bytes, sizeof (bytes));
    ASSERT_NE (f, nullptr);
    char back[sizeof (bytes)] = {};
    EXPECT_EQ (std::fread (back, 1, sizeof (back), f), sizeof (bytes));
    EXPECT_EQ (std::memcmp (back, bytes, sizeof (bytes)), 0);
    std::fclose (f);
}

TEST (File, TemporaryDataThatCannotBeWrittenGivesNoFile)
{
    // A file size limit makes the bytes that stdio still buffers fail when they go out.
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    limited.rlim_cur = 1000;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &limited), 0);

    const std::vector<unsigned char> bytes (3000, 7);
    std::FILE* f = File::writeToTemporaryFile (bytes.data(), (std::int64_t)bytes.size());

    setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, previousHandler);
    EXPECT_EQ (f, nullptr);
    if (f != nullptr)
        std::fclose (f);
}
