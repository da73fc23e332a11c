#include "processor/PluginProcessor.h"

// Stand-in bodies until the state format lands: the framework's own.

void CRVSonmoraAFAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    AudioApplication::getStateInformation (destination);
}

void CRVSonmoraAFAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    performStateChange ([&] { AudioApplication::setStateInformation (data, sizeInBytes); });
}

void CRVSonmoraAFAudioProcessor::loadProgram (Vantor::Program& program)
{
    AudioApplication::loadProgram (program);
}

Vantor::Result CRVSonmoraAFAudioProcessor::upgradeLegacyProgram (Vantor::Program&)
{
    return Vantor::Result (true, "OK");
}

void CRVSonmoraAFAudioProcessor::upgradeBank (Vantor::ProgramBank&) {}
