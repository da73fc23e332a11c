#include "framework/ParameterDescription.h"
#include "framework/juce_ext/AudioApplication.h"
#include "framework/juce_ext/MetaParameter.h"

namespace Vantor::juce_ext
{
namespace
{
juce::String toJuce (const String& text)
{
    return juce::String::fromUTF8 (text.toUTF8() != nullptr ? text.toUTF8() : "");
}

std::unique_ptr<juce::RangedAudioParameter> makeFloatParameter (const juce::ParameterID& id,
                                                                const juce::String& hostName,
                                                                const ParameterDescription& description,
                                                                float startValue)
{
    const ParameterRange range = description.range;
    juce::NormalisableRange<float> normalisable (
        range.min, range.max, [range] (float, float, float x) { return range.convertFrom0to1WithTaper (x); },
        [range] (float, float, float v) { return range.convertTo0to1 (v, false); });

    // The parameter keeps its own copy of the description: banks may move or free theirs.
    auto source = std::make_shared<const ParameterDescription> (description);
    auto toText = [source] (float value, int maximumLength)
    {
        const String text = source->valueToText ? source->valueToText (value, maximumLength)
                                                : source->makeValueText (value, maximumLength);
        return toJuce (text);
    };
    auto attributes = juce::AudioParameterFloatAttributes()
                          .withLabel ("")
                          .withCategory (juce::AudioProcessorParameter::genericParameter)
                          .withStringFromValueFunction (toText);
    if (description.metaParameter)
        return std::make_unique<MetaParameter<juce::AudioParameterFloat>> (id, hostName, normalisable, startValue,
                                                                           attributes);
    return std::make_unique<juce::AudioParameterFloat> (id, hostName, normalisable, startValue, attributes);
}

std::unique_ptr<juce::RangedAudioParameter> makeChoiceParameter (const juce::ParameterID& id,
                                                                 const juce::String& hostName,
                                                                 const ParameterDescription& description,
                                                                 float startValue)
{
    juce::StringArray choices;
    for (int i = 0; i < description.valueNames.size(); ++i)
        choices.add (toJuce (description.valueNames.getReference (i)));
    const int n = choices.size();
    int index = (int)((float)n * startValue);
    if (index >= n)
        --index;
    index = juce::jmax (0, index);
    auto attributes = juce::AudioParameterChoiceAttributes().withLabel (toJuce (description.label));
    if (description.metaParameter)
        return std::make_unique<MetaParameter<juce::AudioParameterChoice>> (id, hostName, choices, index, attributes);
    return std::make_unique<juce::AudioParameterChoice> (id, hostName, choices, index, attributes);
}
} // namespace

void AudioApplication::createHostParameters (const Program& program)
{
    auto* current = currentProgramOrNull();

    for (int i = 0; i < program.getNumParameters(); ++i)
    {
        const auto* record = program.getParameter (i);
        const ParameterDescription& description = record->description;
        const juce::ParameterID id (toJuce (record->name), description.versionHint);
        const juce::String hostName = toJuce (description.displayName);

        std::unique_ptr<juce::RangedAudioParameter> parameter;
        if (description.valueType <= 1)
        {
            // The start value is plain for a float parameter: a current program's normalised value
            // goes through the range first.
            const float start = current != nullptr
                                    ? description.range.convertFrom0to1WithTaper (current->getParameterValue (i))
                                    : program.getParameterDefaultPlainValue (i);
            parameter = makeFloatParameter (id, hostName, description, start);
        }
        else
        {
            const float start = current != nullptr ? current->getParameterValue (i) : record->defaultValue;
            parameter = makeChoiceParameter (id, hostName, description, start);
        }
        parameter->addListener (&hostParameterRelay);
        addParameter (parameter.release());
    }
    publishCurrentProgram();

    if (announcesProgramValues())
    {
        numUnannouncedWords = (getParameters().size() + 63) / 64;
        unannounced = std::make_unique<std::atomic<std::uint64_t>[]> ((std::size_t)numUnannouncedWords);
        for (int w = 0; w < numUnannouncedWords; ++w)
            unannounced[(std::size_t)w].store (0);
    }
}
} // namespace Vantor::juce_ext
