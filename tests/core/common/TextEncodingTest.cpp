/*
 * Checks the conversions between UTF-8, UTF-16 and UTF-32 and the lower-case mapping, malformed
 * input included. Decoders do not report errors; they follow fixed rules, which the tables pin
 * down case by case. The conversions return zero-terminated buffers from the C heap that the
 * caller has to free.
 */
#include "core/common/TextEncoding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Vantor;

namespace
{
// Takes over the buffer: copies up to the terminating zero, then frees it, so the pointer is dead
// afterwards.
std::vector<char32_t> toVector (char32_t* codePoints)
{
    std::vector<char32_t> v;
    for (char32_t* p = codePoints; *p != 0; ++p)
        v.push_back (*p);
    std::free (codePoints);
    return v;
}

std::string takeText (char* text)
{
    std::string s (text);
    std::free (text);
    return s;
}
} // namespace

TEST (TextEncoding, Utf8DecodesAndReencodesByFixedRules)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<char32_t> codePoints;
        std::string reencoded;
    };
    // A lead byte with a wrong follower yields its own payload bits and swallows the bytes of its
    // sequence: 0xC3 and 'A' give 0xC3 & 0x1F = 0x03. If the terminator cuts the sequence short,
    // the lead byte is dropped and the 0x82 after it stands alone. 0xF5 decodes to 5 << 18 =
    // 0x140000, which is beyond 0x10FFFF and so encodes to nothing.
    const Case cases[] = {
        {"two-byte", "\xC3\xA9", {0xE9}, "\xC3\xA9"},
        {"three-byte", "\xE2\x82\xAC", {0x20AC}, "\xE2\x82\xAC"},
        {"four-byte", "\xF0\x9F\x98\x80", {0x1F600}, "\xF0\x9F\x98\x80"},
        {"lone continuation", "\x80", {0x80}, "\xC2\x80"},
        {"broken sequence swallows its bytes",
         "\xC3"
         "A",
         {0x03},
         "\x03"},
        {"three-byte broken early",
         "\xE2"
         "ABc",
         {0x02, 'c'},
         "\x02"
         "c"},
        {"cut short by the terminator", "a\xE2\x82", {'a', 0x82}, "a\xC2\x82"},
        {"above the code space", "\xF5\x80\x80\x80", {0x140000}, ""},
        {"F8 ends the text",
         "ab\xF8"
         "cd",
         {'a', 'b'},
         "ab"},
        {"FC ends the text", "x\xFC\x80\x80\x80\x80\x80y", {'x'}, "x"},
        {"F8 before more characters than it counts",
         "\xF8"
         "AAAAAAAAA",
         {},
         ""},
        {"empty", "", {}, ""},
    };
    for (const auto& c : cases)
    {
        char32_t* codePoints = utf8ToUtf32 (c.bytes.c_str());
        // Must run before the next check, because toVector frees the code points.
        EXPECT_EQ (takeText (utf32ToUtf8 (codePoints)), c.reencoded) << c.name;
        EXPECT_EQ (toVector (codePoints), c.codePoints) << c.name;
    }
}

TEST (TextEncoding, EncodesOneCodePoint)
{
    char* euro = encodeUtf8 (0x20AC, true);
    ASSERT_NE (euro, nullptr);
    // Compares four bytes, so the terminator requested by the second argument is checked too.
    EXPECT_EQ (std::string (euro, 4), std::string ("\xE2\x82\xAC\0", 4));
    std::free (euro);
    // One past the last valid code point gives null instead of a buffer.
    EXPECT_EQ (encodeUtf8 (0x110000, true), nullptr);
    char* last = encodeUtf8 (0x10FFFF, true);
    EXPECT_EQ (std::string (last), "\xF4\x8F\xBF\xBF");
    std::free (last);
}

TEST (TextEncoding, Utf16ConversionsFollowTheSurrogateRules)
{
    struct Case
    {
        std::u16string units;
        std::vector<char32_t> codePoints;
    };
    // A surrogate pair is combined: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone low
    // surrogate, or a high one at the end, passes through unchanged. A high one followed by an
    // ordinary unit is still combined by the same formula, hence the odd sum for 0xD800 and 'A'.
    const Case cases[] = {
        {u"\xD83D\xDE00", {0x1F600}}, {u"\xDC00", {0xDC00}},
        {u"a\xD83D", {'a', 0xD83D}},  {std::u16string ({0xD800, u'A'}), {0x10000 + 0x41 - 0xDC00}},
        {u"\xE9z", {0xE9, 'z'}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (toVector (utf16ToUtf32 (c.units.c_str())), c.codePoints);

    // The way back: the code point above 0xFFFF is split into two units, the others take one each.
    const char32_t smiley[] = {'a', 0x1F600, 0xE9, 0};
    char16_t* units = utf32ToUtf16 (smiley);
    EXPECT_EQ (std::u16string (units), std::u16string (u"a\xD83D\xDE00\xE9"));
    std::free (units);
}

TEST (TextEncoding, LowerCaseMappingSpotChecks)
{
    // Pairs with equal sides pin code points the mapping leaves alone. It is narrower than
    // Unicode's own: 0x0400 stays as it is, although Unicode gives it a lower-case form.
    const std::pair<char32_t, char32_t> cases[] = {
        {0x0041, 0x0061}, {0x005A, 0x007A},   {0x00C4, 0x00E4}, {0x00D7, 0x00D7}, {0x00DF, 0x00DF}, {0x0130, 0x0069},
        {0x0178, 0x00FF}, {0x0139, 0x013A},   {0x0181, 0x0253}, {0x018E, 0x0258}, {0x0189, 0x0189}, {0x01A6, 0x01A6},
        {0x01F2, 0x01F2}, {0x01C4, 0x01C6},   {0x01C5, 0x01C6}, {0x0216, 0x0217}, {0x0386, 0x03AC}, {0x038F, 0x03CE},
        {0x03A3, 0x03C3}, {0x03A2, 0x03A2},   {0x0400, 0x0400}, {0x0401, 0x0451}, {0x0410, 0x0430}, {0x04C1, 0x04C2},
        {0x0531, 0x0561}, {0x10A0, 0x10D0},   {0x10C5, 0x10F5}, {0x1E94, 0x1E95}, {0x1E9E, 0x1E9E}, {0x1F59, 0x1F51},
        {0x1F5A, 0x1F5A}, {0x1F88, 0x1F80},   {0x1FE9, 0x1FE1}, {0x2126, 0x2126}, {0x24B6, 0x24D0}, {0xFF21, 0xFF41},
        {0xFF3A, 0xFF5A}, {0x1F600, 0x1F600},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ ((unsigned)toLowerCaseCodePoint (in), (unsigned)out) << std::hex << (unsigned)in;
}

TEST (TextEncoding, LowerCaseMappingCoversExactlyTheTable)
{
    int mapped = 0;
    // Walks the whole code space and counts what changes, so an entry added or lost outside the
    // spot checks shows up in the total.
    for (char32_t c = 0; c < 0x110000; ++c)
        mapped += toLowerCaseCodePoint (c) != c ? 1 : 0;
    EXPECT_EQ (mapped, 669);
}
