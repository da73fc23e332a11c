#pragma once

#include "framework/juce_ext/AudioApplicationEditor.h"
#include "gui/controls/FilmStripKnob.h"
#include "gui/controls/FilmStripToggleButton.h"
#include "gui/meters/KnobListeningValueLabel.h"

class CRVSonmoraAFAudioProcessor;

// The plate-reverb stomp box of the pedal board (366 x 650 design pixels): seven knobs, the
// position switch, the footswitch and three lamps, tied to the program parameters 16 to 24.
// Message thread only.
class ReverbComponent : public Vantor::juce_ext::AudioApplicationEditor
{
public:
    ReverbComponent (CRVSonmoraAFAudioProcessor& processor, const juce::String& name);
    ~ReverbComponent() override;

    void paint (juce::Graphics&) override;
    void refreshControls() override;
    void layoutControls() override;

    FilmStripKnob wetLevelKnob, timeKnob, preDelayKnob, hpfKnob, lpfKnob, modRateKnob, modDepthKnob;
    FilmStripToggleButton positionSwitch, footswitch, powerLamp, positionLampUpper, positionLampLower;
    KnobListeningValueLabel wetLevelLabel, timeLabel, preDelayLabel, hpfLabel, lpfLabel, modRateLabel, modDepthLabel;

private:
    CRVSonmoraAFAudioProcessor& processor;
};
