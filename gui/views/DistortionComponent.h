#pragma once

#include "framework/juce_ext/AudioApplicationEditor.h"
#include "gui/controls/FilmStripKnob.h"
#include "gui/controls/FilmStripToggleButton.h"
#include "gui/meters/KnobListeningValueLabel.h"

class CRVSonmoraAFAudioProcessor;

// The overdrive stomp box of the pedal board (366 x 650 design pixels): Drive, Tone and Level, the
// Mode, Clipping, More Gain and Bass switches with their lamps, the footswitch and the power lamp,
// each tied to its fixed program parameter (31 to 37, and 25 "OD Status"). Reads its parameters on
// every refresh and writes them through the host parameters. Message thread only.
class DistortionComponent : public Vantor::juce_ext::AudioApplicationEditor
{
public:
    DistortionComponent (CRVSonmoraAFAudioProcessor& processor, const juce::String& name);
    ~DistortionComponent() override;

    void paint (juce::Graphics&) override;
    void refreshControls() override;
    void layoutControls() override;

    // The lower Mode lamp shows the inverse of "OD1 Mode": its click flips the parameter.
    void modeLampClicked();

    // The controls, in the order they are built.
    FilmStripKnob driveKnob, toneKnob, levelKnob;
    FilmStripToggleButton modeSwitch, clippingSwitch, moreGainSwitch, bassSwitch;
    FilmStripToggleButton modeLampUpper, modeLampLower, clippingLamp, moreGainLamp, bassLamp;
    FilmStripToggleButton footswitch, powerLamp;
    KnobListeningValueLabel driveLabel, toneLabel, levelLabel;

private:
    CRVSonmoraAFAudioProcessor& processor;
};
