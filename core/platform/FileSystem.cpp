#include "core/platform/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Vantor
{
std::uint32_t FileSystem::getAttributes (const std::string& path)
{
    struct stat info;
    if (path.empty() || ::stat (path.c_str(), &info) != 0)
        return invalidAttributes;
    return (std::uint32_t)info.st_mode;
}

bool FileSystem::isDirectoryMode (std::uint32_t attributes)
{
    return attributes != invalidAttributes && S_ISDIR ((mode_t)attributes);
}

std::int64_t FileSystem::getSize (const std::string& path)
{
    struct stat info;
    if (path.empty() || ::stat (path.c_str(), &info) != 0 || S_ISDIR (info.st_mode))
        return 0;
    return (std::int64_t)info.st_size;
}

bool FileSystem::createSingleDirectory (const std::string& path)
{
    return ::mkdir (path.c_str(), 0777) == 0;
}

bool FileSystem::isMissing (const std::string& path)
{
    struct stat info;
    return path.empty() || (::lstat (path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR));
}

bool FileSystem::removeEntry (const std::string& path)
{
    struct stat info;
    if (::lstat (path.c_str(), &info) != 0)
        return errno == ENOENT;
    return (S_ISDIR (info.st_mode) ? ::rmdir (path.c_str()) : ::unlink (path.c_str())) == 0;
}

bool FileSystem::replaceEntry (const std::string& from, const std::string& to)
{
    if (::rename (from.c_str(), to.c_str()) != 0)
        return false;

    const auto slash = to.find_last_of ('/');
    const std::string folder = slash == std::string::npos ? std::string (".")
                               : slash == 0               ? std::string ("/")
                                                          : to.substr (0, slash);
    const int fd = ::open (folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync (fd); // some file systems refuse to sync a folder; the rename itself has happened
        ::close (fd);
    }
    return true;
}

std::string FileSystem::describeError (int errorNumber)
{
    char buffer[256] = {};
    // GNU strerror_r may return a static text instead of filling the buffer.
    const char* text = ::strerror_r (errorNumber, buffer, sizeof (buffer));
    return text != nullptr ? std::string (text) : std::string (buffer);
}

std::string FileSystem::getCurrentWorkingDirectory()
{
    std::vector<char> buffer (1024);
    while (::getcwd (buffer.data(), buffer.size()) == nullptr)
    {
        if (errno != ERANGE)
            return {};
        buffer.resize (buffer.size() < 4096 ? 4096 : buffer.size() + 1024);
    }
    return std::string (buffer.data());
}
} // namespace Vantor
