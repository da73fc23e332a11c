/*
 * Checks the UTF-8 buffer object CharPointer<0> for stepping, construction, searching, copying and
 * validation. Positions are counted in characters while the storage is bytes, so most inputs mix
 * one-, two- and three-byte characters to make the two differ. Heap objects are held through Ref,
 * which takes a reference on construction and drops it on destruction, while wrap builds an
 * unowned view around literal text for needles and search subjects.
 */
#include "core/common/CharPointer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using Vantor::CharPointer;

namespace
{
// Holds one reference to a heap buffer object, as a string does.
struct Ref
{
    // Forwards any argument list to the constructor under test, including an empty one.
    template<typename... Args>
    explicit Ref (Args&&... args) : p (new CharPointer<0> (std::forward<Args> (args)...))
    {
        p->incReferenceCount();
    }
    // For a CharPointer<0>* both constructors match equally well, and the language then prefers
    // this non-template one. So the pointer returned by substring is held directly and not
    // forwarded to a new object.
    explicit Ref (CharPointer<0>* adopted) : p (adopted) { p->incReferenceCount(); }
    ~Ref() { p->decReferenceCount(); }
    // A copy would drop the same reference a second time in its destructor.
    Ref (const Ref&) = delete;
    Ref& operator= (const Ref&) = delete;
    CharPointer<0>* operator->() const { return p; }
    const CharPointer<0>& operator*() const { return *p; }
    CharPointer<0>* p;
};
} // namespace

// A buffer object around a literal, as the search needles and cursors are made.
CharPointer<0> wrap (const char* literal)
{
    // The RawText tag selects the constructor that refers to the given characters, so they have to
    // outlive the result. Literals do.
    return CharPointer<0> (literal, CharPointer<0>::RawText{});
}

TEST (CharPointer, StepsWholeCharactersByLeadBytes)
{
    // The characters take 1, 2, 3 and 1 bytes, 7 in total and 8 with the terminator. Character 2
    // therefore starts at byte 3 and character 3 at byte 6. The literal is split because b is a
    // hex digit and would otherwise extend the escape before it.
    Ref text ("a\xC3\xA9\xE2\x82\xAC"
              "b");
    EXPECT_EQ (text->getLastCharacterIndex(), 3);
    EXPECT_EQ (text->getNumBytes (false), 7);
    EXPECT_EQ (text->getNumBytes (true), 8);
    EXPECT_EQ (text->getAddressOfCharacter (2) - text->getText(), 3);
    EXPECT_EQ (text->getAddressOfCharacter ((std::int64_t)3) - text->getText(), 6);
    EXPECT_EQ (text->getCharacter (1), U'\u00E9');
    EXPECT_EQ (text->getCharacter (2), U'\u20AC');
    EXPECT_EQ (Ref()->getLastCharacterIndex(), -1);
    // A three-byte lead with one byte missing still counts as one character, and stepping must
    // stop at the terminator instead of going three bytes on.
    EXPECT_EQ (wrap ("\xE2\x82").getLastCharacterIndex(), 0);
}

TEST (CharPointer, StartIndexAndCodePointConstructors)
{
    // The start index skips characters, not bytes: é and x are passed over.
    EXPECT_STREQ (Ref ("\xC3\xA9xyz", 2)->getText(), "yz");
    // A lead byte followed by a non-continuation byte yields only its payload bits, 0xC3 & 0x1F =
    // 3, and the A does not appear in the result.
    EXPECT_STREQ (Ref ("\xC3"
                       "A",
                       0)
                      ->getText(),
                  "\x03");
    EXPECT_STREQ (Ref (U'\u20AC')->getText(), "\xE2\x82\xAC");
    // One past the largest code point, 0x10FFFF, gives empty text.
    EXPECT_STREQ (Ref ((char32_t)0x110000)->getText(), "");
}

TEST (CharPointer, SearchesCountCharacters)
{
    // By characters, é is 0 and abcab runs from 1 to 5. The first "ab" is thus found at 1 although
    // it begins at byte 2.
    const auto text = wrap ("\xC3\xA9"
                            "abcab");
    EXPECT_EQ (text.indexOf (wrap ("ab"), 0), 1);
    EXPECT_EQ (text.indexOf (wrap ("ab"), 2), 4);
    EXPECT_EQ (text.indexOf (wrap ("abx"), 0), -1);
    // An empty needle counts as not found, and so does a search that starts at the end of the
    // text, as in the next line.
    EXPECT_EQ (text.indexOf (wrap (""), 0), -1);
    EXPECT_EQ (text.indexOf (wrap ("b"), 6), -1);
    EXPECT_EQ (text.lastIndexOf (wrap ("ab")), 4);
    EXPECT_EQ (text.lastIndexOf (wrap ("\xC3\xA9")), 0);
    EXPECT_EQ (text.lastIndexOf (wrap ("zz")), -1);
    EXPECT_EQ (text.indexOfAsciiChar ('b'), 2);
    EXPECT_EQ (text.indexOfAsciiChar ('b', 3), 5);
    EXPECT_EQ (text.indexOfAsciiChar ('z'), -1);
}

TEST (CharPointer, SubstringCopiesBytes)
{
    const auto text = wrap ("x\xC3\xA9yz");
    // The end index is exclusive, so characters 1 and 2 are copied, three bytes in all.
    Ref piece (text.substring (1, 3));
    EXPECT_STREQ (piece->getText(), "\xC3\xA9y");
    EXPECT_FALSE (piece->sharesBufferWith (text));
    EXPECT_TRUE (text.sharesBufferWith (text));
    EXPECT_STREQ (Ref (text.substring (3))->getText(), "z");
}

// The wrapper is destroyed at the inner brace, and the string must still be intact and own its
// memory afterwards.
TEST (CharPointer, WrappingTextOnTheStackNeverFreesIt)
{
    std::string owned = "not mine";
    {
        CharPointer<0> wrapper (owned.c_str(), CharPointer<0>::RawText{});
        EXPECT_TRUE (wrapper.equals (wrap ("not mine")));
        EXPECT_FALSE (wrapper.equals (wrap ("not mine!")));
    }
    EXPECT_EQ (owned, "not mine");
}

TEST (CharPointer, Utf8Check)
{
    // wholeRange chooses how a zero byte is treated: when false it ends the scan successfully, and
    // when true it is accepted only as the last byte.
    struct Case
    {
        const char* name;
        std::string bytes;
        bool wholeRange;
        bool valid;
    };
    // The check covers structure and the upper limit only: F4 8F BF BF is 0x10FFFF and passes, F4
    // 90 80 80 is 0x110000 and fails, yet overlong forms, surrogates and lone continuation bytes
    // pass. Strings containing a zero are given an explicit length, since the constructor would
    // otherwise stop there.
    const Case cases[] = {
        {"two-byte", "\xC3\xA9", false, true},
        {"broken two-byte", "\xC3\x41", false, false},
        {"lead byte at the end", "ab\xC3", false, false},
        {"three-byte cut short", "\xE2\x82", false, false},
        {"four-byte max", "\xF4\x8F\xBF\xBF", false, true},
        {"above 0x10FFFF", "\xF4\x90\x80\x80", false, false},
        {"four-byte lead near the end", "\xF0\x9F\x98", false, false},
        {"F8", "\xF8\x88\x80\x80\x80", false, false},
        {"FF", "\xFF", false, false},
        {"lone continuation", "\x80", false, true},
        {"overlong accepted", "\xC0\x80", false, true},
        {"surrogate accepted", "\xED\xA0\x80", false, true},
        {"empty", "", true, true},
        {"zero ends the scan", std::string ("ab\0\xFF", 4), false, true},
        {"zero in the middle, whole range", std::string ("ab\0c", 4), true, false},
        {"zero as last byte, whole range", std::string ("abc\0", 4), true, true},
        {"no zero, whole range", "abc", true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ (CharPointer<0>::isValidUTF8 (c.bytes.data(), (std::int32_t)c.bytes.size(), c.wholeRange), c.valid)
            << c.name;
}
