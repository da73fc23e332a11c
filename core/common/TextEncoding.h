#pragma once

// Conversions between UTF-8, UTF-32 code-point arrays and UTF-16, and the lower-case mapping.
// Malformed input never fails: it is turned into text by fixed rules, so strings made from
// outside data always hold what these rules produce. Every result is allocated with
// std::malloc/std::calloc and released by the caller with std::free.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace Vantor
{
namespace TextEncodingDetail
{
constexpr std::array<std::int8_t, 256> makeLeadByteTable()
{
    std::array<std::int8_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[(std::size_t)b] = (std::int8_t) (b < 0xC0   ? 0
                                           : b < 0xE0 ? 1
                                           : b < 0xF0 ? 2
                                           : b < 0xF8 ? 3
                                           : b < 0xFC ? 4
                                                      : 5);
    return t;
}
} // namespace TextEncodingDetail

// Continuation bytes that follow a sequence's first byte. Character stepping uses this table
// alone; the bytes inside a sequence are not examined.
inline constexpr std::array<std::int8_t, 256> utf8LeadByteTable = TextEncodingDetail::makeLeadByteTable();

// Steps over one character, never past a zero byte (a sequence cut short ends there).
inline const char* nextUtf8Character (const char* p) noexcept
{
    int e = utf8LeadByteTable[(unsigned char)*p];
    ++p;
    while (e-- > 0 && *p != 0)
        ++p;
    return p;
}

// Characters of a zero-terminated text, counted by lead bytes.
inline std::int64_t countUtf8Characters (const char* text) noexcept
{
    std::int64_t n = 0;
    while (*text != 0)
    {
        text = nextUtf8Character (text);
        ++n;
    }
    return n;
}

// Address of the character with the given index, stepping whole characters from the start.
inline const char* utf8CharacterAddress (const char* text, std::int64_t index) noexcept
{
    while (index-- > 0 && *text != 0)
        text = nextUtf8Character (text);
    return text;
}

// The code point of the character at p (lead-byte rules; a byte that breaks a sequence ends
// the value early; first bytes 0xF8..0xFF give 0).
inline char32_t decodeUtf8Character (const char* p) noexcept
{
    const auto b = (unsigned char)*p;
    const int e = utf8LeadByteTable[b];
    if (e == 0)
        return b;
    if (e > 3)
        return 0;
    static constexpr unsigned char masks[] = {0, 0x1F, 0x0F, 0x07};
    char32_t value = b & masks[e];
    for (int i = 1; i <= e; ++i)
    {
        const auto c = (unsigned char)p[i];
        if ((c & 0xC0) != 0x80)
            break;
        value = (value << 6) | (c & 0x3F);
    }
    return value;
}

// Bytes of the UTF-8 form of one code point; 0 for 0x110000 and above, which are dropped.
inline int utf8EncodedLength (char32_t cp) noexcept
{
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : cp < 0x110000 ? 4 : 0;
}

// Writes the UTF-8 form of cp to out (room for 4 bytes); returns the number of bytes written.
inline int writeUtf8 (char32_t cp, char* out) noexcept
{
    auto* o = reinterpret_cast<unsigned char*> (out);
    switch (utf8EncodedLength (cp))
    {
    case 1:
        o[0] = (unsigned char)cp;
        return 1;
    case 2:
        o[0] = (unsigned char)(0xC0 | (cp >> 6));
        o[1] = (unsigned char)(0x80 | (cp & 0x3F));
        return 2;
    case 3:
        o[0] = (unsigned char)(0xE0 | (cp >> 12));
        o[1] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
        o[2] = (unsigned char)(0x80 | (cp & 0x3F));
        return 3;
    case 4:
        o[0] = (unsigned char)(0xF0 | (cp >> 18));
        o[1] = (unsigned char)(0x80 | ((cp >> 12) & 0x3F));
        o[2] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
        o[3] = (unsigned char)(0x80 | (cp & 0x3F));
        return 4;
    default:
        return 0;
    }
}

// Zero-terminated code-point array, one element per character of the UTF-8 text.
inline char32_t* utf8ToUtf32 (const char* text)
{
    const std::int64_t count = countUtf8Characters (text);
    auto* out = static_cast<char32_t*> (std::calloc ((std::size_t)count + 1, sizeof (char32_t)));
    if (out == nullptr)
        return nullptr;
    // Bounded by the count: a first byte 0xF8..0xFF decodes to 0 and ends the array there,
    // so nothing after it is written (the rest of the array is already zero).
    for (std::int64_t i = 0; i < count; ++i)
    {
        const char32_t cp = decodeUtf8Character (text);
        if (cp == 0)
            break;
        out[i] = cp;
        text = nextUtf8Character (text);
    }
    return out;
}

// Zero-terminated UTF-8 text of the code points up to the first 0.
inline char* utf32ToUtf8 (const char32_t* codePoints)
{
    std::size_t bytes = 0;
    for (const char32_t* p = codePoints; *p != 0; ++p)
        bytes += (std::size_t)utf8EncodedLength (*p);
    auto* out = static_cast<char*> (std::calloc (bytes + 1, 1));
    if (out == nullptr)
        return nullptr;
    char* o = out;
    for (const char32_t* p = codePoints; *p != 0; ++p)
        o += writeUtf8 (*p, o);
    return out;
}

// Newly allocated UTF-8 bytes of one code point (plus a zero byte when asked); null above 0x10FFFF.
inline char* encodeUtf8 (char32_t codePoint, bool appendTerminator)
{
    const int n = utf8EncodedLength (codePoint);
    if (n == 0)
        return nullptr;
    auto* out = static_cast<char*> (std::calloc ((std::size_t)n + (appendTerminator ? 1 : 0), 1));
    if (out != nullptr)
        writeUtf8 (codePoint, out);
    return out;
}

// Zero-terminated code-point array from zero-terminated UTF-16. A high surrogate takes the
// following unit whatever it is, unless that unit is the terminator.
inline char32_t* utf16ToUtf32 (const char16_t* text)
{
    auto isHigh = [] (char16_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    std::size_t count = 0;
    for (const char16_t* p = text; *p != 0; ++count)
        p += (isHigh (*p) && p[1] != 0) ? 2 : 1;
    auto* out = static_cast<char32_t*> (std::calloc (count + 1, sizeof (char32_t)));
    if (out == nullptr)
        return nullptr;
    std::size_t i = 0;
    for (const char16_t* p = text; *p != 0; ++i)
    {
        if (isHigh (*p) && p[1] != 0)
        {
            out[i] = (char32_t)(0x10000 + (((std::uint32_t)p[0] - 0xD800) << 10) + ((std::uint32_t)p[1] - 0xDC00));
            p += 2;
        }
        else
        {
            out[i] = *p++;
        }
    }
    return out;
}

// Zero-terminated UTF-16 from a zero-terminated code-point array (for wide-character file calls).
inline char16_t* utf32ToUtf16 (const char32_t* codePoints)
{
    std::size_t units = 0;
    for (const char32_t* p = codePoints; *p != 0; ++p)
        units += *p < 0x10000 ? 1 : 2;
    auto* out = static_cast<char16_t*> (std::calloc (units + 1, sizeof (char16_t)));
    if (out == nullptr)
        return nullptr;
    char16_t* o = out;
    for (const char32_t* p = codePoints; *p != 0; ++p)
    {
        const char32_t cp = *p;
        if (cp < 0x10000)
        {
            *o++ = (char16_t)cp;
        }
        else
        {
            *o++ = (char16_t)((0xD7C0 + (cp >> 10)) & 0xFFFF);
            *o++ = (char16_t)((0xDC00 | (cp & 0x3FF)) & 0xFFFF);
        }
    }
    return out;
}

namespace TextEncodingDetail
{
// One run of the lower-case mapping: code points first..last in steps of `step`, each mapped
// to itself plus `delta`.
struct LowerCaseRun
{
    char32_t first, last;
    int step, delta;
};

inline constexpr LowerCaseRun lowerCaseRuns[] = {
    // Basic Latin, Latin-1
    {0x0041, 0x005A, 1, 32},
    {0x00C0, 0x00D6, 1, 32},
    {0x00D8, 0x00DE, 1, 32},
    // Latin Extended-A
    {0x0100, 0x012E, 2, 1},
    {0x0130, 0x0130, 1, 0x0069 - 0x0130},
    {0x0132, 0x0136, 2, 1},
    {0x0139, 0x0147, 2, 1},
    {0x014A, 0x0176, 2, 1},
    {0x0178, 0x0178, 1, 0x00FF - 0x0178},
    {0x0179, 0x017D, 2, 1},
    // Latin Extended-B
    {0x0181, 0x0181, 1, 0x0253 - 0x0181},
    {0x0182, 0x0182, 1, 1},
    {0x0184, 0x0184, 1, 1},
    {0x0186, 0x0186, 1, 0x0254 - 0x0186},
    {0x0187, 0x0187, 1, 1},
    {0x018A, 0x018A, 1, 0x0257 - 0x018A},
    {0x018B, 0x018B, 1, 1},
    {0x018E, 0x018E, 1, 0x0258 - 0x018E},
    {0x018F, 0x018F, 1, 0x0259 - 0x018F},
    {0x0190, 0x0190, 1, 0x025B - 0x0190},
    {0x0191, 0x0191, 1, 1},
    {0x0193, 0x0193, 1, 0x0260 - 0x0193},
    {0x0194, 0x0194, 1, 0x0263 - 0x0194},
    {0x0196, 0x0196, 1, 0x0269 - 0x0196},
    {0x0197, 0x0197, 1, 0x0268 - 0x0197},
    {0x0198, 0x0198, 1, 1},
    {0x019C, 0x019C, 1, 0x026F - 0x019C},
    {0x019D, 0x019D, 1, 0x0272 - 0x019D},
    {0x019F, 0x019F, 1, 0x0275 - 0x019F},
    {0x01A0, 0x01A4, 2, 1},
    {0x01A7, 0x01A7, 1, 1},
    {0x01A9, 0x01A9, 1, 0x0283 - 0x01A9},
    {0x01AC, 0x01AC, 1, 1},
    {0x01AE, 0x01AE, 1, 0x0288 - 0x01AE},
    {0x01AF, 0x01AF, 1, 1},
    {0x01B1, 0x01B1, 1, 0x028A - 0x01B1},
    {0x01B2, 0x01B2, 1, 0x028B - 0x01B2},
    {0x01B3, 0x01B5, 2, 1},
    {0x01B7, 0x01B7, 1, 0x0292 - 0x01B7},
    {0x01B8, 0x01B8, 1, 1},
    {0x01BC, 0x01BC, 1, 1},
    {0x01C4, 0x01C4, 1, 2},
    {0x01C5, 0x01C5, 1, 1},
    {0x01C7, 0x01C7, 1, 2},
    {0x01C8, 0x01C8, 1, 1},
    {0x01CA, 0x01CA, 1, 2},
    {0x01CB, 0x01DB, 2, 1},
    {0x01DE, 0x01EE, 2, 1},
    {0x01F1, 0x01F1, 1, 2},
    {0x01F4, 0x01F4, 1, 1},
    {0x01FA, 0x0216, 2, 1},
    // Greek and Coptic
    {0x0386, 0x0386, 1, 38},
    {0x0388, 0x038A, 1, 37},
    {0x038C, 0x038C, 1, 64},
    {0x038E, 0x038F, 1, 63},
    {0x0391, 0x03A1, 1, 32},
    {0x03A3, 0x03AB, 1, 32},
    {0x03E2, 0x03EE, 2, 1},
    // Cyrillic
    {0x0401, 0x040C, 1, 80},
    {0x040E, 0x040F, 1, 80},
    {0x0410, 0x042F, 1, 32},
    {0x0460, 0x0480, 2, 1},
    {0x0490, 0x04BE, 2, 1},
    {0x04C1, 0x04C3, 2, 1},
    {0x04C7, 0x04C7, 1, 1},
    {0x04CB, 0x04CB, 1, 1},
    {0x04D0, 0x04EA, 2, 1},
    {0x04EE, 0x04F4, 2, 1},
    {0x04F8, 0x04F8, 1, 1},
    // Armenian, Georgian (capitals map to the Mkhedruli letters)
    {0x0531, 0x0556, 1, 48},
    {0x10A0, 0x10C5, 1, 48},
    // Latin Extended Additional
    {0x1E00, 0x1E94, 2, 1},
    {0x1EA0, 0x1EF8, 2, 1},
    // Greek Extended
    {0x1F08, 0x1F0F, 1, -8},
    {0x1F18, 0x1F1D, 1, -8},
    {0x1F28, 0x1F2F, 1, -8},
    {0x1F38, 0x1F3F, 1, -8},
    {0x1F48, 0x1F4D, 1, -8},
    {0x1F59, 0x1F5F, 2, -8},
    {0x1F68, 0x1F6F, 1, -8},
    {0x1F88, 0x1F8F, 1, -8},
    {0x1F98, 0x1F9F, 1, -8},
    {0x1FA8, 0x1FAF, 1, -8},
    {0x1FB8, 0x1FB9, 1, -8},
    {0x1FD8, 0x1FD9, 1, -8},
    {0x1FE8, 0x1FE9, 1, -8},
    // Enclosed Alphanumerics, Fullwidth Forms
    {0x24B6, 0x24CF, 1, 26},
    {0xFF21, 0xFF3A, 1, 32},
};

// Dense delta tables for the two blocks that hold most entries; the rest are single runs.
inline constexpr char32_t lowBlockEnd = 0x0580;    // 0x0000..0x057F
inline constexpr char32_t highBlockStart = 0x1E00; // 0x1E00..0x1FFF
inline constexpr char32_t highBlockEnd = 0x2000;

template<char32_t Begin, char32_t End>
constexpr std::array<std::int16_t, End - Begin> makeDeltaTable()
{
    std::array<std::int16_t, End - Begin> t{};
    for (const auto& run : lowerCaseRuns)
        for (char32_t c = run.first; c <= run.last; c += (char32_t)run.step)
            if (c >= Begin && c < End)
                t[c - Begin] = (std::int16_t)run.delta;
    return t;
}

inline constexpr auto lowBlockDeltas = makeDeltaTable<0, lowBlockEnd>();
inline constexpr auto highBlockDeltas = makeDeltaTable<highBlockStart, highBlockEnd>();
} // namespace TextEncodingDetail

// Simple lower-case mapping of one code point over a fixed table; unlisted code points are unchanged.
constexpr char32_t toLowerCaseCodePoint (char32_t cp) noexcept
{
    using namespace TextEncodingDetail;
    if (cp < lowBlockEnd)
        return (char32_t)((std::int32_t)cp + lowBlockDeltas[cp]);
    if (cp >= highBlockStart && cp < highBlockEnd)
        return (char32_t)((std::int32_t)cp + highBlockDeltas[cp - highBlockStart]);
    if (cp >= 0x10A0 && cp <= 0x10C5)
        return cp + 48;
    if (cp >= 0x24B6 && cp <= 0x24CF)
        return cp + 26;
    if (cp >= 0xFF21 && cp <= 0xFF3A)
        return cp + 32;
    return cp;
}
} // namespace Vantor
