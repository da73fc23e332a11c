/*
 * Pins down the behaviour of the shared, UTF-8 based string class: null against empty, character
 * against byte counts, buffer sharing, hashing, number texts, searching, cutting, replacing and
 * comparing. Indices and lengths are in characters, while the expected texts are written as raw
 * UTF-8 bytes. A null string is a state of its own, equal to nothing, not even to another null
 * string. One test changes the process locale and restores it before it ends.
 */
#include "core/common/String.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using Vantor::String;

// glibc keeps the locale path it parses for newlocale when LOCPATH is set and never frees it; the
// comma-locale tests would otherwise fail under LeakSanitizer for a leak that is not ours.
// Exported: the build hides symbols by default, and the runtime looks the hook up by name.
extern "C" __attribute__ ((visibility ("default"))) const char* __lsan_default_suppressions()
{
    return "leak:__argz_add_sep\n";
}

namespace
{
// The null check has to come first: toUTF8 gives a null pointer there, from which std::string must
// not be built.
std::string text (const String& s)
{
    return s.isNull() ? std::string ("<null>") : std::string (s.toUTF8());
}

using VantorTest::commaLocaleName;
} // namespace

TEST (String, NullAndEmptyDiffer)
{
    const String null;
    const String empty ("");
    EXPECT_TRUE (null.isNull());
    EXPECT_FALSE (empty.isNull());
    EXPECT_TRUE (null.isEmpty() && empty.isEmpty() && null.isNullOrEmpty() && empty.isNullOrEmpty());
    EXPECT_EQ (null.toUTF8(), nullptr);
    // Null compares unequal to null as well, so code that looks for a null string has to ask
    // isNull.
    EXPECT_FALSE (null == String());
    EXPECT_FALSE (null == empty);
    EXPECT_TRUE (empty == String (""));
    EXPECT_FALSE (null.equalsIgnoreCase (null));
    EXPECT_TRUE (String::null.isNull());
    EXPECT_TRUE (String::empty == empty);
    EXPECT_FALSE (String ((const char*)nullptr) == null);
}

TEST (String, CountsCharactersAndBytes)
{
    const String e ("\xC3\xA9");
    // One character stored in two bytes; passing true also counts the terminator, which gives 3.
    EXPECT_EQ (e.length(), 1);
    EXPECT_EQ (e.getNumBytes (false), 2);
    EXPECT_EQ (e.getNumBytes (true), 3);
    // Outside text is normalised on the way in; fromBytes keeps the bytes.
    EXPECT_EQ (text (String ("\xC3"
                             "A\x80")),
               "\x03\xC2\x80");
    // The range is in bytes with an exclusive end: bytes 1 and 2 are taken and the y at 3 is left
    // out.
    EXPECT_EQ (text (String::fromBytes ("x\xC3"
                                        "Ay",
                                        1, 3)),
               "\xC3"
               "A");
    // The two UTF-16 surrogates form one code point, which takes four bytes in UTF-8.
    EXPECT_EQ (text (String (u"\xD83D\xDE00!")), "\xF0\x9F\x98\x80!");
}

TEST (String, CopiesShareOneBuffer)
{
    String a ("shared");
    auto* buffer = a.getCharPointer();
    EXPECT_EQ (buffer->getReferenceCount(), 1);
    {
        String b (a);
        String c;
        c = b;
        // Self-assignment must neither drop the buffer nor count it twice; a, b and c make 3.
        c = c;
        EXPECT_EQ (buffer->getReferenceCount(), 3);
        EXPECT_EQ (c.getCharPointer(), buffer);
        EXPECT_EQ (c.length(), 6);
    }
    EXPECT_EQ (buffer->getReferenceCount(), 1);
    // A substring gets its own buffer even when it covers the whole text, while the calls below,
    // which change nothing, hand back the shared one.
    EXPECT_EQ (a.substring (0).getCharPointer() == buffer, false);
    EXPECT_EQ (a.concat (String()).getCharPointer(), buffer);
    EXPECT_EQ (a.replace ("zz", "y").getCharPointer(), buffer);
    EXPECT_EQ (a.replace ("ha", "ha").getCharPointer(), buffer);
}

TEST (String, CopyingAndReleasingDoNotAllocate)
{
    const String a ("handed to the audio thread");
    // Copying, assigning, moving and destroying a string may only touch the reference count; an
    // allocation within this block fails the test.
    EXPECT_NO_ALLOCATION ({
        String b (a);
        String c;
        c = b;
        String d (std::move (c));
    });
}

TEST (String, CopiesOnManyThreadsKeepTheCount)
{
    const String a ("text read by every thread");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back (
            [a]
            {
                for (int i = 0; i < 20000; ++i)
                {
                    String copy (a);
                    String other;
                    other = copy;
                }
            });
    for (auto& t : threads)
        t.join();
    // All copies died with their threads; a lost update of the count would show here as another
    // number.
    EXPECT_EQ (a.getCharPointer()->getReferenceCount(), 1);
}

TEST (String, HashCode)
{
    EXPECT_EQ (String ("").hashCode(), 0);
    EXPECT_EQ (String ("a").hashCode(), 97);
    // Each step multiplies by 31 and adds the next byte: 97 * 31 + 98 = 3105.
    EXPECT_EQ (String ("ab").hashCode(), 3105);
    // Bytes enter the hash as signed values: 0xC3 is -61 and 0xA9 is -87, so -61 * 31 - 87 =
    // -1978.
    EXPECT_EQ (String ("\xC3\xA9").hashCode(), -1978);
    // Wraps in 32 bits: 31^6 * 'h' overflows.
    std::int32_t h = 0;
    // Computed in unsigned arithmetic, where wrapping is defined; signed overflow would be
    // undefined behaviour.
    for (char c : std::string ("Session Metadata"))
        h = (std::int32_t) ((std::uint32_t)h * 31u + (std::uint32_t)c);
    EXPECT_EQ (String ("Session Metadata").hashCode(), h);
}

TEST (String, NumberTexts)
{
    // A zero value, negative zero included, becomes a plain "0" whatever the format says; other
    // values follow the format, as 0.5 shows.
    EXPECT_EQ (text (String (0.0, "%f")), "0");
    EXPECT_EQ (text (String (-0.0, "%f")), "0");
    EXPECT_EQ (text (String (0.0f, "%.3f")), "0");
    EXPECT_EQ (text (String (0.5, "%f")), "0.500000");
    EXPECT_EQ (text (String (0.1f, "%.9f")), "0.100000001");
    EXPECT_EQ (text (String (12, "%i")), "12");
    EXPECT_EQ (text (String (-7, "%d")), "-7");
    // Too large for a signed int, so the unsigned type has to be kept up to the formatting; the
    // same goes for the 64-bit value below.
    EXPECT_EQ (text (String (4000000000u, "%u")), "4000000000");
    EXPECT_EQ (text (String ((std::int64_t)-9000000000, "%lld")), "-9000000000");
    EXPECT_EQ (text (String ((std::uint64_t)18000000000000000000ull, "%llu")), "18000000000000000000");
    // The second argument selects words instead of the digits 1 and 0.
    EXPECT_EQ (text (String (true, true)), "true");
    EXPECT_EQ (text (String (false, true)), "false");
    EXPECT_EQ (text (String (true, false)), "1");
    EXPECT_EQ (text (String (false, false)), "0");
    String s ("old");
    s.fromInteger (-3);
    EXPECT_EQ (text (s), "-3");
}

TEST (String, NumbersIgnoreACommaLocale)
{
    const std::string name = commaLocaleName();
    if (name.empty())
        GTEST_SKIP() << "no comma locale can be made on this machine";
    // Both the C locale and the global C++ locale are switched, since number code may consult
    // either one.
    ASSERT_NE (std::setlocale (LC_ALL, name.c_str()), nullptr);
    const std::locale previousGlobal = std::locale::global (std::locale (name));
    // Makes sure the comma is really in force; otherwise the checks below would pass without
    // proving anything.
    ASSERT_STREQ (std::localeconv()->decimal_point, ",");

    EXPECT_EQ (text (String (0.5, "%f")), "0.500000");
    EXPECT_EQ (text (String (1234.25f, "%.2f")), "1234.25");
    EXPECT_EQ (text (String (1234567, "%i")), "1234567");
    EXPECT_EQ (String::parseDouble ("1.5"), 1.5);
    // The point ends the integer. If it were read as this locale's grouping mark, the result could
    // be 1234.
    EXPECT_EQ (String::parseInt ("1.234"), 1);
    EXPECT_TRUE (String::isNumber ("1.5"));
    EXPECT_FALSE (String::isNumber ("1,5"));

    // Locales are process-wide, so both are put back for the tests that run later.
    std::locale::global (previousGlobal);
    std::setlocale (LC_ALL, "C");
}

TEST (String, ReadsNumbersLikeStreamExtraction)
{
    // Leading blanks are skipped and reading stops at the first character that does not fit.
    // Without digits the result is 0, and a value out of range is clamped to the nearest int
    // limit, so 3000000000 becomes 2147483647.
    const std::pair<const char*, int> ints[] = {
        {"42", 42},
        {" 42", 42},
        {"42abc", 42},
        {"1.9", 1},
        {"+7", 7},
        {"-12", -12},
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {"3000000000", 2147483647},
        {"-3000000000", -2147483647 - 1},
    };
    for (auto [in, expected] : ints)
        EXPECT_EQ (String::parseInt (in), expected) << in;
    EXPECT_EQ (String ("17").getIntValue(), 17);

    const std::pair<const char*, double> doubles[] = {
        {"1.5", 1.5}, {" -2.25e2x", -225.0}, {".5", 0.5}, {"x", 0.0}, {"", 0.0},
    };
    for (auto [in, expected] : doubles)
        EXPECT_EQ (String::parseDouble (in), expected) << in;
    EXPECT_EQ (String ("0.25").getDoubleValue(), 0.25);

    // Stricter than parsing: a leading blank is allowed, but the rest must be used up, so "1.5 "
    // fails. "1e999" fails too, as it exceeds the range of a double.
    const std::pair<const char*, bool> numbers[] = {
        {"1.5", true},   {" 1.5", true}, {"1e5", true}, {"-3", true},     {"1.5 ", false},
        {"1.5x", false}, {"-", false},   {"", false},   {"1e999", false},
    };
    for (auto [in, expected] : numbers)
        EXPECT_EQ (String::isNumber (in), expected) << in;
    // The second argument limits how many characters are looked at: with 2 the bracket is out of
    // sight, with 3 it spoils the number.
    EXPECT_TRUE (String::isNumber ("12]", 2));
    EXPECT_FALSE (String::isNumber ("12]", 3));
}

TEST (String, Concatenation)
{
    const String abc ("abc");
    // The operator writes a null operand out as "<null>", whereas concat leaves the text as it is.
    EXPECT_EQ (text (abc + String()), "abc<null>");
    EXPECT_EQ (text (abc.concat (String())), "abc");
    EXPECT_EQ (text (String ("Amp ") + 2), "Amp 2");
    EXPECT_EQ (text (abc + "d\xC3\xA9"), "abcd\xC3\xA9");
    EXPECT_EQ ((abc + "d\xC3\xA9").length(), 5);
    EXPECT_EQ (text (abc + String ("")), "abc");
}

TEST (String, Search)
{
    const String s ("aXbXc");
    // The start index is inclusive: the X at 1 is skipped and the one at 3 found.
    EXPECT_EQ (s.indexOf (String ("X"), 2), 3);
    EXPECT_EQ (s.indexOf ('X', 2), 3);
    EXPECT_EQ (s.indexOf (String ("bXc")), 2);
    // Empty search text counts as not found here, although startsWith and endsWith accept it.
    EXPECT_EQ (s.indexOf (String ("")), -1);
    EXPECT_EQ (String ("abc").indexOf (String ("a"), 5), -1);
    EXPECT_EQ (String ("abc").indexOf (String ("abcd")), -1);
    // The result is a character index: z is the third character, though it sits at byte 4.
    EXPECT_EQ (String ("\xC3\xA9\xC3\xA9z").indexOf ('z'), 2);
    EXPECT_EQ (s.lastIndexOf ('X'), 3);
    EXPECT_EQ (s.lastIndexOf ('q'), -1);
    EXPECT_TRUE (s.contains ("bX"));
    // "bX" begins at index 2, before the start.
    EXPECT_FALSE (s.contains ("bX", 3));
    EXPECT_TRUE (s.containsChar ('c'));
    EXPECT_FALSE (s.containsChar ('d'));
}

TEST (String, PrefixAndSuffix)
{
    // The two letters share their first byte, 0xC3, and differ in the second, so the whole
    // character has to be compared.
    EXPECT_FALSE (String ("\xC3\xA8").startsWith (String ("\xC3\xA9")));
    EXPECT_TRUE (String ("x\xC3\xA9").endsWith (String ("\xC3\xA9")));
    EXPECT_TRUE (String ("abc").startsWith (String ("bc"), 1));
    EXPECT_TRUE (String ("abc").startsWith (String ("")));
    EXPECT_TRUE (String ("abc").startsWith ('a'));
    EXPECT_FALSE (String ("abc").startsWith ('b'));
    EXPECT_TRUE (String ("abc").endsWith ('c'));
    EXPECT_FALSE (String ("").endsWith ('c'));
    // A suffix longer than the text must give false without reading before its start.
    EXPECT_FALSE (String ("bc").endsWith (String ("abc")));
    EXPECT_TRUE (String ("abc").endsWith (String ("")));
}

TEST (String, Pieces)
{
    const String s ("\xC3\xA9t\xC3\xA9.txt");
    EXPECT_EQ (text (s.substring (4)), "txt");
    // The end is exclusive: characters 1 and 2 are taken, which are three bytes.
    EXPECT_EQ (text (s.substring (1, 3)), "t\xC3\xA9");
    EXPECT_EQ (s.substring (1, 3).length(), 2);
    EXPECT_EQ (text (s.upToFirstOccurrenceOf (".", false)), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ (text (s.upToFirstOccurrenceOf (".", true)), "\xC3\xA9t\xC3\xA9.");
    // If the searched text does not occur, the whole text comes back, whatever the flag.
    EXPECT_EQ (text (s.upToFirstOccurrenceOf ("/", true)), text (s));
}

TEST (String, Replace)
{
    struct Case
    {
        const char* in;
        const char* searched;
        const char* replacement;
        const char* out;
    };
    // The scan runs left to right without overlap: "aaa" gives "b" for the first two letters and
    // keeps the third. Inserted text is not searched again, or replacing "a" with "aa" would never
    // end.
    const Case cases[] = {
        {"aaa", "aa", "b", "ba"},
        {"aXa", "a", "aa", "aaXaa"},
        {"a\\b\\", "\\", "\\\\", "a\\\\b\\\\"},
        {"say \"hi\"", "\"", "\\\"", "say \\\"hi\\\""},
        {"\xC3\xA9x\xC3\xA9", "\xC3\xA9", "e", "exe"},
        {"abc", "b", "", "ac"},
        {"abc", "z", "y", "abc"},
    };
    for (const auto& c : cases)
    {
        const String r = String (c.in).replace (String (c.searched), String (c.replacement));
        EXPECT_EQ (text (r), c.out) << c.in;
        // Compared with a freshly built string, so a character count that was not updated along
        // with the bytes is noticed.
        EXPECT_EQ (r.length(), String (c.out).length()) << c.in;
    }
    EXPECT_EQ (text (String ("a.b.c").replace ('.', '/')), "a/b/c");
    EXPECT_EQ (text (String ("abc").replace ('x', '/')), "abc");
}

TEST (String, Trim)
{
    EXPECT_EQ (text (String (",,a,,").trim (',')), "a");
    EXPECT_EQ (text (String (",,a,,").trim (String (","))), "a");
    EXPECT_EQ (text (String (",,,").trim (',')), "");
    EXPECT_EQ (text (String (",,,").trim (String (","))), "");
    EXPECT_EQ (text (String (",a,b,").trim (',')), "a,b");
    // The argument is removed as a whole unit: one "--" goes in front and one behind, and the
    // single dash left over stays.
    EXPECT_EQ (text (String ("--a---").trim (String ("--"))), "a-");
    EXPECT_EQ (text (String ("abc").trim (String (""))), "abc");
    EXPECT_EQ (text (String ("").trim (',')), "");
}

TEST (String, CaseFoldingAndComparison)
{
    EXPECT_EQ (text (String ("\xC3\x84"
                             "B\xC4\xB0")
                         .toLowerCase()),
               "\xC3\xA4"
               "bi");
    EXPECT_TRUE (String ("\xC3\x84"
                         "B")
                     .equalsIgnoreCase (String ("\xC3\xA4"
                                                "b")));
    // Folding maps one code point to one code point, so the sharp s does not match "SS".
    EXPECT_FALSE (String ("STRASSE").equalsIgnoreCase (String ("stra\xC3\x9F"
                                                               "e")));
    EXPECT_LT (String ("B").compare (String ("a")), 0);
    // Bytes compare as unsigned here, unlike in the hash: 0xC3 counts as 195 and sorts after z.
    EXPECT_GT (String ("\xC3\xA9").compare (String ("z")), 0);
    EXPECT_EQ (String ("abc").compare (String ("abc")), 0);
    EXPECT_EQ (String ("abc").compare (String ("ab")), 1);
    // The second argument is the index in the left text where the comparison begins.
    EXPECT_EQ (String ("xabc").compare (String ("abc"), 1), 0);
    EXPECT_EQ (String ("Bank").compareIgnoreCase (String ("bANK")), 0);
    // Once case is ignored b sorts after a, the reverse of the exact comparison above.
    EXPECT_EQ (String ("B").compareIgnoreCase (String ("a")), 1);
}

TEST (String, WritesToStreams)
{
    std::ostringstream out;
    out << String() << "|" << String ("\xC3\xA9");
    EXPECT_EQ (out.str(), "<null>|\xC3\xA9");
}
