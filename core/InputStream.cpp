#include "core/InputStream.h"

#include "core/common/CharPointer.h"

#include <limits>
#include <new>

namespace Vantor
{
namespace
{
// Reads until numBytes or a read that delivers nothing, for counts beyond one int.
std::int64_t readFully (InputStream& in, unsigned char* destination, std::int64_t numBytes)
{
    std::int64_t done = 0;
    while (done < numBytes)
    {
        const std::int64_t left = numBytes - done;
        const int chunk = (int)(left < (1 << 30) ? left : (1 << 30));
        const int n = in.read (destination + done, chunk);
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}
} // namespace

InputStream::~InputStream() = default;

String InputStream::readString (std::int64_t numBytes)
{
    if (numBytes <= 0)
        return String ("");

    HeapBlock<unsigned char> bytes;
    try
    {
        bytes.reallocate (numBytes + 1);
    }
    catch (const std::bad_alloc&)
    {
        return String ("");
    }
    readFully (*this, bytes.getData(), numBytes);
    return String (reinterpret_cast<const char*> (bytes.getData()));
}

String InputStream::readNextLine()
{
    HeapBlock<char> line (64);
    std::int64_t length = 0;
    char c = 0;

    while (read (&c, 1) == 1)
    {
        if (c == 0 || c == '\n')
            break;
        if (c == '\r')
        {
            const std::int64_t afterCR = getPosition();
            char next = 0;
            if (read (&next, 1) != 1 || next != '\n')
                setPosition (afterCR);
            break;
        }
        if (length + 1 >= line.getCount()) // keep a zero byte behind the text
        {
            const std::int64_t size = line.getCount();
            line.reallocate (size < 1048576 ? size * 2 : size + 1048576);
        }
        line[length++] = c;
    }
    return String (line.getData());
}

String InputStream::readEntireStreamAsString()
{
    return readString (getTotalLength() - getPosition());
}

bool InputStream::readIntoHeapBlock (HeapBlock<unsigned char>& block, int chunkSize)
{
    if (chunkSize <= 0)
        return false;

    while (!isExhausted())
    {
        const std::int64_t remaining = getTotalLength() - getPosition();
        const int chunk = chunkSize >= remaining ? (int)remaining : chunkSize;
        if (chunk <= 0)
            return false;
        const std::int64_t oldCount = block.getCount();
        try
        {
            block.reallocate (oldCount + chunk);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        const int n = read (block.getData() + oldCount, chunk);
        if (n <= 0)
        {
            block.reallocate (oldCount);
            return false;
        }
        if (n < chunk)
            block.reallocate (oldCount + n);
    }
    return true;
}

bool InputStream::isValidUTF8()
{
    const std::int64_t start = getPosition();
    const std::int64_t length = getTotalLength() - start;
    if (length <= 0)
        return true;
    if (length > std::numeric_limits<std::int32_t>::max())
        return false;

    HeapBlock<unsigned char> bytes;
    try
    {
        bytes.reallocate (length);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    const std::int64_t got = readFully (*this, bytes.getData(), length);
    setPosition (start);
    return got == length && CharPointer<0>::isValidUTF8 (bytes.getData(), (std::int32_t)length, true);
}
} // namespace Vantor
