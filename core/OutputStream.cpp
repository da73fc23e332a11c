/*
 * Turns values into bytes for the derived streams, which supply the raw write of a byte range that
 * the output here ends in. There are two paths: the write overloads send a value's own bytes in
 * little-endian order, while operator<< makes text of it and sends that through writeText, which
 * also adjusts line ends. So the 32-bit value 7 gives 07 00 00 00 with write and the single
 * character 7 with operator<<. The write calls report failure as false; operator<< returns the
 * stream instead and drops that result.
 */
#include "core/OutputStream.h"

#include "core/common/TextEncoding.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

namespace Vantor
{
namespace
{
// Big-endian machines swap the bytes end for end, so 0x01020304 goes out as 04 03 02 01 on either
// kind.
template<typename T>
bool writeLittleEndian (OutputStream& out, T value)
{
    static_assert (std::is_trivially_copyable_v<T>);
    unsigned char bytes[sizeof (T)];
    std::memcpy (bytes, &value, sizeof (T));
    if constexpr (std::endian::native == std::endian::big)
        for (size_t i = 0; i < sizeof (T) / 2; ++i)
            std::swap (bytes[i], bytes[sizeof (T) - 1 - i]);
    return out.write (static_cast<const void*> (bytes), (std::int64_t)sizeof (T));
}

// Codes up to 255 need at most two bytes in UTF-8 (0xE9 becomes C3 A9), so the zeroed array still
// ends in a terminator.
String characterText (unsigned char code)
{
    char utf8[4] = {};
    writeUtf8 ((char32_t)code, utf8);
    return String (utf8);
}
} // namespace

OutputStream::OutputStream() : status (true, "OK") {}

OutputStream::~OutputStream() = default;

bool OutputStream::write (const char* text)
{
    return write (static_cast<const void*> (text), (std::int64_t)std::strlen (text));
}

bool OutputStream::write (char16_t value)
{
    return writeLittleEndian (*this, (std::uint16_t)value);
}
bool OutputStream::write (char value)
{
    return writeLittleEndian (*this, value);
}
bool OutputStream::write (unsigned char value)
{
    return writeLittleEndian (*this, value);
}
bool OutputStream::write (double value)
{
    return writeLittleEndian (*this, value);
}
bool OutputStream::write (float value)
{
    return writeLittleEndian (*this, value);
}
bool OutputStream::write (std::uint64_t value)
{
    return writeLittleEndian (*this, value);
}
bool OutputStream::write (std::int64_t value)
{
    return writeLittleEndian (*this, value);
}
bool OutputStream::write (std::uint32_t value)
{
    return writeLittleEndian (*this, value);
}
bool OutputStream::write (std::int32_t value)
{
    return writeLittleEndian (*this, value);
}
bool OutputStream::write (std::uint16_t value)
{
    return writeLittleEndian (*this, value);
}
bool OutputStream::write (std::int16_t value)
{
    return writeLittleEndian (*this, value);
}
bool OutputStream::write (bool value)
{
    // The size of bool is up to the compiler; converting first fixes the output at one byte.
    return writeLittleEndian (*this, (unsigned char)(value ? 1 : 0));
}

bool OutputStream::writeText (const String& text)
{
    return writeText (text, false, false);
}

bool OutputStream::writeText (const String& text, bool asUTF16, bool writeByteOrderMark)
{
    if (text.isNull())
        return true;

    if (!asUTF16)
    {
        const char* bytes = text.toUTF8();
        const std::int64_t length = text.getNumBytes (false);
        std::int64_t runStart = 0;
        // Writes the stretches between lone LFs unchanged. For "a\nb\r\nc" the LF at 1 sends "a"
        // and CR LF, the one at 4 follows a CR and stays, and the last write sends "b\r\nc". The
        // look-back ends at the start of this text.
        for (std::int64_t i = 0; i < length; ++i)
        {
            if (bytes[i] != '\n' || (i > 0 && bytes[i - 1] == '\r'))
                continue;
            if (!write (static_cast<const void*> (bytes + runStart), i - runStart) ||
                !write (static_cast<const void*> ("\r\n"), 2))
                return false;
            runStart = i + 1;
        }
        return write (static_cast<const void*> (bytes + runStart), length - runStart);
    }

    if (writeByteOrderMark && !write (static_cast<const void*> ("\xff\xfe"), 2))
        return false;

    // This array is released with std::free at the end, so the loop must leave through ok or
    // break; a return inside it would leak.
    char32_t* codePoints = utf8ToUtf32 (text.toUTF8());
    if (codePoints == nullptr)
        return false;

    bool ok = true;
    char32_t previous = 0;
    for (const char32_t* p = codePoints; *p != 0 && ok; previous = *p++)
    {
        const char32_t c = *p;
        if (c == U'\n' && previous != U'\r')
            ok = write ((char16_t)13);
        if (!ok)
            break;
        // Larger codes become a surrogate pair. 0xD7C0 is 0xD800 less 0x40, which takes off the
        // 0x10000 offset in the same step: U+1F600 gives 0xD7C0 + 0x7D = 0xD83D, then 0xDC00 |
        // 0x200 = 0xDE00.
        if (c < 0x10000)
            ok = write ((char16_t)c);
        else if (c < 0x110000) // beyond Unicode there is no UTF-16 form; UTF-8 drops these too
            ok = write ((char16_t)(0xD7C0 + (c >> 10))) && write ((char16_t)(0xDC00 | (c & 0x3FF)));
    }
    std::free (codePoints);
    return ok;
}

void OutputStream::close()
{
    flush();
}

OutputStream& OutputStream::operator<< (const String& text)
{
    writeText (text);
    return *this;
}

OutputStream& OutputStream::operator<< (const char* text)
{
    writeText (String (text));
    return *this;
}

OutputStream& OutputStream::operator<< (char16_t value)
{
    return *this << String ((int)value, "%i");
}
OutputStream& OutputStream::operator<< (char value)
{
    // Without the cast a negative char would not map to the codes 128 to 255. A line feed given
    // here leaves as CR LF, since it passes through writeText.
    return *this << characterText ((unsigned char)value);
}
OutputStream& OutputStream::operator<< (unsigned char value)
{
    return *this << characterText (value);
}
OutputStream& OutputStream::operator<< (double value)
{
    return *this << String (value, "%f");
}
OutputStream& OutputStream::operator<< (float value)
{
    return *this << String ((double)value, "%f");
}
OutputStream& OutputStream::operator<< (std::uint64_t value)
{
    return *this << String ((unsigned long long)value, "%llu");
}
OutputStream& OutputStream::operator<< (std::int64_t value)
{
    return *this << String ((long long)value, "%lld");
}
OutputStream& OutputStream::operator<< (std::uint32_t value)
{
    return *this << String ((unsigned)value, "%u");
}
OutputStream& OutputStream::operator<< (std::int32_t value)
{
    return *this << String ((int)value, "%i");
}
OutputStream& OutputStream::operator<< (std::uint16_t value)
{
    return *this << String ((unsigned)value, "%u");
}
OutputStream& OutputStream::operator<< (std::int16_t value)
{
    return *this << String ((int)value, "%i");
}
OutputStream& OutputStream::operator<< (bool value)
{
    return *this << String (value, true);
}
} // namespace Vantor
