#include "gui/views/BasePopupComponent.h"

void BasePopupComponent::BackgroundDimmer::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour::fromRGBA (0, 0, 0, 128));
}

BasePopupComponent::BasePopupComponent (Vantor::juce_ext::AudioApplication& processor, const juce::String& name)
    : Vantor::juce_ext::AudioApplicationEditor (processor, name)
{
}

BasePopupComponent::~BasePopupComponent()
{
    if (auto* parent = dimmer.getParentComponent())
        parent->removeChildComponent (&dimmer);
}

void BasePopupComponent::visibilityStateChanged()
{
    if (!isVisible())
    {
        if (auto* parent = dimmer.getParentComponent())
            parent->removeChildComponent (&dimmer);
        exitModalState (0);
        return;
    }

    enterModalState (true, nullptr, false);

    // The footers are editors themselves: the main editor is the outermost one.
    juce::AudioProcessorEditor* outermost = nullptr;
    for (auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (c))
            outermost = editor;
    auto* parent = getParentComponent();
    if (outermost == nullptr || parent == nullptr)
        return;

    parent->addAndMakeVisible (dimmer);
    dimmer.setSize (outermost->getWidth(), outermost->getHeight());
    dimmer.setCentrePosition (outermost->getWidth() / 2, outermost->getHeight() / 2);
    dimmer.toBehind (this);
}
