#pragma once

#include "core/common/Uncopyable.h"

#include <cstdint>
#include <string>

namespace Vantor
{
/**
    An open POSIX file descriptor for the file streams, closed on destruction.

    Writers hold an exclusive and readers a shared advisory lock (flock), so that while one stream
    writes a file no other stream of this program reads or writes it, as the streams expect.
    Failures leave their reason in errno. Blocking file I/O: never on the audio thread.
*/
class FileHandle : private Uncopyable
{
public:
    FileHandle() = default;
    ~FileHandle();

    /** Opens or creates for writing, keeping the contents. */
    bool openForWriting (const std::string& path);
    /** Opens an existing file for reading. */
    bool openForReading (const std::string& path);
    /** Creates a new file that must not exist yet, with the given permission bits. */
    bool createExclusive (const std::string& path, unsigned permissions);

    bool isOpen() const noexcept { return fd >= 0; }

    /** Writes all bytes unless an error stops it; returns the count written. */
    std::int64_t write (const void* data, std::int64_t numBytes);
    /** Reads until numBytes, the end of the file or an error; returns the count read, -1 on error. */
    std::int64_t read (void* destination, std::int64_t numBytes);

    /** Moves the file pointer; returns the new offset or -1. */
    std::int64_t seekFromStart (std::int64_t offset);
    std::int64_t seekToEnd();
    std::int64_t getFilePointer();

    std::int64_t getSize();
    bool sync();
    bool truncateAtFilePointer();
    bool setPermissions (unsigned permissions);

    /** Closes the descriptor; false when the close reported an error. */
    bool close();

private:
    bool lock (bool exclusive);

    int fd = -1;
};
} // namespace Vantor
