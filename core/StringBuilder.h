#pragma once

#include "core/common/HeapBlock.h"
#include "core/common/String.h"
#include "core/common/Uncopyable.h"

#include <cstdint>

namespace Vantor
{
// Collects text in one growing zero-filled buffer, so long texts are built without a string per
// piece. The buffer always ends with at least one zero byte behind the text.
// Real time: appending may allocate; not for the audio thread. One thread at a time.
class StringBuilder : public Uncopyable
{
public:
    StringBuilder();
    virtual ~StringBuilder();

    // Appends the bytes from the byte offset up to the terminator.
    StringBuilder& append (const char* text, std::int32_t byteOffset = 0);
    StringBuilder& append (const String& text, std::int32_t byteOffset = 0);

    // The written text, made as a string from zero-terminated text (so it is normalised).
    String toString() const;

    // Makes room for the given number of text bytes plus the terminator; the usable part
    // doubles until it is large enough.
    void ensureCapacity (std::int64_t neededLength);

    std::int64_t getLength() const noexcept { return length; }
    std::int64_t getCapacity() const noexcept { return block.getCount(); }
    const char* getText() const noexcept { return block.getData(); }

private:
    HeapBlock<char> block;
    std::int64_t length = 0;
};
} // namespace Vantor
