/*
 * Turns numbers into what the footers show and reads the few processor values they need. The
 * functions keep no state of their own: the mapper builders return a fresh object per call, and
 * the processor helpers work on the instance passed in. Parameter values come by two routes:
 * parameterValue and toggleParameter go through the processor's parameter list, while programValue
 * reads the current program under the state lock.
 */
#include "gui/views/FooterSupport.h"

#include "core/common/PointersArray.h"
#include "framework/LabeledParameterRangeSlice.h"
#include "framework/NumericParameterRangeSlice.h"
#include "gui/RigloftLookAndFeel.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace FooterSupport
{
float meterLevel (float detectorLevel, bool input)
{
    float x = input ? detectorLevel / 3.0f : detectorLevel;
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(x > 0.0f))
        x = 0.0f;
    x = std::min (x, 1.0f);
    // Lifts quiet signals while keeping both ends fixed: 0 stays 0, 0.1 gives 0.9 / 1.8 = 0.5, and
    // 1 gives 9 / 9 = 1.
    return 9.0f * x / (8.0f * x + 1.0f);
}

Vantor::ParameterTextToValueMapper inputMapper()
{
    return Vantor::ParameterTextToValueMapper (-12.0f, 12.0f, 0, 1, Vantor::String ("dB"));
}

Vantor::ParameterTextToValueMapper outputMapper()
{
    return Vantor::ParameterTextToValueMapper (-24.0f, 24.0f, 0, 1, Vantor::String ("dB"));
}

Vantor::ParameterTextToValueMapper gateMapper()
{
    Vantor::PointersArray<Vantor::ParameterRangeSlice<float>> slices;
    // The two slices meet at 1e-9, so the whole 0 to 1 range is covered without a gap.
    slices.add (new Vantor::LabeledParameterRangeSlice<float> (0.0f, 1.0e-9f, Vantor::String ("OFF")));
    slices.add (new Vantor::NumericParameterRangeSlice<float> (1.0e-9f, 1.0f, Vantor::ParameterRange (-92.0f, 0.0f),
                                                               Vantor::String ("dB"), Vantor::String ("%.1f")));
    return Vantor::ParameterTextToValueMapper (slices);
}

Vantor::ParameterTextToValueMapper chainLevelMapper()
{
    return Vantor::ParameterTextToValueMapper (-48.0f, 6.0f, 0, 1, Vantor::String ("dB"));
}

double chainGainDecibels (float value)
{
    // A value of 0 gives minus infinity here, which is why showChainGain tests for it before
    // formatting.
    return 20.0 * std::log10 (2.0 * (double)value);
}

void showChainGain (KnobListeningValueLabel& label)
{
    label.setValueToText (
        [] (float value)
        { return value <= 0.0f ? juce::String ("-inf dB") : juce::String (chainGainDecibels (value), 1) + " dB"; });
    label.setTextToValue (
        [] (const juce::String& text)
        {
            // Accepts a decimal comma and drops the unit: "-6,0 dB" is read as -6.0, which the
            // next line turns into about 0.25. Gains above roughly 6 dB are held at 1.
            const double decibels = text.replaceCharacter (',', '.').retainCharacters ("0123456789.-+").getDoubleValue();
            return juce::jlimit (0.0f, 1.0f, (float)(std::pow (10.0, decibels / 20.0) / 2.0));
        });
}

Vantor::ParameterTextToValueMapper blendMapper()
{
    Vantor::Array<Vantor::String> labels;
    // The index is chain A's share: 30 reads "30% A / 70% B", 0 is all B and 100 all A.
    for (int i = 0; i <= 100; ++i)
        labels.add (Vantor::String (juce::String (i) + "% A / " + juce::String (100 - i) + "% B"));
    return Vantor::ParameterTextToValueMapper (labels);
}

void styleCaption (juce::Label& caption, bool accessible)
{
    caption.setColour (juce::Label::textColourId, juce::Colour (255, 255, 255));
    caption.setFont (juce::Font (RigloftLookAndFeel::getRegularTypeface()).withHeight (12.0f));
    caption.setJustificationType (juce::Justification::centred);
    caption.setSize (120, 16);
    caption.setAccessible (accessible);
    // Clicks pass through the caption to whatever lies beneath it.
    caption.setInterceptsMouseClicks (false, false);
}

int modelIndex (float value)
{
    // A value of 0.5 gives 3; 1.0 gives 6, which the clamp brings back to the last model, 5.
    const int i = (int)(6.0f * value);
    return std::clamp (i, 0, 5);
}

Vantor::String cabinetName (int number)
{
    return Vantor::String (juce::String ("Cab ") + juce::String (number));
}

float parameterValue (Vantor::juce_ext::AudioApplication& processor, int index)
{
    auto* parameter = processor.getParameters()[index];
    return parameter != nullptr ? parameter->getValue() : 0.0f;
}

void toggleParameter (Vantor::juce_ext::AudioApplication& processor, int index)
{
    if (auto* parameter = processor.getParameters()[index])
        parameter->setValueNotifyingHost (parameter->getValue() >= 0.5f ? 0.0f : 1.0f);
}

bool metadataIsTrue (Vantor::juce_ext::AudioApplication& processor, const char* key)
{
    // The type is tested first, so a number or a string under this key counts as false.
    const Vantor::Variant& value = processor.getProgramMetadata (Vantor::String (key));
    return value.isBool() && value.getBool();
}

float programValue (Vantor::juce_ext::AudioApplication& processor, int index)
{
    // Held until the value has been read, because the bank and program pointers are followed under
    // it. The mutex is recursive, so a caller that already holds it may call this.
    const std::lock_guard<std::recursive_mutex> lock (processor.getStateLock());
    auto* bank = processor.getProgramBankAggregator().getCurrentBank();
    auto* program = bank != nullptr ? bank->getCurrentProgram() : nullptr;
    return program != nullptr ? program->getParameterValue (index) : 0.0f;
}

double inputLevel (Vantor::juce_ext::AudioApplication& processor)
{
    const Vantor::Variant& value = processor.getSessionMetadata (Vantor::String ("InputLevel"));
    if (value.isInt())
        return value.getInt();
    if (value.getType() == Vantor::Variant::Type::Double)
        return value.getDouble();
    return 0.0;
}
} // namespace FooterSupport
