#pragma once

#include "effects/graph/SpecializedAudioProcessor.h"
#include "framework/ProgrammableComponent.h"

namespace Vantor
{
// A specialised processor programmed by normalised parameters and metadata: its parameter component is
// the second base. A subclass defines its parameters and metadata in its constructor and reacts in the
// component's parameterChanged and metadataChanged hooks.
// Real time: as SpecializedAudioProcessor and ProgrammableComponent: setParameter and processing never
// allocate; construction and definitions do.
template<typename T>
class ProgrammableSpecializedAudioProcessor : public SpecializedAudioProcessor<T>, public ProgrammableComponent
{
public:
    ProgrammableSpecializedAudioProcessor (const String& name, int parameterCount, int numInputs, int numOutputs,
                                           float sampleRate)
        : SpecializedAudioProcessor<T> (numInputs, numOutputs, sampleRate), ProgrammableComponent (name, parameterCount)
    {
    }
};
} // namespace Vantor
