#pragma once

#include "core/common/ReferenceCountedObject.h"
#include "core/common/TextEncoding.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <new>

namespace Vantor
{
namespace TextDetail
{
inline char* allocateText (std::size_t bytesWithTerminator)
{
    auto* p = static_cast<char*> (std::calloc (bytesWithTerminator, 1));
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

template<typename T>
T* checked (T* p)
{
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

// Re-encodes a UTF-8 text through code points, so malformed input comes out normalised.
inline char* reencodeUtf8 (const char* text)
{
    char32_t* codePoints = checked (utf8ToUtf32 (text));
    char* out = utf32ToUtf8 (codePoints);
    std::free (codePoints);
    return checked (out);
}

// The "C" locale, made once; number texts never follow the process locale.
inline locale_t cLocale() noexcept
{
    static const locale_t loc = newlocale (LC_ALL_MASK, "C", (locale_t)0);
    return loc;
}

template<typename Value>
char* formatNumber (const char* format, Value value)
{
    const locale_t previous = uselocale (cLocale());
    const int n = std::snprintf (nullptr, 0, format, value);
    char* out = nullptr;
    if (n >= 0)
    {
        out = static_cast<char*> (std::calloc ((std::size_t)n + 1, 1));
        if (out != nullptr)
            std::snprintf (out, (std::size_t)n + 1, format, value);
    }
    uselocale (previous);
    if (n < 0)
        return allocateText (1);
    return checked (out);
}

inline char* copyBytes (const char* begin, const char* end)
{
    const auto n = (std::size_t) (end - begin);
    char* out = allocateText (n + 1);
    std::memcpy (out, begin, n);
    return out;
}
} // namespace TextDetail

template<int Variant>
class CharPointer;

// Shared, immutable, zero-terminated UTF-8 text with an atomic reference count.
// The text is freed only by the release that drops the last reference, so a buffer object
// made on the stack around somebody else's text (a cursor, a search needle) never frees it.
// Thread safety: the text never changes after construction; references may be taken and
// released from any threads at once.
template<>
class CharPointer<0> : public ReferenceCountedObject<CharPointer<0>>
{
public:
    // Tag for taking a text pointer as it is, without copying: a heap object built so adopts
    // a std::malloc'd text; a stack object built so merely wraps it.
    struct RawText
    {
    };

    CharPointer() : text (TextDetail::allocateText (1)) {}

    // The text from the character with the given index on, re-encoded through code points.
    explicit CharPointer (const char* source, std::int64_t startIndex = 0)
        : text (TextDetail::reencodeUtf8 (utf8CharacterAddress (source, startIndex)))
    {
    }

    // The UTF-8 form of one code point; the empty text for a code point above 0x10FFFF.
    explicit CharPointer (char32_t codePoint) : text (encodeUtf8 (codePoint, true))
    {
        if (text == nullptr)
            text = TextDetail::allocateText (1);
    }

    // Number texts: the value printed with a printf format in the C locale, bytes kept as they are.
    CharPointer (int value, const char* format) : text (TextDetail::formatNumber (format, value)) {}
    CharPointer (unsigned value, const char* format) : text (TextDetail::formatNumber (format, value)) {}
    CharPointer (long long value, const char* format) : text (TextDetail::formatNumber (format, value)) {}
    CharPointer (unsigned long long value, const char* format) : text (TextDetail::formatNumber (format, value)) {}
    CharPointer (double value, const char* format) : text (TextDetail::formatNumber (format, value)) {}

    CharPointer (const char* existingText, RawText) noexcept : text (const_cast<char*> (existingText)) {}

    // A heap buffer object that owns a std::malloc'd text.
    static CharPointer* adopt (char* mallocedText) { return new CharPointer (mallocedText, RawText{}); }

    // Never frees the text: only the last release does (through releaseHook).
    ~CharPointer() override = default;

    void releaseHook() override { releaseResources(); }
    virtual void releaseResources() { freeBuffer(); }

    virtual const char* getAddressOfCharacter (std::int32_t index) const noexcept
    {
        return utf8CharacterAddress (text, index);
    }

    virtual const char* getAddressOfCharacter (std::int64_t index) const noexcept
    {
        return utf8CharacterAddress (text, index);
    }

    virtual bool sharesBufferWith (const CharPointer& other) const noexcept { return text == other.text; }

    // Character index of the last occurrence of the other text, -1 when there is none.
    virtual std::int64_t lastIndexOf (const CharPointer& needle) const noexcept
    {
        const std::int64_t m = countUtf8Characters (needle.text);
        if (m == 0)
            return -1;
        const char32_t first = decodeUtf8Character (needle.text);
        const std::size_t needleBytes = std::strlen (needle.text);
        std::int64_t remaining = countUtf8Characters (text);
        std::int64_t found = -1;
        std::int64_t index = 0;
        for (const char* p = text; *p != 0 && remaining >= m; p = nextUtf8Character (p), ++index, --remaining)
            if (decodeUtf8Character (p) == first && std::strncmp (p, needle.text, needleBytes) == 0)
                found = index;
        return found;
    }

    virtual std::int64_t getLastCharacterIndex() const noexcept { return countUtf8Characters (text) - 1; }

    virtual char32_t getCharacter (std::int64_t index) const noexcept
    {
        return decodeUtf8Character (utf8CharacterAddress (text, index));
    }

    virtual std::int64_t getNumBytes (bool withTerminator) const noexcept
    {
        return (std::int64_t)std::strlen (text) + (withTerminator ? 1 : 0);
    }

    virtual void freeBuffer() noexcept
    {
        std::free (text);
        text = nullptr;
    }

    virtual bool equals (const CharPointer& other) const noexcept
    {
        return text == other.text || std::strcmp (text, other.text) == 0;
    }

    const char* getText() const noexcept { return text; }
    std::int64_t getNumCharacters() const noexcept { return countUtf8Characters (text); }

    // Index of the first occurrence of the needle at or after startIndex; -1 when there is none,
    // when startIndex is not below the character count, or when the needle is empty.
    std::int64_t indexOf (const CharPointer& needle, std::int64_t startIndex) const noexcept
    {
        std::int64_t found = -1;
        find (utf8CharacterAddress (text, startIndex), startIndex, countUtf8Characters (text), needle.text,
              countUtf8Characters (needle.text), found);
        return found;
    }

    // The same search over raw texts, resumable: `from` is the address of the character with
    // index fromIndex, and the counts are the character counts of the whole haystack and of the
    // needle. Returns the address of the match (its index in foundIndex), or null.
    static const char* find (const char* from, std::int64_t fromIndex, std::int64_t haystackCount, const char* needle,
                             std::int64_t needleCount, std::int64_t& foundIndex) noexcept
    {
        foundIndex = -1;
        if (needleCount <= 0 || fromIndex >= haystackCount || needleCount > haystackCount)
            return nullptr;
        const char first = needle[0];
        std::int64_t index = fromIndex;
        for (const char* p = from; *p != 0; p = nextUtf8Character (p), ++index)
        {
            if (*p != first)
                continue;
            if (haystackCount - index < needleCount)
                return nullptr;
            std::size_t j = 1;
            while (needle[j] != 0 && p[j] == needle[j])
                ++j;
            if (needle[j] == 0)
            {
                foundIndex = index;
                return p;
            }
        }
        return nullptr;
    }

    // Character index of the first ASCII character c at or after startIndex, -1 when there is none.
    std::int64_t indexOfAsciiChar (char c, std::int64_t startIndex = 0) const noexcept
    {
        std::int64_t index = startIndex;
        for (const char* p = utf8CharacterAddress (text, startIndex); *p != 0; p = nextUtf8Character (p), ++index)
            if (*p == c)
                return index;
        return -1;
    }

    // Characters [start, end) copied into a new heap buffer object (count 0).
    CharPointer* substring (std::int64_t start, std::int64_t end) const
    {
        const char* b = utf8CharacterAddress (text, start);
        const char* e = utf8CharacterAddress (b, end - start);
        return adopt (TextDetail::copyBytes (b, e));
    }

    CharPointer* substring (std::int64_t start) const
    {
        const char* b = utf8CharacterAddress (text, start);
        return adopt (TextDetail::copyBytes (b, b + std::strlen (b)));
    }

    // Whether at most `size` bytes form acceptable UTF-8. Four-byte forms above 0x10FFFF and first
    // bytes 0xF8..0xFF fail; a lone continuation byte passes; overlong forms and surrogates pass.
    // A zero byte ends the scan; with wholeRange, a zero byte before the last byte fails.
    static bool isValidUTF8 (const void* data, std::int32_t size, bool wholeRange) noexcept
    {
        const auto* p = static_cast<const unsigned char*> (data);
        std::int32_t r = size - 1;
        while (r >= 0)
        {
            const unsigned char b = *p;
            if (b == 0)
                break;
            if (b >= 0xC0)
            {
                if (b >= 0xF8)
                    return false;
                const int k = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
                if (k == 3)
                {
                    if (k > r)
                        return false;
                    const std::uint32_t cp = ((std::uint32_t) (b & 0x07) << 18) |
                                             ((std::uint32_t) (p[1] & 0x3F) << 12) |
                                             ((std::uint32_t) (p[2] & 0x3F) << 6) | (std::uint32_t) (p[3] & 0x3F);
                    if (cp > 0x10FFFF)
                        return false;
                }
                r -= k;
                if (r < 0)
                    return false;
                for (int i = 1; i <= k; ++i)
                    if ((p[i] & 0xC0) != 0x80)
                        return false;
                p += k;
            }
            --r;
            ++p;
        }
        return !wholeRange || r <= 0;
    }

private:
    char* text;
};
} // namespace Vantor
