#include "framework/ParameterDescription.h"

#include <gtest/gtest.h>

using Vantor::ParameterDescription;
using Vantor::String;

TEST (ParameterDescription, MakeValueText)
{
    const struct
    {
        float value;
        int decimals;
        const char* label;
        int maximumLength;
        const char* expected;
    } cases[] = {
        {12.5f, 2, "dB", 0, "12.50 dB"}, {12.5f, 2, "dB", 8, "12.50 dB"}, {12.5f, 2, "dB", 4, "1dB"},
        {12.5f, 2, "dB", 2, "dB"},       {2.9f, 0, "ms", 0, "2 ms"},      {-2.9f, 0, "ms", 0, "-2 ms"},
        {-0.4f, 0, "", 0, "0 "},         {0.5f, 3, "", 0, "0.500 "},      {1.25f, 1, "Hz", 0, "1.2 Hz"},
    };

    for (const auto& c : cases)
    {
        const ParameterDescription description (0.0f, 100.0f, 0, String (c.label), c.decimals);
        EXPECT_EQ (description.makeValueText (c.value, c.maximumLength), String (c.expected))
            << c.value << " " << c.decimals << " " << c.maximumLength;
    }
}

TEST (ParameterDescription, FreeStandingDescriptionDefaults)
{
    const ParameterDescription description (-12.0f, 12.0f, 2, String ("dB"), 1);
    EXPECT_EQ (description.owner, nullptr);
    EXPECT_EQ (description.range, Vantor::ParameterRange (-12.0f, 12.0f, 2, true, true));
    EXPECT_EQ (description.valueType, 1);
    EXPECT_EQ (description.decimals, 1);
    EXPECT_EQ (description.flags, 0u);
    EXPECT_TRUE (description.displayName.isEmpty());
    EXPECT_FALSE ((bool)description.valueToText);
    EXPECT_EQ (description.valueNames.size(), 0);
}
