/*
 * Splits short texts with a StringTokenizer and compares the full token lists, for a single
 * character and for a longer text as separator.
 */
#include "core/StringTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Vantor::String;
using Vantor::StringTokenizer;

namespace
{
// Takes the tokenizer by value because reading tokens uses it up.
std::vector<std::string> tokens (StringTokenizer t)
{
    std::vector<std::string> out;
    while (t.hasMoreTokens())
        out.emplace_back (t.nextToken().toUTF8());
    return out;
}

using Tokens = std::vector<std::string>;
} // namespace

TEST (StringTokenizer, CharacterSeparator)
{
    struct Case
    {
        const char* text;
        char separator;
        // When set, each separator becomes a token of its own, so "a,,b" gives four tokens.
        bool returnSeparators;
        Tokens expected;
    };
    // Empty pieces are dropped at the start, in the middle and at the end, so ",,," gives nothing
    // at all.
    const Case cases[] = {
        {"a,,b", ',', false, {"a", "b"}},
        {"a,,b", ',', true, {"a", ",", ",", "b"}},
        {",a,,b,", ',', false, {"a", "b"}},
        {",a,", ',', true, {",", "a", ","}},
        {",,,", ',', false, {}},
        {"2.0.1", '.', false, {"2", "0", "1"}},
        {"alone", ',', false, {"alone"}},
        {"alone", ',', true, {"alone"}},
        {"", ',', false, {}},
        {"\xC3\xA9,\xC3\xA8", ',', false, {"\xC3\xA9", "\xC3\xA8"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (tokens (StringTokenizer (String (c.text), c.separator, c.returnSeparators)), c.expected) << c.text;
}

TEST (StringTokenizer, TextSeparator)
{
    const String backslashes ("\\\\");
    // The separator is two backslashes, which must come back as one token.
    EXPECT_EQ (tokens (StringTokenizer (String ("a\\\\b"), backslashes, true)), (Tokens{"a", "\\\\", "b"}));
    EXPECT_EQ (tokens (StringTokenizer (String ("a\\\\b"), backslashes, false)), (Tokens{"a", "b"}));
    // Four colons in a row are two separators with an empty piece between them, which is dropped
    // as well.
    EXPECT_EQ (tokens (StringTokenizer (String ("::x::::y::"), String ("::"), false)), (Tokens{"x", "y"}));
    EXPECT_EQ (tokens (StringTokenizer (String ("x::y"), String ("::"), true)), (Tokens{"x", "::", "y"}));
}

TEST (StringTokenizer, NullTextGivesNoTokens)
{
    EXPECT_FALSE (StringTokenizer (String(), ',', false).hasMoreTokens());
    EXPECT_FALSE (StringTokenizer (String(), String (","), true).hasMoreTokens());
}
