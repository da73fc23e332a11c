#pragma once

#include "gui/views/BaseAmpViewComponent.h"

// Chain A's amplifier page: model parameter 28 "Amp A Model", panels on the parameters 38 to 124.
class AmpAViewComponent : public BaseAmpViewComponent
{
public:
    AmpAViewComponent (CRVSonmoraAFAudioProcessor& processor, const juce::String& name);
};
