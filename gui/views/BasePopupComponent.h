#pragma once

#include "framework/juce_ext/AudioApplicationEditor.h"

// Base of the footers' pop-ups: a shown pop-up is modal and a half-transparent black layer covers
// the whole editor just behind it; hiding it removes the layer and ends the modal state. Derived
// pop-ups set their own design size and fill the refresh and layout hooks. Message thread only.
class BasePopupComponent : public Vantor::juce_ext::AudioApplicationEditor
{
public:
    // Fills its whole area with black at alpha 0.5.
    class BackgroundDimmer : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;
    };

    BasePopupComponent (Vantor::juce_ext::AudioApplication& processor, const juce::String& name);
    ~BasePopupComponent() override;

    void visibilityHook() override { visibilityStateChanged(); }
    virtual void visibilityStateChanged();

    const BackgroundDimmer& getDimmer() const noexcept { return dimmer; }
    // The outermost processor editor above the component, or null.
    static juce::AudioProcessorEditor* findOutermostEditor (juce::Component& component);

private:
    BackgroundDimmer dimmer;
};
