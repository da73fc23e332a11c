/*
 * Copies bytes into the caller's block at a movable position and enlarges the block when a write
 * ends beyond it; seeking leaves the block's size alone.
 */
#include "core/MemoryOutputStream.h"

#include <cstring>
#include <limits>

namespace Vantor
{
MemoryOutputStream::MemoryOutputStream (HeapBlock<unsigned char>* target) : block (target) {}

MemoryOutputStream::~MemoryOutputStream() = default;

bool MemoryOutputStream::write (const void* data, std::int64_t numBytes)
{
    // Comparing against the remaining range avoids overflow in position + numBytes.
    if (numBytes < 0 || numBytes > std::numeric_limits<std::int64_t>::max() - position)
        return false;
    if (numBytes == 0)
        return true;

    const std::int64_t end = position + numBytes;
    if (end > block->getCount())
    {
        try
        {
            block->reallocate (end);
        }
        catch (const std::bad_alloc&)
        {
            // The position has not moved yet, so a failed allocation leaves it unchanged.
            return false;
        }
    }
    std::memcpy (block->getData() + position, data, (size_t)numBytes);
    position = end;
    return true;
}

bool MemoryOutputStream::setPosition (std::int64_t newPosition)
{
    if (newPosition < 0)
        return false;
    position = newPosition;
    return true;
}
} // namespace Vantor
