/*
 * Sets up the shared amplifier page with panel parameters unshifted.
 */
#include "gui/views/AmpAViewComponent.h"

AmpAViewComponent::AmpAViewComponent (CRVSonmoraAFAudioProcessor& p, const juce::String& name)
    : BaseAmpViewComponent (p, 28, name)
{
    createPanels (0);
}
