#include "core/platform/FileHandle.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vantor
{
namespace
{
// A single read or write call moves at most this much, so 64-bit counts never overflow ssize_t.
constexpr std::int64_t maxChunk = 1 << 30;
} // namespace

FileHandle::~FileHandle()
{
    close();
}

bool FileHandle::lock (bool exclusive)
{
    if (::flock (fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0)
        return true;
    // Only a conflicting holder is a refusal; file systems without flock do not stop the stream.
    if (errno != EWOULDBLOCK)
        return true;
    close();
    errno = EBUSY;
    return false;
}

bool FileHandle::openForWriting (const std::string& path)
{
    close();
    fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    return fd >= 0 && lock (true);
}

bool FileHandle::openForReading (const std::string& path)
{
    close();
    fd = ::open (path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !lock (false))
        return false;

    struct stat info;
    if (::fstat (fd, &info) == 0 && S_ISDIR (info.st_mode))
    {
        close();
        errno = EISDIR;
        return false;
    }
    ::posix_fadvise (fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return true;
}

bool FileHandle::createExclusive (const std::string& path, unsigned permissions)
{
    close();
    fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, (mode_t)permissions);
    return fd >= 0 && lock (true);
}

std::int64_t FileHandle::write (const void* data, std::int64_t numBytes)
{
    if (fd < 0)
    {
        errno = EBADF;
        return 0;
    }

    std::int64_t done = 0;
    const auto* bytes = static_cast<const char*> (data);
    while (done < numBytes)
    {
        const std::int64_t chunk = numBytes - done < maxChunk ? numBytes - done : maxChunk;
        const ssize_t n = ::write (fd, bytes + done, (size_t)chunk);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        if (n == 0)
        {
            errno = EIO;
            break;
        }
        done += n;
    }
    return done;
}

std::int64_t FileHandle::read (void* destination, std::int64_t numBytes)
{
    if (fd < 0)
    {
        errno = EBADF;
        return -1;
    }

    std::int64_t done = 0;
    auto* bytes = static_cast<char*> (destination);
    while (done < numBytes)
    {
        const std::int64_t chunk = numBytes - done < maxChunk ? numBytes - done : maxChunk;
        const ssize_t n = ::read (fd, bytes + done, (size_t)chunk);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return done > 0 ? done : -1;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

std::int64_t FileHandle::seekFromStart (std::int64_t offset)
{
    return fd < 0 ? -1 : (std::int64_t)::lseek (fd, (off_t)offset, SEEK_SET);
}

std::int64_t FileHandle::seekToEnd()
{
    return fd < 0 ? -1 : (std::int64_t)::lseek (fd, 0, SEEK_END);
}

std::int64_t FileHandle::getFilePointer()
{
    return fd < 0 ? -1 : (std::int64_t)::lseek (fd, 0, SEEK_CUR);
}

std::int64_t FileHandle::getSize()
{
    struct stat info;
    if (fd < 0 || ::fstat (fd, &info) != 0)
        return -1;
    return (std::int64_t)info.st_size;
}

bool FileHandle::sync()
{
    if (fd < 0)
        return false;
    while (::fsync (fd) != 0)
    {
        if (errno == EINVAL || errno == EROFS)
            return true; // pipes and read-only mounts have nothing to sync
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool FileHandle::truncateAtFilePointer()
{
    const std::int64_t at = getFilePointer();
    return at >= 0 && ::ftruncate (fd, (off_t)at) == 0;
}

bool FileHandle::setPermissions (unsigned permissions)
{
    return fd >= 0 && ::fchmod (fd, (mode_t)permissions) == 0;
}

bool FileHandle::close()
{
    if (fd < 0)
        return true;
    const int result = ::close (fd); // the lock goes with the descriptor
    fd = -1;
    return result == 0;
}
} // namespace Vantor
