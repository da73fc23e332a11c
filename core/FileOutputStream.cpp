#include "core/FileOutputStream.h"

#include "core/platform/FileHandle.h"

#include <cerrno>

#include <cstring>

namespace Vantor
{
FileOutputStream::FileOutputStream (const File& fileToWrite, std::int64_t size)
    : file (fileToWrite), handle (std::make_unique<FileHandle>()), buffer (size), bufferSize (size)
{
    const char* path = file.getPath().toUTF8();
    if (path == nullptr)
        errno = ENOENT; // a null File names nothing
    if (path == nullptr || !handle->openForWriting (path))
    {
        recordSystemFailure();
        handle->close();
        return;
    }

    position = handle->seekToEnd();
    if (position < 0)
    {
        recordSystemFailure();
        handle->close();
        position = 0;
    }
}

FileOutputStream::~FileOutputStream()
{
    close();
}

bool FileOutputStream::isOpen() const noexcept
{
    return handle->isOpen();
}

void FileOutputStream::recordSystemFailure()
{
    status = File::getLastSystemErrorResult();
    if (status.success) // a failure whose cause the system did not name
        status = Result (false, "Write failed");
}

bool FileOutputStream::write (const char* text)
{
    return writeText (String (text));
}

bool FileOutputStream::write (const void* data, std::int64_t numBytes)
{
    if (numBytes < 0)
        return false;

    if (numBytes < bufferSize - bytesInBuffer)
    {
        std::memcpy (buffer.getData() + bytesInBuffer, data, (size_t)numBytes);
        bytesInBuffer += numBytes;
        position += numBytes;
        return true;
    }

    if (!writeBuffer())
        return false;

    if (numBytes >= bufferSize)
    {
        const std::int64_t written = writeDirect (data, numBytes);
        position += written;
        return written == numBytes;
    }

    std::memcpy (buffer.getData(), data, (size_t)numBytes);
    bytesInBuffer = numBytes;
    position += numBytes;
    return true;
}

bool FileOutputStream::writeBuffer()
{
    if (bytesInBuffer == 0)
        return true;

    const std::int64_t pending = bytesInBuffer;
    bytesInBuffer = 0;
    if (!handle->isOpen())
        return false;

    const std::int64_t written = handle->write (buffer.getData(), pending);
    if (written != pending)
        recordSystemFailure();
    return written == pending;
}

std::int64_t FileOutputStream::writeDirect (const void* data, std::int64_t numBytes)
{
    if (!handle->isOpen())
        return 0;
    const std::int64_t written = handle->write (data, numBytes);
    if (written != numBytes)
        recordSystemFailure();
    return written;
}

void FileOutputStream::flush()
{
    writeBuffer();
    if (handle->isOpen() && !handle->sync())
        recordSystemFailure();
}

std::int64_t FileOutputStream::getPosition()
{
    return position;
}

bool FileOutputStream::setPosition (std::int64_t newPosition)
{
    if (newPosition == position)
        return true;

    writeBuffer();
    const std::int64_t reached = newPosition < 0 ? -1 : handle->seekFromStart (newPosition);
    if (reached < 0)
    {
        if (handle->isOpen() && newPosition >= 0)
            recordSystemFailure();
        // The file pointer did not move; the position keeps telling where it is.
        const std::int64_t actual = handle->getFilePointer();
        if (actual >= 0)
            position = actual;
        return false;
    }
    position = reached;
    return reached == newPosition;
}

void FileOutputStream::close()
{
    writeBuffer();
    if (!handle->isOpen())
        return;
    if (!handle->sync())
        recordSystemFailure();
    if (!handle->close())
        recordSystemFailure();
}

Result FileOutputStream::clear()
{
    setPosition (0);
    return truncate();
}

Result FileOutputStream::truncate()
{
    if (!handle->isOpen())
        return status;

    flush();
    if (!handle->truncateAtFilePointer())
    {
        const Result failure = File::getLastSystemErrorResult();
        status = failure;
        return failure;
    }
    return Result (true, "OK");
}
} // namespace Vantor
