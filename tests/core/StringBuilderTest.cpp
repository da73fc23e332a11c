/*
 * Pins down how a StringBuilder grows its buffer, keeps it terminated and hands its text out as a
 * String.
 */
#include "core/StringBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Vantor::String;
using Vantor::StringBuilder;

TEST (StringBuilder, CapacityGrowsByDoublingTheUsablePart)
{
    StringBuilder b;
    // One byte is kept for the terminator, so 127 characters fit before it has to grow.
    EXPECT_EQ (b.getCapacity(), 128);
    b.append (std::string (127, 'x').c_str());
    EXPECT_EQ (b.getCapacity(), 128);
    b.append ("");
    EXPECT_EQ (b.getCapacity(), 128);
    EXPECT_EQ (b.getLength(), 127);
    b.append ("y");
    // The usable 127 bytes double to 254, plus one for the terminator.
    EXPECT_EQ (b.getCapacity(), 255);

    std::vector<std::int64_t> capacities;
    for (int i = 0; i < 2000; ++i)
    {
        b.append ("z");
        if (capacities.empty() || capacities.back() != b.getCapacity())
            capacities.push_back (b.getCapacity());
    }
    // Continues the same rule: 254 doubles to 508, 1016, 2032 and 4064, each plus one.
    EXPECT_EQ (capacities, (std::vector<std::int64_t>{255, 509, 1017, 2033, 4065}));
    // A single large append doubles as often as it needs to.
    StringBuilder big;
    big.append (std::string (1000, 'q').c_str());
    EXPECT_EQ (big.getCapacity(), 1017);
}

TEST (StringBuilder, KeepsTheTextTerminatedAndChains)
{
    StringBuilder b;
    EXPECT_TRUE (b.toString() == String (""));
    EXPECT_FALSE (b.toString().isNull());
    // The number is a start offset, not a count: skipping two characters of "xx}" leaves "}". That
    // makes 6 + 3 + 1 = 10 bytes.
    b.append ("{\"a\": ").append (String ("1\xC3\xA9")).append ("xx}", 2);
    EXPECT_STREQ (b.getText(), "{\"a\": 1\xC3\xA9}");
    EXPECT_EQ (b.getLength(), 10);

    const std::string longText (300, 'k');
    b.append (longText.c_str());
    EXPECT_EQ (std::string (b.toString().toUTF8()), "{\"a\": 1\xC3\xA9}" + longText);
    EXPECT_EQ (b.getText()[b.getLength()], 0);
}

TEST (StringBuilder, ToStringNormalisesLikeOutsideText)
{
    StringBuilder b;
    // The broken pair comes out as the single byte 3, while the raw buffer keeps what was
    // appended.
    b.append ("\xC3"
              "A!");
    EXPECT_STREQ (b.toString().toUTF8(), "\x03!");
}

TEST (StringBuilder, AppendsItsOwnTextAcrossAGrowth)
{
    StringBuilder b;
    b.append (std::string (100, 'a').c_str());
    // Offset 50 leaves the last 50 characters to add.
    b.append (b.getText(), 50); // the buffer it reads from is reallocated by this append
    EXPECT_EQ (std::string (b.getText()), std::string (150, 'a'));
}
