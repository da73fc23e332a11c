#pragma once

#include "core/common/CharPointer.h"
#include "core/common/TextEncoding.h"

#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

namespace juce
{
class String;
}

namespace Vantor
{
// Immutable UTF-8 text on a shared, reference-counted buffer, with its character count cached.
// A null string (no buffer) differs from the empty string; copies share the buffer.
// Thread safety: strings sharing a buffer may be used on different threads at once; one String
// object is used by one thread at a time. Making text allocates; copying does not.
class String
{
public:
    using Buffer = CharPointer<0>;

    String() noexcept = default;

    // UTF-8 text, decoded and encoded again so malformed input is normalised. A null pointer
    // gives a null string.
    String (const char* text) : String (text == nullptr ? nullptr : new Buffer (text)) {}

    // Zero-terminated UTF-16 text.
    explicit String (const char16_t* text)
    {
        if (text == nullptr)
            return;
        char32_t* codePoints = TextDetail::checked (utf16ToUtf32 (text));
        char* utf8 = utf32ToUtf8 (codePoints);
        std::free (codePoints);
        adoptBuffer (Buffer::adopt (TextDetail::checked (utf8)));
    }

    String (const String& other) noexcept : buffer (other.buffer), numCharacters (other.numCharacters)
    {
        if (buffer != nullptr)
            buffer->incReferenceCount();
    }

    String (String&& other) noexcept
        : buffer (std::exchange (other.buffer, nullptr)), numCharacters (std::exchange (other.numCharacters, 0))
    {
    }

    // Number texts: printf formats in the C locale, whatever the process locale.
    explicit String (int value, const char* format = "%i") : String (new Buffer (value, format)) {}
    explicit String (unsigned value, const char* format = "%u") : String (new Buffer (value, format)) {}
    explicit String (long value, const char* format = "%lld") : String (new Buffer ((long long)value, format)) {}
    explicit String (unsigned long value, const char* format = "%llu")
        : String (new Buffer ((unsigned long long)value, format))
    {
    }
    explicit String (long long value, const char* format = "%lld") : String (new Buffer (value, format)) {}
    explicit String (unsigned long long value, const char* format = "%llu") : String (new Buffer (value, format)) {}

    // A value equal to zero, of either sign, is always "0".
    explicit String (double value, const char* format = "%f")
        : String (value == 0.0 ? new Buffer (0, "%i") : new Buffer (value, format))
    {
    }
    explicit String (float value, const char* format = "%f") : String ((double)value, format) {}

    // "true"/"false" with words, else "1"/"0".
    String (bool value, bool words) : String (words ? (value ? "true" : "false") : (value ? "1" : "0")) {}

    // Takes a reference to a newly made buffer object and counts its characters.
    explicit String (Buffer* newBuffer) { adoptBuffer (newBuffer); }

    // From the framework's string (anything with toRawUTF8), re-encoded like a zero-terminated text.
    // A template, so this header needs no framework headers.
    template <typename FrameworkString>
        requires requires (const FrameworkString& s) {
            { s.toRawUTF8() } -> std::convertible_to<const char*>;
        }
    String (const FrameworkString& text) : String (text.toRawUTF8())
    {
    }

    ~String() { release(); }

    String& operator= (const String& other) noexcept
    {
        Buffer* const newBuffer = other.buffer;
        const std::int64_t newCount = other.numCharacters;
        if (newBuffer != nullptr)
            newBuffer->incReferenceCount();
        release();
        buffer = newBuffer;
        numCharacters = newCount;
        return *this;
    }

    String& operator= (String&& other) noexcept
    {
        if (this != &other)
        {
            release();
            buffer = std::exchange (other.buffer, nullptr);
            numCharacters = std::exchange (other.numCharacters, 0);
        }
        return *this;
    }

    // The bytes [start, end) as they are, without re-encoding.
    static String fromBytes (const char* bytes, std::int64_t start, std::int64_t end)
    {
        return String (Buffer::adopt (TextDetail::copyBytes (bytes + start, bytes + end)));
    }

    // Assigns the decimal text of the value.
    String& fromInteger (int value) { return *this = String (value, "%i"); }

    bool isNull() const noexcept { return buffer == nullptr; }
    bool isEmpty() const noexcept { return numCharacters <= 0; }
    bool isNullOrEmpty() const noexcept { return buffer == nullptr || numCharacters <= 0; }

    std::int64_t length() const noexcept { return numCharacters; }

    std::int64_t getNumBytes (bool withTerminator = false) const noexcept
    {
        return buffer == nullptr ? 0 : buffer->getNumBytes (withTerminator);
    }

    const char* toUTF8() const noexcept { return buffer == nullptr ? nullptr : buffer->getText(); }

    // The framework's string of this text; empty for a null string. Instantiated only where the
    // framework's headers are included.
    template <typename FrameworkString = juce::String>
    FrameworkString toJuceString() const
    {
        return buffer == nullptr ? FrameworkString() : FrameworkString::fromUTF8 (buffer->getText());
    }
    Buffer* getCharPointer() const noexcept { return buffer; }

    //==============================================================================
    // Exact byte equality; false when either side is null (so two null strings differ).
    bool operator== (const String& other) const noexcept
    {
        return buffer != nullptr && other.buffer != nullptr && buffer->equals (*other.buffer);
    }

    bool equalsIgnoreCase (const String& other) const
    {
        if (buffer == nullptr || other.buffer == nullptr)
            return false;
        return toLowerCase() == other.toLowerCase();
    }

    // -1, 0 or 1: own bytes from the character startIndex against all bytes of other, unsigned.
    int compare (const String& other, std::int64_t startIndex = 0) const noexcept
    {
        return compareBytes (buffer->getAddressOfCharacter (startIndex), other.toUTF8());
    }

    int compareIgnoreCase (const String& other) const { return toLowerCase().compare (other.toLowerCase(), 0); }

    // h = h * 31 + byte (signed), 32-bit wrapping.
    std::int32_t hashCode() const noexcept
    {
        std::uint32_t h = 0;
        for (const char* p = buffer->getText(); *p != 0; ++p)
            h = h * 31u + (std::uint32_t) (std::int32_t) (signed char)*p;
        return (std::int32_t)h;
    }

    //==============================================================================
    std::int64_t indexOf (const String& needle, std::int64_t startIndex = 0) const noexcept
    {
        std::int64_t found = -1;
        if (startIndex < numCharacters)
            Buffer::find (buffer->getAddressOfCharacter (startIndex), startIndex, numCharacters, needle.toUTF8(),
                          needle.numCharacters, found);
        return found;
    }

    std::int64_t indexOf (char c, std::int64_t startIndex = 0) const noexcept
    {
        char needle[5] = {};
        const int n = writeUtf8 ((unsigned char)c, needle);
        std::int64_t found = -1;
        if (startIndex < numCharacters)
            Buffer::find (buffer->getAddressOfCharacter (startIndex), startIndex, numCharacters, needle, n > 0 ? 1 : 0,
                          found);
        return found;
    }

    bool contains (const String& needle, std::int64_t startIndex = 0) const noexcept
    {
        return indexOf (needle, startIndex) >= 0;
    }

    bool containsChar (char c) const noexcept { return indexOf (c, 0) >= 0; }

    std::int64_t lastIndexOf (char c) const noexcept
    {
        char needle[5] = {};
        writeUtf8 ((unsigned char)c, needle);
        return buffer->lastIndexOf (Buffer (needle, Buffer::RawText{}));
    }

    bool startsWith (const String& other, std::int64_t startIndex = 0) const noexcept
    {
        const char* prefix = other.toUTF8();
        return std::strncmp (buffer->getAddressOfCharacter (startIndex), prefix, std::strlen (prefix)) == 0;
    }

    bool startsWith (char c) const noexcept
    {
        char prefix[5] = {};
        const int n = writeUtf8 ((unsigned char)c, prefix);
        return std::strncmp (buffer->getText(), prefix, (std::size_t)n) == 0;
    }

    bool endsWith (const String& other) const noexcept { return endsWithText (other.toUTF8(), other.numCharacters); }

    bool endsWith (char c) const noexcept
    {
        char suffix[5] = {};
        writeUtf8 ((unsigned char)c, suffix);
        return endsWithText (suffix, 1);
    }

    //==============================================================================
    String substring (std::int64_t start) const { return String (buffer->substring (start)); }
    String substring (std::int64_t start, std::int64_t end) const { return String (buffer->substring (start, end)); }

    // The text before the first occurrence of the needle (or up to and including it);
    // the whole string when the needle does not occur.
    String upToFirstOccurrenceOf (const String& needle, bool includeNeedle) const
    {
        const std::int64_t i = indexOf (needle, 0);
        if (i < 0)
            return *this;
        return substring (0, includeNeedle ? i + needle.numCharacters : i);
    }

    // This text followed by the other; shares this buffer when the other has no characters
    // (a null other included).
    String concat (const String& other) const
    {
        if (other.buffer == nullptr || other.numCharacters < 1)
            return *this;
        const auto left = (std::size_t)buffer->getNumBytes (false);
        const auto right = (std::size_t)other.buffer->getNumBytes (false);
        char* joined = TextDetail::allocateText (left + right + 1);
        std::memcpy (joined, buffer->getText(), left);
        std::memcpy (joined + left, other.buffer->getText(), right + 1);
        return String (Buffer::adopt (joined));
    }

    String concat (const char* text) const { return concat (String (text)); }

    // As concat, but a null right-hand side is appended as "<null>".
    String operator+ (const String& other) const { return other.isNull() ? concat ("<null>") : concat (other); }
    String operator+ (const char* text) const { return concat (text); }
    String operator+ (int value) const { return concat (String (value, "%i")); }

    //==============================================================================
    // Every occurrence replaced, left to right, without overlaps; inserted text is not searched again.
    String replace (const String& searched, const String& replacement) const
    {
        const char* text = buffer->getText();
        std::int64_t index = -1;
        const char* at = Buffer::find (text, 0, numCharacters, searched.toUTF8(), searched.numCharacters, index);
        if (at == nullptr || searched == replacement)
            return *this;

        const auto searchedBytes = (std::size_t)searched.getNumBytes();
        std::string work;
        work.reserve ((std::size_t)buffer->getNumBytes (false));
        const char* cursor = text;
        while (at != nullptr)
        {
            work.append (cursor, at);
            work.append (replacement.toUTF8(), (std::size_t)replacement.getNumBytes());
            cursor = at + searchedBytes;
            at = Buffer::find (cursor, index + searched.numCharacters, numCharacters, searched.toUTF8(),
                               searched.numCharacters, index);
        }
        work.append (cursor);
        return String (Buffer::adopt (TextDetail::copyBytes (work.data(), work.data() + work.size())));
    }

    // Every byte equal to the ASCII character `from` replaced by `to`.
    String replace (char from, char to) const
    {
        const char* text = buffer->getText();
        if (from == to || std::strchr (text, from) == nullptr || from == 0)
            return *this;
        char* copy = TextDetail::copyBytes (text, text + std::strlen (text));
        for (char* p = copy; *p != 0; ++p)
            if (*p == from)
                *p = to;
        return String (Buffer::adopt (copy));
    }

    // Every leading and trailing occurrence of the character removed.
    String trim (char c) const
    {
        const auto cp = (char32_t)(unsigned char)c;
        const char* begin = buffer->getText();
        while (*begin != 0 && decodeUtf8Character (begin) == cp)
            begin = nextUtf8Character (begin);
        const char* end = begin;
        for (const char* p = begin; *p != 0; p = nextUtf8Character (p))
            if (decodeUtf8Character (p) != cp)
                end = nextUtf8Character (p);
        return pieceOrSelf (begin, end);
    }

    // Every leading and trailing occurrence of the separator text removed.
    String trim (const String& separator) const
    {
        const std::int64_t m = separator.numCharacters;
        const char* sep = separator.toUTF8();
        const auto sepBytes = (std::size_t)separator.getNumBytes();
        if (m <= 0 || sepBytes == 0)
            return *this;
        const char* begin = buffer->getText();
        const char* end = begin + buffer->getNumBytes (false);
        std::int64_t count = numCharacters;
        while (std::strncmp (begin, sep, sepBytes) == 0)
        {
            begin = utf8CharacterAddress (begin, m);
            count -= m;
        }
        while (count >= m && (std::size_t) (end - begin) >= sepBytes &&
               std::memcmp (end - sepBytes, sep, sepBytes) == 0)
        {
            end -= sepBytes;
            count -= m;
        }
        return pieceOrSelf (begin, end);
    }

    // Each code point lower-cased with the fixed mapping, then encoded again.
    String toLowerCase() const
    {
        char32_t* codePoints = TextDetail::checked (utf8ToUtf32 (buffer->getText()));
        for (char32_t* p = codePoints; *p != 0; ++p)
            *p = toLowerCaseCodePoint (*p);
        char* lowered = utf32ToUtf8 (codePoints);
        std::free (codePoints);
        return String (Buffer::adopt (TextDetail::checked (lowered)));
    }

    //==============================================================================
    int getIntValue() const { return parseInt (buffer->getText()); }
    double getDoubleValue() const { return parseDouble (buffer->getText()); }

    // Standard stream extraction in the classic locale: leading blanks skipped, reading stops at
    // the first other character; 0 when nothing can be read, the nearest limit when out of range.
    static int parseInt (const char* text)
    {
        std::istringstream in{std::string (text)};
        in.imbue (std::locale::classic());
        int value = 0;
        in >> value;
        return value;
    }

    static double parseDouble (const char* text)
    {
        std::istringstream in{std::string (text)};
        in.imbue (std::locale::classic());
        double value = 0.0;
        in >> value;
        return value;
    }

    // True when a double is extracted without failure and the whole text is consumed.
    static bool isNumber (const char* text) { return isNumber (std::string (text)); }
    static bool isNumber (const char* bytes, int numBytes)
    {
        return isNumber (std::string (bytes, numBytes > 0 ? (std::size_t)numBytes : 0));
    }

    // Library constants.
    static const String empty;
    static const String pathSeparator;
    static const String null;

private:
    Buffer* buffer = nullptr;
    std::int64_t numCharacters = 0;

    void adoptBuffer (Buffer* newBuffer)
    {
        buffer = newBuffer;
        if (buffer != nullptr)
        {
            buffer->incReferenceCount();
            numCharacters = countUtf8Characters (buffer->getText());
        }
    }

    void release() noexcept
    {
        if (buffer != nullptr)
            buffer->decReferenceCount();
        buffer = nullptr;
        numCharacters = 0;
    }

    static int compareBytes (const char* a, const char* b) noexcept
    {
        const auto* x = reinterpret_cast<const unsigned char*> (a);
        const auto* y = reinterpret_cast<const unsigned char*> (b);
        while (*x != 0 && *x == *y)
        {
            ++x;
            ++y;
        }
        return *x < *y ? -1 : (*x > *y ? 1 : 0);
    }

    bool endsWithText (const char* suffix, std::int64_t suffixCharacters) const noexcept
    {
        if (suffixCharacters > numCharacters)
            return false;
        return std::strcmp (buffer->getAddressOfCharacter (numCharacters - suffixCharacters), suffix) == 0;
    }

    String pieceOrSelf (const char* begin, const char* end) const
    {
        const char* text = buffer->getText();
        if (begin == text && *end == 0)
            return *this;
        return String (Buffer::adopt (TextDetail::copyBytes (begin, end)));
    }

    static bool isNumber (const std::string& text)
    {
        std::istringstream in{text};
        in.imbue (std::locale::classic());
        double value = 0.0;
        in >> value;
        return !in.fail() && in.eof();
    }
};

inline const String String::empty{""};
inline const String String::pathSeparator{"/"};
inline const String String::null{};

inline std::ostream& operator<< (std::ostream& out, const String& s)
{
    return out << (s.isNull() ? "<null>" : s.toUTF8());
}
} // namespace Vantor
