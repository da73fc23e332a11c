#pragma once

#include "framework/juce_ext/AudioApplicationEditor.h"
#include "gui/views/DelayComponent.h"
#include "gui/views/DistortionComponent.h"
#include "gui/views/FuzzComponent.h"
#include "gui/views/ReverbComponent.h"

class CRVSonmoraAFAudioProcessor;

// The editor's stomp-box page: the four pedal panels side by side on a shadowed ground, each at its
// own design size times the page's scale; it passes the editor's refresh on to them. Owns no
// parameters and no controls of its own. Message thread only.
class PedalsViewComponent : public Vantor::juce_ext::AudioApplicationEditor
{
public:
    PedalsViewComponent (CRVSonmoraAFAudioProcessor& processor, const juce::String& name);
    ~PedalsViewComponent() override;

    void paint (juce::Graphics&) override;
    void refreshControls() override;
    void layoutControls() override;

    DistortionComponent& getDistortion() noexcept { return distortion; }
    DelayComponent& getDelay() noexcept { return delay; }
    ReverbComponent& getReverb() noexcept { return reverb; }
    FuzzComponent& getFuzz() noexcept { return fuzz; }

private:
    CRVSonmoraAFAudioProcessor& processor;
    DistortionComponent distortion;
    DelayComponent delay;
    ReverbComponent reverb;
    FuzzComponent fuzz;
};
