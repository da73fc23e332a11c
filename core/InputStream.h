#pragma once

#include "core/common/HeapBlock.h"
#include "core/common/String.h"

#include <cstdint>

namespace Vantor
{
/**
    Base of the input streams: reading bytes, lines and whole texts, and a UTF-8 check.
    Not synchronised; one thread at a time.
*/
class InputStream
{
public:
    virtual ~InputStream();

    /** Reads up to numBytes; returns the count read. */
    virtual int read (void* destination, int numBytes) = 0;
    virtual std::int64_t getPosition() = 0;
    virtual bool setPosition (std::int64_t newPosition) = 0;
    virtual bool isExhausted() = 0;
    virtual std::int64_t getTotalLength() = 0;

    /** Reads numBytes once and makes UTF-8 text of them up to the first zero byte. */
    virtual String readString (std::int64_t numBytes);
    /** The bytes up to a LF, CR LF, lone CR or zero byte, which is consumed and not kept. */
    virtual String readNextLine();
    virtual String readEntireStreamAsString();
    /** Appends the rest of the stream to the block in chunks; false when a read delivers nothing
        before the end. */
    virtual bool readIntoHeapBlock (HeapBlock<unsigned char>& block, int chunkSize);
    /** Whether the rest of the stream is well-formed UTF-8 to its end; the position is kept. */
    virtual bool isValidUTF8();
};
} // namespace Vantor
