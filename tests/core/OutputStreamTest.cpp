/*
 * Fixes the exact bytes an OutputStream produces, by running small lambdas against a stream in
 * memory. Typed writes give raw little-endian bytes, writeText converts line ends and can emit
 * UTF-16, and the << operators write values as text.
 */
#include "core/MemoryOutputStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Vantor::HeapBlock;
using Vantor::MemoryOutputStream;
using Vantor::OutputStream;
using Vantor::String;

namespace
{
// Each call gets its own block and stream, so cases do not affect each other. The bytes are copied
// out before the block is destroyed.
std::vector<unsigned char> written (const std::function<void (OutputStream&)>& writer)
{
    HeapBlock<unsigned char> block;
    MemoryOutputStream out (&block);
    writer (out);
    return std::vector<unsigned char> (block.getData(), block.getData() + block.getCount());
}

// Takes ints so that values such as 0xff can be listed without a narrowing error.
std::vector<unsigned char> bytes (std::initializer_list<int> values)
{
    std::vector<unsigned char> v;
    for (int b : values)
        v.push_back ((unsigned char)b);
    return v;
}

std::vector<unsigned char> bytes (const std::string& s)
{
    return std::vector<unsigned char> (s.begin(), s.end());
}
} // namespace

TEST (OutputStream, TypedWritesAreLittleEndian)
{
    EXPECT_EQ (written ([] (OutputStream& o) { o.write ((std::int32_t)1); }), bytes ({1, 0, 0, 0}));
    // The double 1.0 is 0x3FF0000000000000, so its two non-zero bytes come last.
    EXPECT_EQ (written ([] (OutputStream& o) { o.write (1.0); }), bytes ({0, 0, 0, 0, 0, 0, 0xf0, 0x3f}));
    EXPECT_EQ (written ([] (OutputStream& o) { o.write (1.0f); }), bytes ({0, 0, 0x80, 0x3f}));
    EXPECT_EQ (written ([] (OutputStream& o) { o.write ((std::int16_t)-2); }), bytes ({0xfe, 0xff}));
    EXPECT_EQ (written ([] (OutputStream& o) { o.write ((std::uint64_t)0x0102030405060708ull); }),
               bytes ({8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ (written ([] (OutputStream& o) { o.write (u'\u00e9'); }), bytes ({0xe9, 0}));
    EXPECT_EQ (written ([] (OutputStream& o) { o.write (true), o.write (false); }), bytes ({1, 0}));
    EXPECT_EQ (written ([] (OutputStream& o) { o.write ("a\nb"); }), bytes ("a\nb")); // raw bytes here
}

TEST (OutputStream, TextGetsCrLfLineEnds)
{
    // Holds the three line ends side by side: a lone LF gains a CR, a CR LF pair is not doubled,
    // and a lone CR stays as it is.
    const String mixed ("lf\ncrlf\r\ncr\rend");
    EXPECT_EQ (written ([&] (OutputStream& o) { EXPECT_TRUE (o.writeText (mixed)); }), bytes ("lf\r\ncrlf\r\ncr\rend"));
    EXPECT_EQ (written ([] (OutputStream& o) { o.writeText (String ("\n\n")); }), bytes ("\r\n\r\n"));
    EXPECT_EQ (written ([] (OutputStream& o) { EXPECT_TRUE (o.writeText (String())); }), bytes (""));

    // The first flag selects UTF-16 and the second puts the mark FF FE in front. Line ends are
    // converted here too, each unit taking two bytes.
    EXPECT_EQ (written ([&] (OutputStream& o) { o.writeText (String ("a\nb\r\nc\r"), true, true); }),
               bytes ({0xff, 0xfe, 'a', 0, 13, 0, 10, 0, 'b', 0, 13, 0, 10, 0, 'c', 0, 13, 0}));
    // U+00E9 is one unit, U+1F600 a surrogate pair; no mark unless asked.
    EXPECT_EQ (written ([] (OutputStream& o) { o.writeText (String ("\xc3\xa9\xf0\x9f\x98\x80"), true, false); }),
               bytes ({0xe9, 0, 0x3d, 0xd8, 0, 0xde}));
}

TEST (OutputStream, ValuesAsText)
{
    const auto asText = [] (const std::function<void (OutputStream&)>& w)
    {
        const auto b = written (w);
        return std::string (b.begin(), b.end());
    };
    EXPECT_EQ (asText ([] (OutputStream& o) { o << 0.0; }), "0");
    EXPECT_EQ (asText ([] (OutputStream& o) { o << 1.5; }), "1.500000");
    EXPECT_EQ (asText ([] (OutputStream& o) { o << 0.25f; }), "0.250000");
    EXPECT_EQ (asText ([] (OutputStream& o) { o << true << false; }), "truefalse");
    // The char counts as the code point U+00E9, which takes two bytes in UTF-8.
    EXPECT_EQ (asText ([] (OutputStream& o) { o << (char)233; }), "\xc3\xa9");
    // No separator is put between values, so "-5" and the largest 64-bit number run together.
    EXPECT_EQ (asText ([] (OutputStream& o) { o << (std::int64_t)-5 << (std::uint64_t)18446744073709551615ull; }),
               "-518446744073709551615");
    // A char16_t is written as its number: the A adds 65, not a letter.
    EXPECT_EQ (asText ([] (OutputStream& o) { o << (std::int32_t)-7 << (std::uint16_t)65535 << u'A'; }), "-76553565");
    // Unlike write, << on text converts line ends.
    EXPECT_EQ (asText ([] (OutputStream& o) { o << "line\n" << String ("x"); }), "line\r\nx");
}
