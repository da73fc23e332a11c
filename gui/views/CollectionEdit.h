#pragma once

#include "processor/PluginProcessor.h"

// A structural change of the processor's bank collection by the editor (programs or banks added,
// removed or renamed): processing is suspended and the listener threads let go of the current
// program for the scope's life. Message thread.
struct CollectionEdit
{
    explicit CollectionEdit (CRVSonmoraAFAudioProcessor& processor) : suspension (processor), change (processor) {}

    CRVSonmoraAFAudioProcessor::ScopedSuspension suspension;
    Vantor::juce_ext::AudioApplication::CollectionChange change;
};
