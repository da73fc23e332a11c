/*
 * Checks the JSON reader and writer against fixed texts and against each other. Small helpers
 * build Variant trees and turn results into std::string, so a case can compare what a value looks
 * like once written. Table tests run one loop body over many inputs; the round-trip tests then
 * feed the writer's text back to the reader, including malformed UTF-8 and names that become equal
 * once re-encoded. The last two tests switch to a locale with a decimal comma, and put the old one
 * back before they compare their results.
 */
#include "core/JSON.h"

#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>

using Vantor::Array;
using Vantor::JSON;
using Vantor::NamedVariant;
using Vantor::String;
using Vantor::Variant;
using Type = Vantor::Variant::Type;

namespace
{
// A null String becomes the visible text "<null>", so that a failed comparison shows it apart from
// an empty one.
std::string str (const String& s)
{
    return s.isNull() ? std::string ("<null>") : std::string (s.toUTF8());
}

// Goes through the writer, so expectations built on it also fix the writer's spacing: [1] must
// come out as "[ 1 ]" and an empty object as "{  }" with two spaces.
std::string written (const Variant& v)
{
    return str (JSON::toString (v));
}

// Members are added in list order and repeated names are not merged here. The order matters, as it
// shows in the written text.
Variant object (std::initializer_list<NamedVariant> list)
{
    Array<NamedVariant> a;
    for (const auto& m : list)
        a.add (m);
    return Variant (a);
}

// Starting from an array-typed Variant makes an empty list come out as an empty array instead of
// null. The elements are added in place through getArray().
Variant arrayOf (std::initializer_list<Variant> list)
{
    Variant v (Type::Array);
    for (const auto& e : list)
        v.getArray().add (e);
    return v;
}

// Builds brackets that close properly: depth 2 gives "[[]]". The innermost pair counts as a level,
// so the text has exactly the given depth.
std::string nested (int depth)
{
    return std::string ((size_t)depth, '[') + std::string ((size_t)depth, ']');
}
} // namespace

//==============================================================================
TEST (JSON, ReaderCases)
{
    // What survives a failure depends on where it happens. A bad root leaves the value untouched,
    // and a broken outer container gives null, as "[1 2]" does. When a nested value fails, its
    // parent keeps the members read before it: "[1, [2, x], 3]" leaves "[ 1 ]", with the
    // unfinished inner array dropped. A repeated name whose new value fails keeps its old value.
    struct Case
    {
        // Passed on through c_str(), so an input ends at its first zero byte.
        std::string input;
        // The text "OK" also stands for expected success; other messages mean the parse must fail.
        const char* message;
        // Written numbers reveal the type that was read. A whole number becomes an int and is
        // clamped to 32 bits, so 3000000000 gives 2147483647. A fraction or an exponent makes a
        // double, which is written with six decimals: 1e2 gives 100.000000.
        const char* value; // what the value holds afterwards, as written by the writer
    };
    // The value starts as the int 7, so "7" means left untouched.
    const Case cases[] = {
        {"", "OK", "null"},
        {" \t\r\n\v\f", "OK", "null"},
        {"  [1]", "OK", "[ 1 ]"},
        {"\n{ \"a\" : 1 }", "OK", "{ \"a\" : 1 }"},
        {"x", "Not a valid JSON root.", "7"},
        {"1", "Not a valid JSON root.", "7"},
        {"[1] and then anything", "OK", "[ 1 ]"},
        {"[]", "OK", "[  ]"},
        {"[1,]", "OK", "[ 1 ]"},
        {"[,1]", "Unexpected value.", "[  ]"},
        {"[1 2]", "Expected end of array character ']'.", "null"},
        {"[1", "Expected end of array character ']'.", "null"},
        {"[", "Unexpected end-of-input in object declaration.", "null"},
        {"[1,", "Unexpected end-of-input in object declaration.", "null"},
        {"[tru]", "Expected end of array character ']'.", "null"},
        {"[true,false,null]", "OK", "[ true, false, null ]"},
        {"{}", "OK", "{  }"},
        {"{\"a\":1,}", "OK", "{ \"a\" : 1 }"},
        {"{", "Unexpected end-of-input in object declaration", "null"},
        {"{\"a\":1,", "Unexpected end-of-input in object declaration", "null"},
        {"{\"\":1}", "Expected object member declaration.", "null"},
        {"{,}", "Expected object member declaration.", "null"},
        {"{a:1}", "Expected object member declaration.", "null"},
        {"{\"a\":1 \"b\":2}", "Expected object member declaration.", "null"},
        {"{\"a\" 1}", "Expected ':' char.", "null"},
        {"{\"a", "Expected terminating \" char.", "null"},
        {"{\"", "Expected terminating \" char.", "null"},
        {"{\"a\" junk here : 1}", "OK", "{ \"a\" : 1 }"},
        {"{\"a\":1,\"b\":2,\"a\":3}", "OK", "{ \"a\" : 3, \"b\" : 2 }"},
        {"{\"a\\b\":1}", "OK", "{ \"a\\b\" : 1 }"}, // backslashes mean nothing in names
        {"{\"a\":}", "Unexpected value.", "{  }"},
        {"[\"a\\nb\"]", "Invalid character escaping sequence.", "[  ]"},
        {"[\"\\u0041\"]", "Invalid character escaping sequence.", "[  ]"},
        {"[\"a\\/b\"]", "Invalid character escaping sequence.", "[  ]"},
        {"[\"abc", "Expected end of string character '\"'.", "[  ]"},
        {"[\"abc\\", "Expected end of string character '\"'.", "[  ]"},
        {"[\"q\\\"b\\\\s\"]", "OK", "[ \"q\\\"b\\\\s\" ]"},
        {"[\"line\nbreak\ttab\"]", "OK", "[ \"line\nbreak\ttab\" ]"},
        {"[+5, 007, -3, 1.0, 1e2, 2E1, 0.1234567]", "OK", "[ 5, 7, -3, 1.000000, 100.000000, 20.000000, 0.123457 ]"},
        {"[3000000000, -3000000000]", "OK", "[ 2147483647, -2147483648 ]"},
        {"[-]", "Number format not valid: -", "[  ]"},
        {"[1.2.3]", "Number format not valid: 1.2.3", "[  ]"},
        {"[12abc]", "Number format not valid: 12abc", "[  ]"},
        {"[1e400]", "Number format not valid: 1e400", "[  ]"},
        {"[.5]", "Unexpected value.", "[  ]"},
        {"[1, [2, x], 3]", "Unexpected value.", "[ 1 ]"},
        {"[1, [2 3]]", "Expected end of array character ']'.", "[ 1 ]"},
        {"{\"a\":1,\"b\":{\"c\":[1,}}", "Unexpected value.", "{ \"a\" : 1 }"},
        {"{\"a\":1,\"a\":x}", "Unexpected value.", "{ \"a\" : 1 }"},
        {"[\"caf\xC3\xA9\"]", "OK", "[ \"caf\xC3\xA9\" ]"},
    };

    for (const auto& c : cases)
    {
        // Made anew for each case, so that the outcome of one input cannot leak into the next.
        Variant value (7);
        const auto result = JSON::parse (String (c.input.c_str()), value);
        EXPECT_EQ (str (result.message), c.message) << "input: " << c.input;
        EXPECT_EQ (result.success, std::string (c.message) == "OK") << "input: " << c.input;
        // The code stays 0 for failures too, so a caller has to look at success or the message to
        // notice one.
        EXPECT_EQ (result.code, 0) << "input: " << c.input;
        EXPECT_EQ (written (value), c.value) << "input: " << c.input;
    }
}

TEST (JSON, ReadsTypesAndValues)
{
    const auto v = JSON::parse ("{ \"i\" : 2, \"d\" : 2.5, \"s\" : \"x\", \"n\" : null, \"a\" : [ 1 ] }");
    ASSERT_TRUE (v.isObject());
    const auto& m = v.getMembers();
    ASSERT_EQ (m.size(), 5);
    // A number without fraction or exponent must read as an int, while 2.5 below must stay a
    // double.
    EXPECT_TRUE (NamedVariant::getValue (m, "i").isInt());
    EXPECT_EQ (NamedVariant::getValue (m, "d").getType(), Type::Double);
    EXPECT_EQ (NamedVariant::getValue (m, "d").getDouble(), 2.5);
    EXPECT_TRUE (NamedVariant::getValue (m, "s") == Variant ("x"));
    EXPECT_TRUE (NamedVariant::getValue (m, "n").isNull());
    // Checks that the null member is really there, which is a different thing from its value being
    // null.
    EXPECT_TRUE (NamedVariant::containsName (m, "n"));
    EXPECT_TRUE (NamedVariant::getValue (m, "a").isArray());

    // The one-argument form drops the result and keeps what was read.
    EXPECT_EQ (written (JSON::parse ("[1, x]")), "[ 1 ]");
}

TEST (JSON, RepeatedNamesInLargeObjectsKeepTheirFirstPosition)
{
    // Past a few dozen members the reader looks names up through an index: the rule must not change.
    std::string text = "{";
    // Each member ends with a comma, so the text can simply be continued after the loop.
    for (int i = 0; i < 100; ++i)
        text += "\"k" + std::to_string (i) + "\" : " + std::to_string (i) + ", ";
    // Three of these names repeat earlier ones and k100 is new, hence 100 + 1 = 101 members.
    text += "\"k5\" : 500, \"k99\" : 990, \"k100\" : 100, \"k0\" : [ ] }";

    const auto v = JSON::parse (text.c_str());
    ASSERT_TRUE (v.isObject());
    const auto& m = v.getMembers();
    ASSERT_EQ (m.size(), 101);
    // The repeated k5 must replace the value at position 5 rather than move to the end.
    EXPECT_EQ (m.getReference (5).name, String ("k5"));
    EXPECT_EQ (m.getReference (5).value.getInt(), 500);
    EXPECT_EQ (m.getReference (99).value.getInt(), 990);
    // The new name follows the first hundred, which shows that the repeats before it added no
    // members.
    EXPECT_EQ (m.getReference (100).name, String ("k100"));
    // A repeat may also change the type: k0 was the int 0 and is now an empty array.
    EXPECT_TRUE (m.getReference (0).value.isArray());
    // A member that is not repeated keeps its own value.
    EXPECT_EQ (m.getReference (50).value.getInt(), 50);
}

TEST (JSON, DeepNestingFailsInsteadOfOverflowingTheStack)
{
    Variant value;
    // The limit itself is still accepted; one more level, as tried next, is not.
    EXPECT_TRUE (JSON::parse (String (nested (JSON::maxDepth).c_str()), value).success);

    const auto tooDeep = JSON::parse (String (nested (JSON::maxDepth + 1).c_str()), value);
    EXPECT_FALSE (tooDeep.success);
    EXPECT_EQ (str (tooDeep.message), "Maximum nesting depth exceeded.");

    // Objects and arrays must count towards the same limit. Each round opens one of both, which
    // makes 400000 levels, and nothing is ever closed.
    std::string objects;
    for (int k = 0; k < 200000; ++k)
        objects += "{\"a\":[";
    // The depth error has to come before the end-of-input error that the missing closing brackets
    // would give otherwise.
    EXPECT_EQ (str (JSON::parse (String (objects.c_str()), value).message), "Maximum nesting depth exceeded.");
    EXPECT_EQ (str (JSON::parse (String (std::string (1000000, '[').c_str()), value).message),
               "Maximum nesting depth exceeded.");
}

//==============================================================================
TEST (JSON, WriterForms)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Covers the forms a reader of the output would not expect. Both zeros are written as "0"
    // while other finite doubles get six decimals, so 1.0e-9 becomes "0.000000". NaN and the
    // infinities have no JSON form and become null. A null string is written as null, but an empty
    // one as a pair of quotes.
    struct Case
    {
        // Names the case in a failure message, since the written text alone may not tell which one
        // failed.
        const char* what;
        Variant value;
        // In strings a quote and a backslash are escaped, whereas tabs, line feeds and UTF-8 bytes
        // pass unchanged. Member names are not escaped at all.
        const char* text;
    };
    const Case cases[] = {
        {"example",
         object ({{"Name", "Default"},
                  {"Version", 2},
                  {"Gain", 0.5},
                  {"Flags", arrayOf ({true, Variant()})},
                  {"Metadata", Variant (Type::Object)}}),
         "{ \"Name\" : \"Default\", \"Version\" : 2, \"Gain\" : 0.500000, \"Flags\" : [ true, null ], \"Metadata\" : { "
         " } }"},
        {"empty object", Variant (Type::Object), "{  }"},
        {"empty array", Variant (Type::Array), "[  ]"},
        {"null", Variant(), "null"},
        {"false", Variant (false), "false"},
        {"int", Variant (-12), "-12"},
        {"zero", Variant (0.0), "0"},
        {"negative zero", Variant (-0.0), "0"},
        {"two", Variant (2.0), "2.000000"},
        {"rounded", Variant (0.1234567), "0.123457"},
        {"large", Variant (1.0e20), "100000000000000000000.000000"},
        {"tiny", Variant (1.0e-9), "0.000000"},
        {"NaN", Variant (std::numeric_limits<double>::quiet_NaN()), "null"},
        {"infinity", Variant (inf), "null"},
        {"minus infinity", Variant (-inf), "null"},
        {"null string", Variant (Type::String), "null"},
        {"empty string", Variant (""), "\"\""},
        {"escapes", Variant ("a\"b\\c"), "\"a\\\"b\\\\c\""},
        {"kept as they are", Variant ("tab\tline\n\xC3\xA9/"), "\"tab\tline\n\xC3\xA9/\""},
        {"name unescaped", object ({{"a\"b", 1}}), "{ \"a\"b\" : 1 }"},
        {"nested", arrayOf ({arrayOf ({}), object ({{"x", arrayOf ({1, "y"})}})}),
         "[ [  ], { \"x\" : [ 1, \"y\" ] } ]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (written (c.value), c.text) << c.what;
}

TEST (JSON, RoundTrips)
{
    // The doubles here fit in six decimals and are not zero, so writing them loses nothing: 0.25
    // is written as 0.250000 and reads back as the same double.
    const Variant exact[] = {
        object ({{"Name", "Default"},
                 {"Attributes", object ({{"Read Only", false}, {"Version", 2}})},
                 {"Parameters", arrayOf ({object ({{"Gain", 0.25}}), object ({{"Bass", -1.5}})})},
                 {"Metadata", Variant (Type::Object)}}),
        arrayOf ({"quote \" and backslash \\", "\\\\\"", "", 2.0, -7, true, false}),
        arrayOf ({arrayOf ({arrayOf ({})}), Variant (Type::Object)}),
    };
    for (const auto& v : exact)
    {
        const auto text = JSON::toString (v);
        Variant back;
        const auto result = JSON::parse (text, back);
        EXPECT_TRUE (result.success) << str (text) << ": " << str (result.message);
        // Compares the values themselves. The next check adds that a second write gives the same
        // text again, so the form is stable.
        EXPECT_TRUE (back == v) << str (text);
        EXPECT_EQ (written (back), str (text));
    }

    // Lossy forms: zero comes back as the int 0, six decimals, and null for a null string or NaN.
    struct Lossy
    {
        // Goes through one write and one read, after which it may differ from the original.
        Variant value;
        const char* readBack;
    };
    const Lossy lossy[] = {
        {arrayOf ({0.0}), "[ 0 ]"},
        {arrayOf ({0.1234567}), "[ 0.123457 ]"},
        {arrayOf ({Variant (Type::String)}), "[ null ]"},
        {arrayOf ({std::numeric_limits<double>::quiet_NaN()}), "[ null ]"},
    };
    for (const auto& c : lossy)
    {
        Variant back;
        EXPECT_TRUE (JSON::parse (JSON::toString (c.value), back).success);
        // Only the text is compared, because the value read back is not equal to the one that was
        // written.
        EXPECT_EQ (written (back), c.readBack);
    }
    Variant zero;
    // The array holds both kinds on purpose: "0" has no decimal point and reads as an int, while
    // "2.000000" keeps its type.
    JSON::parse (JSON::toString (arrayOf ({0.0, 2.0})), zero);
    EXPECT_TRUE (zero.getArray().getReference (0).isInt());
    EXPECT_EQ (zero.getArray().getReference (1).getType(), Type::Double);

    // A member name holding a double quote is written unescaped and does not read back.
    Variant broken;
    // The parse result is not looked at, as the test asks only that the original object does not
    // come back.
    JSON::parse (JSON::toString (object ({{"a\"b", 1}})), broken);
    EXPECT_FALSE (broken == object ({{"a\"b", 1}}));
}

TEST (JSON, MalformedUtf8StillRoundTrips)
{
    // Texts read as raw bytes may hold malformed UTF-8; an overlong form re-encodes to a double
    // quote and a truncated sequence to nothing. What is written must still read back.
    const char* inputs[] = {
        "[\"\xC0\xA2\"]", // overlong double quote in a string
        "[\"\xC1\x9C\"]", // overlong backslash
        "[\"a\xE0"
        "AA\", 1]",          // sequence broken by ASCII: re-encodes to nothing
        "[\"\xF8xxxx\", 2]", // invalid lead byte
        "{\"k\xC3"
        "A\" : \"v\"}", // broken sequence in a name
    };
    // The literals above are split after some bytes because a hex escape takes in as many hex
    // digits as follow, so the letter A would become part of it. The overlong forms follow from
    // the bit layout: C0 A2 holds the bits of 0x22, a double quote, and C1 9C those of 0x5C, a
    // backslash.
    for (const char* input : inputs)
    {
        Variant first;
        // The raw bytes go in with an explicit length; strlen gives it correctly as none of the
        // inputs holds a zero byte. A failure here stops the test, because the rest needs a value
        // that was read.
        ASSERT_TRUE (JSON::parse (String::fromBytes (input, 0, (std::int64_t)std::strlen (input)), first).success)
            << input;
        const auto text = JSON::toString (first);
        Variant second;
        const auto result = JSON::parse (text, second);
        EXPECT_TRUE (result.success) << str (text) << ": " << str (result.message);
        // Compares with the written text rather than with the input, since the malformed bytes
        // need not survive the first write.
        EXPECT_EQ (written (second), str (text));
    }

    // A name that would re-encode to a quote or to nothing cannot be written back: refused.
    for (const char* input : {"{\"\xC0\xA2\" : 1}", "{\"\xE0"
                                                    "AA\" : 1}"})
    {
        Variant v;
        const auto result = JSON::parse (String::fromBytes (input, 0, (std::int64_t)std::strlen (input)), v);
        // The message is the one an empty name gets, so to the reader such a name counts as
        // missing.
        EXPECT_EQ (str (result.message), "Expected object member declaration.") << input;
    }
}

TEST (JSON, NamesEqualOnceWrittenAreOneMember)
{
    // Names that differ only in malformed bytes are written alike: kept apart, a value would be lost
    // on the way back. The later value wins at the first position, as for any repeated name.
    std::string large = "{";
    // Forty other members make the object large enough to reach the name index, so the same rule
    // is checked on that path as well.
    for (int i = 0; i < 40; ++i)
        large += "\"n" + std::to_string (i) + "\" : 0, ";
    // C1 AB holds the bits of 0x6B, the letter k. The two names are one member, which gives 40 + 1
    // = 41.
    large += "\"\xC1\xAB\" : 1, \"k\" : 2 }";
    struct Case
    {
        std::string input;
        // The well-formed spelling must find the member, even where the malformed one came first.
        const char* member;
        // Members left after merging. It catches a duplicate that a lookup by name would hide.
        int count;
        std::string value;
    };
    const Case cases[] = {
        {"{\"\xC1\xAB\":1,\"k\":2}", "k", 1, "2"}, // overlong 'k'
        {"{\"k\":1,\"\xC1\xAB\":2,\"j\":3}", "k", 2, "2"},
        {"{\"Max\xE0 n\":0,\"Max\":true}", "Max", 1, "true"}, // a broken sequence re-encodes to nothing
        {large, "k", 41, "2"},
    };
    for (const Case& c : cases)
    {
        Variant v;
        // The length comes from the std::string, so the input is not cut at a zero byte.
        ASSERT_TRUE (JSON::parse (String::fromBytes (c.input.data(), 0, (std::int64_t)c.input.size()), v).success);
        ASSERT_TRUE (v.isObject());
        EXPECT_EQ (v.getMembers().size(), c.count) << c.input;
        EXPECT_EQ (written (NamedVariant::getValue (v.getMembers(), c.member)), c.value) << c.input;
        // The first write already reads back as itself.
        EXPECT_EQ (written (JSON::parse (JSON::toString (v))), written (v)) << c.input;
    }
}

//==============================================================================
namespace
{
// A locale whose decimal separator is a comma (built when none is installed).
locale_t commaLocale()
{
    // An empty name means that no such locale could be had, and newlocale also returns 0 when it
    // fails, so callers test for 0 alone. Otherwise the caller owns the handle and has to free it.
    const std::string name = VantorTest::commaLocaleName();
    return name.empty() ? (locale_t)0 : newlocale (LC_ALL_MASK, name.c_str(), (locale_t)0);
}
} // namespace

TEST (JSON, NumbersIgnoreTheProcessLocale)
{
    locale_t loc = commaLocale();
    if (loc == (locale_t)0)
        GTEST_SKIP() << "no comma locale available";

    // uselocale changes the calling thread alone and returns what was in force before, which is
    // needed to restore it.
    const locale_t previous = uselocale (loc);
    // Without a comma really in force the checks below would pass without proving anything.
    ASSERT_STREQ (localeconv()->decimal_point, ",");

    // Writing and reading both happen while the comma is in force; the results are kept and
    // compared after the restore.
    const std::string text = written (arrayOf ({0.5, -2.25}));
    Variant back;
    const auto result = JSON::parse ("[ 1.5, 2e1 ]", back);

    // The order matters: a locale must not be freed while the thread still uses it.
    uselocale (previous);
    freelocale (loc);

    EXPECT_EQ (text, "[ 0.500000, -2.250000 ]");
    EXPECT_TRUE (result.success) << str (result.message);
    EXPECT_EQ (written (back), "[ 1.500000, 20.000000 ]");
}

TEST (JSON, NumbersIgnoreTheGlobalLocales)
{
    // Made only to find out whether the locale exists. The test itself works by name, so the
    // handle is freed at once.
    locale_t loc = commaLocale();
    if (loc == (locale_t)0)
        GTEST_SKIP() << "no comma locale available";
    freelocale (loc);

    // Copied into a string, because a later setlocale call may overwrite the text that the
    // returned pointer refers to.
    const std::string oldC = std::setlocale (LC_ALL, nullptr);
    // A default-constructed std::locale is a copy of the current global one, so it has to be taken
    // before the switch.
    std::locale oldCpp;
    try
    {
        // Setting a named global C++ locale also sets the C locale, so this one call switches
        // both. The constructor throws when the C++ library does not know the name.
        std::locale::global (std::locale (VantorTest::commaLocaleName()));
    }
    catch (const std::exception&)
    {
        GTEST_SKIP() << "the comma locale cannot be made global";
    }

    const std::string text = written (arrayOf ({0.5}));
    Variant back;
    const auto result = JSON::parse ("[ 1.5 ]", back);

    // The C++ locale goes first, as restoring it may set the C locale too; the setlocale call
    // after it then has the last word.
    std::locale::global (oldCpp);
    std::setlocale (LC_ALL, oldC.c_str());

    EXPECT_EQ (text, "[ 0.500000 ]");
    EXPECT_TRUE (result.success) << str (result.message);
    EXPECT_EQ (written (back), "[ 1.500000 ]");
}
