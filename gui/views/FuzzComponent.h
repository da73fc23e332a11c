#pragma once

#include "framework/juce_ext/AudioApplicationEditor.h"
#include "gui/controls/FilmStripKnob.h"
#include "gui/controls/FilmStripToggleButton.h"
#include "gui/controls/SliderMidiAware.h"
#include "gui/meters/KnobListeningValueLabel.h"

class CRVSonmoraAFAudioProcessor;

// The fuzz stomp box of the pedal board (500 x 500 design pixels): five knobs of three sizes, the
// Clip and Voice trimmers, the input-impedance slider with its information icon, the footswitch and
// the lamp, tied to the program parameters 277 and 279 to 286 ("Fuzz Model" has no control here).
// Message thread only.
class FuzzComponent : public Vantor::juce_ext::AudioApplicationEditor
{
public:
    FuzzComponent (CRVSonmoraAFAudioProcessor& processor, const juce::String& name);
    ~FuzzComponent() override;

    void paint (juce::Graphics&) override;
    void refreshControls() override;
    void layoutControls() override;

    static const juce::String& getImpedanceTooltip();

    FilmStripKnob loudnessKnob, sustainKnob, filterKnob, scoopKnob, crunchKnob, clipTrimmer, voiceTrimmer;
    FilmStripToggleButton footswitch, lamp;
    KnobListeningValueLabel loudnessLabel, sustainLabel, filterLabel, scoopLabel, crunchLabel, clipLabel, voiceLabel;
    SliderMidiAware impedanceSlider;
    juce::Label clipCaption, voiceCaption, impedanceCaption;
    juce::ImageComponent infoIcon;

private:
    CRVSonmoraAFAudioProcessor& processor;
};
