#pragma once

#include "framework/juce_ext/AudioApplicationEditor.h"

// The test application's editor: a gain knob, a bypass switch and a label, laid out on a
// 400 x 200 design. Message thread only.
class TestEditor : public Vantor::juce_ext::AudioApplicationEditor
{
public:
    explicit TestEditor (Vantor::juce_ext::AudioApplication& application);
    ~TestEditor() override;

    void paint (juce::Graphics& g) override;
    void layoutControls() override;
    void refreshControls() override;

    juce::Slider gainSlider;
    juce::ToggleButton bypassButton{"Bypass"};
    juce::Label title{"title", "Framework Test"};
};
