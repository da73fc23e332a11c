#pragma once

#include "core/OutputStream.h"
#include "core/common/HeapBlock.h"

namespace Vantor
{
/**
    Writes into a caller-owned byte block from offset 0, over what it holds, growing it to exactly
    the size needed. The block must outlive the stream. Allocates as it grows: not for the audio
    thread.
*/
class MemoryOutputStream : public OutputStream
{
public:
    explicit MemoryOutputStream (HeapBlock<unsigned char>* block);
    ~MemoryOutputStream() override;

    using OutputStream::write;
    bool write (const void* data, std::int64_t numBytes) override;
    void flush() override {}
    std::int64_t getPosition() override { return position; }
    /** Refuses a negative offset; one beyond the block's end is allowed (the gap is zero-filled by
        the next write). */
    bool setPosition (std::int64_t newPosition) override;

private:
    std::int64_t position = 0;
    HeapBlock<unsigned char>* block;
};
} // namespace Vantor
