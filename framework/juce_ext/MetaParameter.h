#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

namespace Vantor::juce_ext
{
// A JUCE parameter that tells the host it is a meta parameter (one that changes others).
// Real time: as the JUCE parameter it wraps.
template<typename ParameterType>
class MetaParameter : public ParameterType
{
public:
    template<typename... Arguments>
    explicit MetaParameter (Arguments&&... arguments) : ParameterType (std::forward<Arguments> (arguments)...)
    {
    }

    bool isMetaParameter() const override { return true; }
};
} // namespace Vantor::juce_ext
