#include "online/SessionFile.h"

#include "core/AES128.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using Bytes = Vantor::AES128::Bytes;

void toBytes (const std::string& text, Bytes& bytes)
{
    bytes.reallocate ((std::int64_t) text.size());
    if (!text.empty())
        std::memcpy (bytes.getData(), text.data(), text.size());
}

std::string fromBytes (const Bytes& bytes)
{
    return std::string (reinterpret_cast<const char*> (bytes.getData()), (size_t) bytes.getCount());
}

bool writeAll (int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write (fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += (size_t) n;
    }
    return true;
}
} // namespace

std::string SessionFile::encrypt (const std::string& plainText, const std::string& key)
{
    Bytes plain, keyBytes, out;
    toBytes (plainText, plain);
    toBytes (key, keyBytes);
    Vantor::AES128::encryptECB (plain, out, keyBytes);
    return fromBytes (out);
}

std::optional<std::string> SessionFile::decrypt (const std::string& stored, const std::string& key)
{
    if (stored.empty() || stored.size() % 16 != 0)
        return std::nullopt;
    Bytes input, keyBytes, out;
    toBytes (stored, input);
    toBytes (key, keyBytes);
    if (!Vantor::AES128::decryptECB (input, out, keyBytes))
        return std::nullopt;
    return fromBytes (out);
}

std::optional<std::vector<std::string>> SessionFile::split (const std::string& text)
{
    if (text.find ('|') == std::string::npos)
        return std::nullopt;
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;)
    {
        const size_t bar = text.find ('|', start);
        pieces.push_back (text.substr (start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return pieces;
        start = bar + 1;
    }
}

std::optional<std::string> SessionFile::readFile (const std::string& path)
{
    const int fd = ::open (path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::optional<std::string> result;
    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_size <= maxFileSize)
    {
        std::string bytes ((size_t) info.st_size, '\0');
        size_t done = 0;
        while (done < bytes.size())
        {
            const ssize_t n = ::read (fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += (size_t) n;
        }
        bytes.resize (done);
        result = std::move (bytes);
    }
    ::close (fd);
    return result;
}

bool SessionFile::ensurePrivateFolder (const std::string& folder)
{
    if (folder.empty() || folder[0] != '/')
        return false;
    for (size_t slash = folder.find ('/', 1);; slash = folder.find ('/', slash + 1))
    {
        const std::string part = folder.substr (0, slash);
        if (::mkdir (part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info {};
    return ::stat (folder.c_str(), &info) == 0 && S_ISDIR (info.st_mode)
           && ((info.st_mode & 0077) == 0 || ::chmod (folder.c_str(), 0700) == 0);
}

std::string SessionFile::writePrivateFile (const std::string& path, const std::string& bytes)
{
    const size_t slash = path.rfind ('/');
    if (slash == std::string::npos || !ensurePrivateFolder (path.substr (0, slash)))
        return "Error writing file: " + path;
    const std::string temporary = path + ".tmp" + std::to_string ((long) ::getpid());
    ::unlink (temporary.c_str());
    const int fd = ::open (temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return "Error writing file: " + path;
    const bool written = writeAll (fd, bytes) && ::fsync (fd) == 0;
    const bool closed = ::close (fd) == 0;
    if (!written || !closed || ::rename (temporary.c_str(), path.c_str()) != 0)
    {
        ::unlink (temporary.c_str());
        return "Error writing file: " + path;
    }
    return {};
}

bool SessionFile::removeFile (const std::string& path)
{
    return ::unlink (path.c_str()) == 0 || errno == ENOENT;
}
