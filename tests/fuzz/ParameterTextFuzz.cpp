// Feeds arbitrary text, as typed into a view, to the parameter text conversions. The first byte picks
// a parameter (labels, a dB range, a tapered range, a label below a frequency range), the rest is the
// text. A refused text leaves the output as it was; an accepted one gives a normalised value in
// 0..1, and (on the parameters that read either labels or numbers only) the text of that value reads
// back to a value whose text is the same.
#include "core/common/PointersArray.h"
#include "framework/LabeledParameterRangeSlice.h"
#include "framework/NumericParameterRangeSlice.h"
#include "framework/ParameterTextToValueMapper.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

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
[[noreturn]] void fail (const char* what, const String& text)
{
    std::fprintf (stderr, "%s\ntext: %s\n", what, text.isNull() ? "<null>" : text.toUTF8());
    std::abort();
}

std::unique_ptr<ParameterTextToValueMapper> makeParameter (int kind)
{
    switch (kind % 4)
    {
    case 0:
    {
        Array<String> labels;
        for (const char* label : {"Off", "Low", "MID ", "High"})
            labels.add (String (label));
        return std::make_unique<ParameterTextToValueMapper> (labels);
    }
    case 1:
        return std::make_unique<ParameterTextToValueMapper> (-12.0f, 12.0f, 0, 1, String ("dB"));
    case 2:
        return std::make_unique<ParameterTextToValueMapper> (0.1f, 10.0f, 1 + (kind / 4) % 6, 2, String ("ms"));
    default:
    {
        PointersArray<ParameterRangeSlice<float>> parts;
        parts.add (new LabeledParameterRangeSlice<float> (0.0f, 0.1f, String ("Off")));
        parts.add (new NumericParameterRangeSlice<float> (0.1f, 1.0f, ParameterRange (20.0f, 20000.0f, 1), String ("Hz"),
                                                          String ("%.0f")));
        return std::make_unique<ParameterTextToValueMapper> (parts);
    }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const auto parameter = makeParameter (data[0]);
    const String text = String::fromBytes (reinterpret_cast<const char*> (data), 1, (std::int64_t)size);

    constexpr float untouched = -7.0f;
    float plain = untouched;
    if (!parameter->parsePlainValue (text, plain) && plain != untouched)
        fail ("a refused plain text changed the output", text);

    float value = untouched;
    if (!parameter->getValueForText (text, value))
    {
        if (value != untouched)
            fail ("a refused text changed the output", text);
        return 0;
    }
    if (value == untouched)
        return 0; // a number between slices: accepted, value left as it was
    if (!(value >= 0.0f && value <= 1.0f))
        fail ("an accepted text gave a value outside 0..1", text);

    // A mixed parameter reads numbers only, so its labels do not read back.
    if (data[0] % 4 == 3)
        return 0;
    // Text of the value, read back, shows the same text (after one round, so that rounding settles).
    const String shown = parameter->getTextWithUnitFor (value);
    float again = untouched;
    if (!parameter->getValueForText (shown, again) || !(again >= 0.0f && again <= 1.0f))
        fail ("the text of a value does not read back", shown);
    const String shownAgain = parameter->getTextWithUnitFor (again);
    float third = untouched;
    if (!parameter->getValueForText (shownAgain, third) || !(parameter->getTextWithUnitFor (third) == shownAgain))
        fail ("the text of a value does not settle", shownAgain);
    return 0;
}
