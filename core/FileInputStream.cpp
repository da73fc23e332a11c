#include "core/FileInputStream.h"

#include "core/platform/FileHandle.h"

#include <cerrno>

namespace Vantor
{
FileInputStream::FileInputStream (const File& fileToRead)
    : file (fileToRead), handle (std::make_unique<FileHandle>()), status (true, "OK")
{
    const char* path = file.getPath().toUTF8();
    if (path == nullptr)
        errno = ENOENT; // a null File names nothing
    if (path == nullptr || !handle->openForReading (path))
    {
        status = File::getLastSystemErrorResult();
        if (status.success)
            status = Result (false, "Cannot open file");
    }
}

FileInputStream::~FileInputStream() = default;

void FileInputStream::close()
{
    handle->close();
}

int FileInputStream::read (void* destination, int numBytes)
{
    if (needsSeek)
    {
        if (handle->seekFromStart (position) < 0)
            return 0;
        needsSeek = false;
    }
    if (!handle->isOpen() || numBytes <= 0)
        return 0;

    const std::int64_t n = handle->read (destination, numBytes);
    if (n < 0)
    {
        status = File::getLastSystemErrorResult();
        return 0;
    }
    position += n;
    return (int)n;
}

bool FileInputStream::setPosition (std::int64_t newPosition)
{
    if (newPosition == position)
        return true;

    const std::int64_t total = getTotalLength();
    if (newPosition > total)
        newPosition = total;
    if (newPosition < 0)
        newPosition = 0;
    if (newPosition != position)
    {
        position = newPosition;
        needsSeek = true;
    }
    return true;
}

bool FileInputStream::isExhausted()
{
    return position >= getTotalLength();
}

std::int64_t FileInputStream::getTotalLength()
{
    // The open file's own size: a replacement written beside it and renamed over does not change
    // what this stream reads.
    if (handle->isOpen())
    {
        const std::int64_t size = handle->getSize();
        return size < 0 ? 0 : size;
    }
    return file.getSize();
}
} // namespace Vantor
