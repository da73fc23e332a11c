#include "processor/PluginProcessor.h"

// The plug-in factory of every deliverable: the standalone program's holder and the plug-in
// wrappers each obtain their processor here.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new CRVSonmoraAFAudioProcessor();
}
