/*
 * Checks that text survives conversion between JUCE's string and the core string both ways, and
 * how null and empty strings convert.
 */
#include "framework/juce_ext/JuceStrings.h"

#include <gtest/gtest.h>

using Vantor::String;

TEST (JuceStrings, ConvertBothWaysThroughUtf8)
{
    // The literal is split because the hex escape would otherwise take the following "e" as
    // another digit.
    const juce::String framework = juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac");
    const String text (framework);
    EXPECT_EQ (std::string (text.toUTF8()), "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac");
    // The text takes 11 bytes in UTF-8, so length counts characters.
    EXPECT_EQ (text.length(), 7);
    EXPECT_EQ (text.toJuceString(), framework);
    EXPECT_EQ (Vantor::juce_ext::toJuceString (text), framework);
}

TEST (JuceStrings, NullAndEmpty)
{
    EXPECT_TRUE (String().toJuceString().isEmpty());
    EXPECT_TRUE (Vantor::juce_ext::toJuceString (String()).isEmpty());
    const String empty { juce::String() };
    EXPECT_FALSE (empty.isNull());
    EXPECT_TRUE (empty.isEmpty());
}
