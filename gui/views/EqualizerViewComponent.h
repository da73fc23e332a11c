#pragma once

#include "framework/juce_ext/AudioApplicationEditor.h"
#include "gui/controls/FilmStripKnob.h"
#include "gui/controls/FilmStripToggleButton.h"
#include "gui/meters/KnobListeningValueLabel.h"

class CRVSonmoraAFAudioProcessor;

// The channel-strip equaliser's page: twelve film-strip knobs for the parameters 223 to 234 (knob
// value 0..10 = ten times the parameter; the low-pass knob ten times one minus it), the power button
// and its indicator for 222, and six read-outs shown while a gain or mid frequency knob is dragged.
// The read-outs use the equaliser model's own laws (mid frequencies on its curve-1 taper, gains
// linear over +-16 dB), so they show what the model applies. Message thread only.
class EqualizerViewComponent : public Vantor::juce_ext::AudioApplicationEditor
{
public:
    explicit EqualizerViewComponent (CRVSonmoraAFAudioProcessor& processor, const juce::String& name = "EQ View");
    ~EqualizerViewComponent() override;

    void paint (juce::Graphics&) override;
    void refreshControls() override;
    void layoutControls() override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    void setKnobFromParameter (juce::Slider& knob, int parameterIndex, bool invert);

    // The read-out texts of a knob value x = knob / 10 (0..1).
    static juce::String gainText (float x);
    static juce::String lowMidFrequencyText (float x);
    static juce::String highMidFrequencyText (float x);
    // The model's frequency taper: x / (9 - 8 x).
    static float frequencyTaper (float x);

    enum Knob
    {
        hpSwitch,
        lpSwitch,
        hsFrequency,
        hsGain,
        lsFrequency,
        lsGain,
        lmfFrequency,
        lmfGain,
        lmfQ,
        hmfFrequency,
        hmfGain,
        hmfQ,
        numKnobs
    };
    FilmStripKnob& getKnob (int knob) noexcept { return *knobs[knob]; }
    static int parameterOf (int knob) noexcept { return 223 + knob; }

    FilmStripKnob hpSwitchKnob, lpSwitchKnob, hsFrequencyKnob, hsGainKnob, lsFrequencyKnob, lsGainKnob,
        lmfFrequencyKnob, lmfGainKnob, lmfQKnob, hmfFrequencyKnob, hmfGainKnob, hmfQKnob;
    FilmStripToggleButton powerButton, powerIndicator;
    KnobListeningValueLabel lsGainReadout, lmfGainReadout, hmfGainReadout, hsGainReadout, lmfFrequencyReadout,
        hmfFrequencyReadout;

private:
    int knobIndexOf (juce::Slider* slider) const;
    KnobListeningValueLabel* readoutOf (int knob);
    juce::String readoutText (int knob) const;

    CRVSonmoraAFAudioProcessor& processor;
    FilmStripKnob* knobs[numKnobs];
};
