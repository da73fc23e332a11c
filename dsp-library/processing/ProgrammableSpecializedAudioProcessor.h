#pragma once

#include "dsp-library/components/ProgrammableComponent.h"
#include "dsp-library/processing/SpecializedAudioProcessor.h"

namespace VantorLib
{
// A specialised processor whose parameters live in the programs of a programmable component (its second
// base). A derived class defines its parameters with defineParameter, then calls applyAllParameters, and
// configures the processor part from its parameterChanged hook.
// Real time: as SpecializedAudioProcessor and ProgrammableComponent: setParameter and processing never
// allocate; construction and parameter definition do.
template<typename T>
class ProgrammableSpecializedAudioProcessor : public SpecializedAudioProcessor<T>, public ProgrammableComponent
{
public:
    ProgrammableSpecializedAudioProcessor (const String& name, std::int32_t parameterCount, std::int32_t numInputs,
                                           std::int32_t numOutputs, float sampleRate)
        : SpecializedAudioProcessor<T> (numInputs, numOutputs, sampleRate), ProgrammableComponent (name, parameterCount)
    {
    }

protected:
    // Maps a "Status" value onto the processing mode: at or above 0.5 active, below bypass.
    void applyStatus (float value)
    {
        this->setProcessingMode (value >= 0.5f ? AudioProcessor::modeActive : AudioProcessor::modeBypass);
    }
};
} // namespace VantorLib
