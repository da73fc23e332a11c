#include "core/platform/SpecialFolders.h"

#include "core/platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Vantor
{
namespace
{
std::string absoluteEnvironmentPath (const char* name)
{
    const char* value = std::getenv (name);
    if (value == nullptr || value[0] != '/') // relative XDG values are to be ignored
        return {};
    std::string path (value);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string withHome (const char* relative)
{
    const std::string home = SpecialFolders::getHome();
    return home.empty() ? std::string() : (home == "/" ? std::string() : home) + "/" + relative;
}

std::string parentOf (const std::string& path)
{
    const auto slash = path.find_last_of ('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string ("/") : path.substr (0, slash);
}

// One value of user-dirs.dirs: XDG_<KEY>_DIR="$HOME/Folder" or an absolute path in quotes.
std::string readUserDirsFile (const std::string& variable)
{
    std::string config = absoluteEnvironmentPath ("XDG_CONFIG_HOME");
    if (config.empty())
        config = withHome (".config");
    if (config.empty())
        return {};

    std::ifstream in (config + "/user-dirs.dirs");
    std::string line;
    while (std::getline (in, line))
    {
        const auto start = line.find_first_not_of (" \t");
        if (start == std::string::npos || line[start] == '#' || line.compare (start, variable.size(), variable) != 0)
            continue;
        auto rest = line.substr (start + variable.size());
        const auto eq = rest.find ('=');
        if (eq == std::string::npos || rest.find_first_not_of (" \t") != eq)
            continue;
        rest = rest.substr (eq + 1);
        const auto open = rest.find ('"');
        const auto close = open == std::string::npos ? open : rest.find ('"', open + 1);
        if (close == std::string::npos)
            continue;
        std::string value = rest.substr (open + 1, close - open - 1);
        if (value.rfind ("$HOME", 0) == 0)
        {
            const std::string home = SpecialFolders::getHome();
            if (home.empty())
                return {};
            value = home + value.substr (5);
        }
        if (value.empty() || value[0] != '/')
            continue;
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        return value;
    }
    return {};
}

// $XDG_DATA_DIRS (its absolute entries), else the XDG default; never empty.
std::vector<std::string> getDataDirectories()
{
    std::vector<std::string> folders;
    if (const char* value = std::getenv ("XDG_DATA_DIRS"); value != nullptr)
    {
        const std::string list (value);
        for (size_t start = 0; start <= list.size();)
        {
            auto end = list.find (':', start);
            if (end == std::string::npos)
                end = list.size();
            std::string folder = list.substr (start, end - start);
            while (folder.size() > 1 && folder.back() == '/')
                folder.pop_back();
            if (!folder.empty() && folder[0] == '/')
                folders.push_back (folder);
            start = end + 1;
        }
    }
    if (folders.empty())
        folders = {"/usr/local/share", "/usr/share"};
    return folders;
}

bool makePrivateFolders (const std::string& path)
{
    struct stat info;
    if (::stat (path.c_str(), &info) == 0)
    {
        if (!S_ISDIR (info.st_mode))
            return false;
        return (info.st_mode & 077) == 0 || ::chmod (path.c_str(), 0700) == 0;
    }

    const std::string parent = parentOf (path);
    if (parent.empty() || parent == path)
        return false;
    if (::stat (parent.c_str(), &info) != 0 && !makePrivateFolders (parent))
        return false;
    return (::mkdir (path.c_str(), 0700) == 0 || errno == EEXIST) && ::chmod (path.c_str(), 0700) == 0;
}

std::string readLink (const char* link)
{
    std::vector<char> buffer (1024);
    for (;;)
    {
        const ssize_t n = ::readlink (link, buffer.data(), buffer.size());
        if (n < 0)
            return {};
        if ((size_t)n < buffer.size())
            return std::string (buffer.data(), (size_t)n);
        buffer.resize (buffer.size() * 2);
    }
}

// The mapped file that holds an address. dladdr names the main program by its argv[0], which can
// be relative, so the process's own map is asked first.
std::string mappedFileOf (const void* address)
{
    const auto target = (std::uintptr_t)address;
    std::ifstream maps ("/proc/self/maps");
    std::string line;
    while (std::getline (maps, line))
    {
        unsigned long long start = 0, end = 0;
        if (std::sscanf (line.c_str(), "%llx-%llx", &start, &end) != 2 || target < start || target >= end)
            continue;
        const auto slash = line.find ('/');
        if (slash == std::string::npos)
            return {};
        std::string path = line.substr (slash);
        const std::string deleted = " (deleted)";
        if (path.size() > deleted.size() && path.compare (path.size() - deleted.size(), deleted.size(), deleted) == 0)
            path.resize (path.size() - deleted.size());
        return path;
    }
    return {};
}
} // namespace

std::string SpecialFolders::getHome()
{
    if (const char* home = std::getenv ("HOME"); home != nullptr && home[0] == '/')
    {
        std::string path (home);
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        return path;
    }

    std::vector<char> buffer (16384);
    passwd entry;
    passwd* found = nullptr;
    if (::getpwuid_r (::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return {};
    return std::string (found->pw_dir);
}

std::string SpecialFolders::getUserDirectory (const std::string& key, const std::string& fallbackName)
{
    const std::string variable = "XDG_" + key + "_DIR";
    std::string path = absoluteEnvironmentPath (variable.c_str());
    if (path.empty())
        path = readUserDirsFile (variable);
    if (path.empty())
        path = withHome (fallbackName.c_str());
    return path;
}

std::string SpecialFolders::getUserApplicationData()
{
    const std::string path = absoluteEnvironmentPath ("XDG_CONFIG_HOME");
    return path.empty() ? withHome (".config") : path;
}

std::string SpecialFolders::findShareFolder (const std::string& startFolder)
{
    std::string folder = startFolder;
    for (int level = 0; level <= 8 && !folder.empty(); ++level)
    {
        const std::string candidate = (folder == "/" ? std::string() : folder) + "/share";
        if (FileSystem::isDirectoryMode (FileSystem::getAttributes (candidate)))
            return candidate;
        const std::string up = parentOf (folder);
        if (up == folder)
            break;
        folder = up;
    }
    return {};
}

std::string SpecialFolders::getBundleResourcesFolder (const std::string& binaryFile)
{
    const auto endsWith = [] (const std::string& text, const std::string& end)
    { return text.size() > end.size() && text.compare (text.size() - end.size(), end.size(), end) == 0; };
    const auto nameOf = [] (const std::string& path) { return path.substr (path.find_last_of ('/') + 1); };

    // <name>.lv2/<binary>
    const std::string folder = parentOf (binaryFile);
    if (endsWith (nameOf (folder), ".lv2"))
        return folder;
    // <name>.vst3/Contents/<architecture>-linux/<binary>
    const std::string contents = parentOf (folder);
    if (nameOf (contents) == "Contents" && endsWith (nameOf (parentOf (contents)), ".vst3"))
        return contents + "/Resources";
    return {};
}

std::vector<std::string> SpecialFolders::getDataFoldersOf (const std::string& binaryFile)
{
    std::vector<std::string> folders;
    const auto add = [&folders] (const std::string& folder)
    {
        if (!folder.empty() && std::find (folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back (folder);
    };
    add (getBundleResourcesFolder (binaryFile));
    add (findShareFolder (parentOf (binaryFile)));
    const std::string home = absoluteEnvironmentPath ("XDG_DATA_HOME");
    add (home.empty() ? withHome (".local/share") : home);
    for (const auto& folder : getDataDirectories())
        add (folder);
    return folders;
}

std::vector<std::string> SpecialFolders::getCommonApplicationDataFolders()
{
    return getDataFoldersOf (getModuleFile ((const void*)&SpecialFolders::getCommonApplicationData));
}

std::string SpecialFolders::getCommonApplicationData()
{
    const std::string found =
        findShareFolder (parentOf (getModuleFile ((const void*)&SpecialFolders::getCommonApplicationData)));
    return found.empty() ? getDataDirectories().front() : found;
}

std::string SpecialFolders::findCommonApplicationData (const std::string& relativePath)
{
    for (const auto& folder : getCommonApplicationDataFolders())
        if (FileSystem::getAttributes (folder + relativePath) != FileSystem::invalidAttributes)
            return folder;
    return {};
}

std::string SpecialFolders::getPrivateDataHome()
{
    std::string path = absoluteEnvironmentPath ("XDG_DATA_HOME");
    if (path.empty())
        path = withHome (".local/share");
    if (path.empty() || !makePrivateFolders (path))
        return {};
    return path;
}

std::string SpecialFolders::getProgramsFolder()
{
    return "/usr";
}

std::string SpecialFolders::getTemporaryFolder()
{
    std::string path = absoluteEnvironmentPath ("TMPDIR");
    return path.empty() ? std::string ("/tmp") : path;
}

std::string SpecialFolders::getExecutableFile()
{
    return readLink ("/proc/self/exe");
}

std::string SpecialFolders::getModuleFile (const void* address)
{
    std::string path = mappedFileOf (address);
    if (!path.empty())
        return path;

    Dl_info info{};
    if (::dladdr (address, &info) != 0 && info.dli_fname != nullptr && info.dli_fname[0] == '/')
        return info.dli_fname;
    return getExecutableFile();
}
} // namespace Vantor
