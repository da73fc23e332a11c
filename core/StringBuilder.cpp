/*
 * Gathers text pieces in one buffer that starts at 128 bytes, one of them kept for the terminator.
 * Each append makes room first, then copies behind the current text without the terminator.
 */
#include "core/StringBuilder.h"

#include <cstring>
#include <functional>

namespace Vantor
{
StringBuilder::StringBuilder() : block (128) {}

StringBuilder::~StringBuilder() = default;

StringBuilder& StringBuilder::append (const char* text, std::int32_t byteOffset)
{
    const char* from = text + byteOffset;
    const auto n = (std::int64_t)std::strlen (from);
    if (n == 0)
        return *this;

    // The text may be this builder's own, which growing moves.
    const std::less<const char*> before;
    const char* const start = block.getData();
    // std::less orders pointers into different blocks too, where a plain < has no specified
    // result.
    const bool own = start != nullptr && !before (from, start) && before (from, start + block.getCount());
    const std::int64_t ownOffset = own ? from - start : 0;
    ensureCapacity (length + n);
    if (own)
        from = block.getData() + ownOffset;
    // Own text ends where the copy begins, so the ranges cannot overlap.
    std::memcpy (block.getData() + length, from, (std::size_t)n);
    length += n;
    return *this;
}

StringBuilder& StringBuilder::append (const String& text, std::int32_t byteOffset)
{
    return append (text.toUTF8(), byteOffset);
}

String StringBuilder::toString() const
{
    return String (block.getData());
}

void StringBuilder::ensureCapacity (std::int64_t neededLength)
{
    const std::int64_t capacity = block.getCount();
    if (capacity - 1 >= neededLength)
        return;
    // With 128 bytes and 300 needed, 127 usable doubles to 254, then 508, giving 509.
    std::int64_t usable = 2 * (capacity - 1);
    while (usable < neededLength)
        usable *= 2;
    // HeapBlock zero-fills the added bytes, which keeps the text terminated.
    block.reallocate (usable + 1);
}
} // namespace Vantor
