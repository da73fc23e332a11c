#include "framework/ParameterTextToValueMapper.h"

#include <gtest/gtest.h>

#include <cmath>

using Vantor::Array;
using Vantor::LabeledParameterRangeSlice;
using Vantor::NumericParameterRangeSlice;
using Vantor::ParameterRange;
using Vantor::ParameterRangeSlice;
using Vantor::ParameterTextToValueMapper;
using Vantor::PointersArray;
using Vantor::String;

namespace
{
Array<String> labels (std::initializer_list<const char*> names)
{
    Array<String> result;
    for (const char* name : names)
        result.add (String (name));
    return result;
}

std::string text (const String& s)
{
    return s.toUTF8() != nullptr ? s.toUTF8() : "<null>";
}

TEST (ParameterTextToValueMapperTest, LabelsCutTheRangeIntoEqualSlices)
{
    ParameterTextToValueMapper mapper (labels ({"OFF", "Low", "High"}));
    EXPECT_EQ (text (mapper.name), "ParameterTextToValueMapper");
    EXPECT_EQ (mapper.value, 0.5f);
    ASSERT_EQ (mapper.getNumSlices(), 3);
    EXPECT_EQ (mapper.getSlice (0)->to, 1.0f / 3.0f);
    EXPECT_EQ (mapper.getSlice (1)->to, 1.0f / 3.0f + 1.0f / 3.0f);
    EXPECT_EQ (mapper.getSlice (2)->to, 1.0f);
    EXPECT_TRUE (mapper.getSlice (2)->toIncluded);
    EXPECT_FALSE (mapper.getSlice (1)->toIncluded);
    EXPECT_EQ (text (mapper.getTextFor (1.0f)), "High");
    EXPECT_EQ (text (mapper.getTextFor (1.0f / 3.0f)), "Low");
    EXPECT_EQ (text (mapper.getTextFor (0.0f)), "OFF");

    float value = -1.0f;
    ASSERT_TRUE (mapper.getValueForText ("  Off ", value));
    EXPECT_FLOAT_EQ (value, (1.0f / 3.0f) * 0.5f);
    value = -1.0f;
    EXPECT_FALSE (mapper.getValueForText ("Medium", value));
    EXPECT_EQ (value, -1.0f);
}

TEST (ParameterTextToValueMapperTest, NumbersReadWithOrWithoutTheUnit)
{
    ParameterTextToValueMapper mapper (-12.0f, 12.0f, 0, 1, "dB");
    const ParameterRange range (-12.0f, 12.0f, 0);
    for (const char* input : {"6 dB", "6dB", "6", " 6 DB "})
    {
        float value = -1.0f;
        ASSERT_TRUE (mapper.getValueForText (input, value)) << input;
        EXPECT_FLOAT_EQ (value, range.convertTo0to1 (6.0f, true)) << input;
    }
    float value = 0.5f;
    ASSERT_TRUE (mapper.getValueForText ("-20", value));
    EXPECT_EQ (value, 0.0f);
    ASSERT_TRUE (mapper.getValueForText ("20", value));
    EXPECT_EQ (value, 1.0f);
    value = 0.25f;
    EXPECT_FALSE (mapper.getValueForText ("loud", value));
    EXPECT_EQ (value, 0.25f);

    EXPECT_EQ (text (mapper.getTextWithUnitFor (0.5f)), "0 dB");
    EXPECT_EQ (text (mapper.getTextWithUnitFor (0.75f)), "6.0 dB");

    float plain = 3.0f;
    EXPECT_FALSE (mapper.parsePlainValue ("20", plain));
    EXPECT_EQ (plain, 3.0f);
    ASSERT_TRUE (mapper.parsePlainValue ("-4.5 dB", plain));
    EXPECT_EQ (plain, -4.5f);
}

TEST (ParameterTextToValueMapperTest, NumbersBeyondTheFloatRangeReadAsTheLargestFloat)
{
    // Stream extraction gives the largest float of the sign for them: beyond the ends, not zero.
    ParameterTextToValueMapper mapper (-12.0f, 12.0f, 0, 1, "dB");
    float value = 0.25f;
    ASSERT_TRUE (mapper.getValueForText ("1e39 dB", value));
    EXPECT_EQ (value, 1.0f);
    ASSERT_TRUE (mapper.getValueForText ("-1e39", value));
    EXPECT_EQ (value, 0.0f);
    float plain = 3.0f;
    EXPECT_FALSE (mapper.parsePlainValue ("1e39", plain));
    EXPECT_EQ (plain, 3.0f);
}

TEST (ParameterTextToValueMapperTest, MixedSlicesWithoutUnitHaveNoTrailingBlank)
{
    PointersArray<ParameterRangeSlice<float>> parts;
    parts.add (new LabeledParameterRangeSlice<float> (0.0f, 0.1f, "Off"));
    parts.add (
        new NumericParameterRangeSlice<float> (0.1f, 1.0f, ParameterRange (1.0f, 10.0f, 0, false, true), "", "%.0f"));
    ParameterTextToValueMapper mapper (parts);
    ASSERT_EQ (mapper.getNumSlices(), 2);
    EXPECT_TRUE (mapper.getSlice (1)->toIncluded);
    EXPECT_EQ (text (mapper.getTextWithUnitFor (0.0f)), "Off");
    EXPECT_EQ (text (mapper.getTextWithUnitFor (1.0f)), "10");
    float value = 0.0f;
    ASSERT_TRUE (mapper.getValueForText ("10", value));
    EXPECT_EQ (value, 1.0f);
    // Outside [0, 1] no slice holds the value.
    EXPECT_EQ (mapper.findSliceForValue (1.5f), nullptr);
    EXPECT_EQ (mapper.findSliceForValue (std::nanf ("")), nullptr);
}
} // namespace
