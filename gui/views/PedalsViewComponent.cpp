#include "gui/views/PedalsViewComponent.h"

#include "gui/PluginResourceLoader.h"
#include "processor/PluginProcessor.h"

PedalsViewComponent::PedalsViewComponent (CRVSonmoraAFAudioProcessor& p, const juce::String& name)
    : AudioApplicationEditor (p, name),
      processor (p),
      distortion (p, "Distortion View"),
      delay (p, "Delay View"),
      reverb (p, "Reverb View"),
      fuzz (p, "Fuzz View")
{
    addAndMakeVisible (distortion);
    addAndMakeVisible (delay);
    addAndMakeVisible (reverb);
    addAndMakeVisible (fuzz);
    setBaseSize (1600, 900);
}

PedalsViewComponent::~PedalsViewComponent() = default;

void PedalsViewComponent::refreshControls()
{
    distortion.refresh (false);
    delay.refresh (false);
    reverb.refresh (false);
    fuzz.refresh (false);
}

void PedalsViewComponent::layoutControls()
{
    auto* helper = getResizeHelper();
    if (helper == nullptr)
        return;
    const int q = helper->getBaseWidth() / 4;
    const int y = helper->getBaseHeight() / 2;
    helper->placeComponent (&distortion, (int)(q * 0.5), y);
    helper->placeComponent (&fuzz, (int)(q * 1.5), y);
    helper->placeComponent (&delay, (int)(q * 2.5), y);
    helper->placeComponent (&reverb, (int)(q * 3.5), y);
}

void PedalsViewComponent::paint (juce::Graphics& g)
{
    g.drawImage (PluginResourceLoader::getCommonsImage ("BackgroundShadow.png"), getLocalBounds().toFloat());
}
