#pragma once

#include "gui/views/BaseAmpViewComponent.h"

// Chain B's amplifier page: model parameter 30 "Amp B Model", panels on the parameters 125 to 211.
class AmpBViewComponent : public BaseAmpViewComponent
{
public:
    AmpBViewComponent (CRVSonmoraAFAudioProcessor& processor, const juce::String& name);
};
