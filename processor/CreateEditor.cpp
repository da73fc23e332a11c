#include "processor/PluginProcessor.h"

juce::AudioProcessorEditor* CRVSonmoraAFAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
