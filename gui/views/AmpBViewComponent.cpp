/*
 * Shifts the shared page's panels by 87: parameter 38 becomes 125.
 */
#include "gui/views/AmpBViewComponent.h"

AmpBViewComponent::AmpBViewComponent (CRVSonmoraAFAudioProcessor& p, const juce::String& name)
    : BaseAmpViewComponent (p, 30, name)
{
    createPanels (87);
}
