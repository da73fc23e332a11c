/*
 * Ties a pop-up's visibility to its modal state and to a dimming layer: showing it enters the
 * modal state and puts the dimmer into the pop-up's own parent, hiding or destroying it undoes
 * both.
 */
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
    // The dimmer is a child of the parent, not of this pop-up, so it has to be taken out here when
    // the pop-up dies while shown.
    if (auto* parent = dimmer.getParentComponent())
        parent->removeChildComponent (&dimmer);
    if (isCurrentlyModal (false))
        exitModalState (0);
}

juce::AudioProcessorEditor* BasePopupComponent::findOutermostEditor (juce::Component& component)
{
    juce::AudioProcessorEditor* outermost = nullptr;
    for (auto* c = component.getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (c))
            outermost = editor;
    return outermost;
}

void BasePopupComponent::visibilityStateChanged()
{
    if (isVisible())
    {
        // Modality comes first: without an editor or a parent the pop-up is still modal, just not
        // dimmed.
        enterModalState (true, nullptr, false);
        auto* editor = findOutermostEditor (*this);
        auto* parent = getParentComponent();
        if (editor == nullptr || parent == nullptr)
            return;
        parent->addAndMakeVisible (dimmer);
        dimmer.setSize (editor->getWidth(), editor->getHeight());
        dimmer.setCentrePosition (editor->getWidth() / 2, editor->getHeight() / 2);
        dimmer.toBehind (this);
        return;
    }
    if (auto* parent = dimmer.getParentComponent())
        parent->removeChildComponent (&dimmer);
    exitModalState (0);
}
