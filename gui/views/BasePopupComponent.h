#pragma once

#include "framework/juce_ext/AudioApplicationEditor.h"

// Base of the footer's pop-ups: while shown it is modal and a translucent layer darkens the whole
// editor behind it; hiding it removes the layer and ends the modal state. Derived pop-ups set their
// own base size and fill the refresh and layout hooks. Message thread only.
class BasePopupComponent : public Vantor::juce_ext::AudioApplicationEditor
{
public:
    // Covers the editor just behind a shown pop-up.
    class BackgroundDimmer : public juce::Component
    {
    public:
        void paint (juce::Graphics&) override;
    };

    BasePopupComponent (Vantor::juce_ext::AudioApplication& processor, const juce::String& name);
    ~BasePopupComponent() override;

    // The editor base's visibility hook, under the name the pop-ups override.
    void visibilityHook() override { visibilityStateChanged(); }
    virtual void visibilityStateChanged();

    const BackgroundDimmer& getDimmer() const noexcept { return dimmer; }

private:
    BackgroundDimmer dimmer;
};
