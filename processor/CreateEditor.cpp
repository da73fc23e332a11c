/*
 * Builds the editor on this processor; the caller owns it.
 */
#include "gui/views/PluginEditor.h"
#include "processor/PluginProcessor.h"

juce::AudioProcessorEditor* CRVSonmoraAFAudioProcessor::createEditor()
{
    return new CRVSonmoraAFAudioProcessorEditor (*this);
}
