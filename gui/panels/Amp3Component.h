/*
 * Declares a panel whose controls are named after what the user sees, while the parameter numbers
 * keep the model's own channel names. The two namings meet in knobPlaces and in the button code,
 * so those are the places to check when a control shows the wrong channel. Controls are members
 * built with their images first; the constructor body then registers them, and refreshControls and
 * layoutControls are the later steps that fill in values and positions.
 */
#pragma once

#include "gui/panels/BaseAmpComponent.h"

/** Front panel of amplifier model 3, two channels: per channel six knobs in two rows and a mode
    switch, a common output knob, a channel-select switch with a lamp per channel, a power switch
    with its lamp and a column of three power-tube switches with their lamps (archive "Amp 3").
    The panel's channel 1 shows the model's "Ch2" parameters, its channel 2 the "Ch3" ones. */
class Amp3Component : public BaseAmpComponent
{
public:
    Amp3Component (Vantor::juce_ext::AudioApplication& processor, const Vantor::ParameterBinder& binder,
                   const juce::String& componentName);
    ~Amp3Component() override;

    void paint (juce::Graphics&) override;
    void refreshControls() override;
    void layoutControls() override;
    void buttonClicked (juce::Button*) override;

    /* The ch2 and ch3 blocks have the same order, seven entries apart: ch2Mode is 2 and ch3Mode 9,
       ch2Gain is 3 and ch3Gain 10. Adding an entry to one block shifts everything after it, up to
       ptType at 17, so the numbers must stay in step with the model's parameter list. */
    enum Local
    {
        status = 0,
        channel,
        ch2Mode,
        ch2Gain,
        ch2Bass,
        ch2Mids,
        ch2Treble,
        ch2Presence,
        ch2Volume,
        ch3Mode,
        ch3Gain,
        ch3Bass,
        ch3Mids,
        ch3Treble,
        ch3Presence,
        ch3Volume,
        masterVolume,
        ptType
    };

    /* Image names use the panel's channel number, as the members do: this knob loads a Ch1 image
       but shows ch2Gain. */
    FilmStripKnob channel1Gain{archiveImage (3, "KnobAmp3Ch1Gain.png"), 111, false, {}};
    FilmStripKnob channel1Bass{archiveImage (3, "KnobAmp3Ch1Bass.png"), 111, false, {}};
    FilmStripKnob channel1Mid{archiveImage (3, "KnobAmp3Ch1Mid.png"), 111, false, {}};
    FilmStripKnob channel1Treble{archiveImage (3, "KnobAmp3Ch1Treble.png"), 111, false, {}};
    FilmStripKnob channel1Presence{archiveImage (3, "KnobAmp3Ch1Presence.png"), 111, false, {}};
    FilmStripKnob channel1Master{archiveImage (3, "KnobAmp3Ch1Master.png"), 111, false, {}};
    FilmStripKnob channel2Gain{archiveImage (3, "KnobAmp3Ch2Gain.png"), 111, false, {}};
    FilmStripKnob channel2Bass{archiveImage (3, "KnobAmp3Ch2Bass.png"), 111, false, {}};
    FilmStripKnob channel2Mid{archiveImage (3, "KnobAmp3Ch2Mid.png"), 111, false, {}};
    FilmStripKnob channel2Treble{archiveImage (3, "KnobAmp3Ch2Treble.png"), 111, false, {}};
    FilmStripKnob channel2Presence{archiveImage (3, "KnobAmp3Ch2Presence.png"), 111, false, {}};
    FilmStripKnob channel2Master{archiveImage (3, "KnobAmp3Ch2Master.png"), 111, false, {}};
    FilmStripKnob output{archiveImage (3, "KnobAmp3Output.png"), 111, false, {}};

    /* Shows ch2Mode, and the next switch ch3Mode. */
    FilmStripToggleButton ch1ModeSwitch{archiveImage (3, "ButtonAmp3CH1TightNormal.png"), false, {}};
    FilmStripToggleButton ch2ModeSwitch{archiveImage (3, "ButtonAmp3CH2TightNormal.png"), false, {}};
    FilmStripToggleButton channelSwitch{archiveImage (3, "ButtonAmp3ChannelSelect.png"), true, {}};
    FilmStripToggleButton powerSwitch{archiveImage (3, "ButtonAmp3PowerSwitch.png"), true, {}};
    FilmStripToggleButton powerLamp{archiveImage (3, "ButtonAmp3PowerLED.png"), true, {}};
    FilmStripToggleButton ch1Lamp{archiveImage (3, "IndicatorAmp3CH1LED.png"), true, {}};
    FilmStripToggleButton ch2Lamp{archiveImage (3, "IndicatorAmp3CH2LED.png"), false, {}};
    FilmStripToggleButton el34Switch{archiveImage (3, "ButtonAmp3EL34Switch.png"), false, {}};
    FilmStripToggleButton el34Lamp{archiveImage (3, "IndicatorAmp3EL34LED.png"), false, {}};
    /* The name is Amp3 followed by 6L6, so the 36 in it is no model number. */
    FilmStripToggleButton l6Switch{archiveImage (3, "ButtonAmp36L6Switch.png"), false, {}};
    FilmStripToggleButton l6Lamp{archiveImage (3, "IndicatorAmp36L6LED.png"), false, {}};
    FilmStripToggleButton kt88Switch{archiveImage (3, "ButtonAmp3KT88Switch.png"), false, {}};
    FilmStripToggleButton kt88Lamp{archiveImage (3, "ButtonAmp3KT88LED.png"), false, {}};

    /* One label per knob, each without a knob until the constructor calls bindValueLabels. They
       come after the knobs so that they are destroyed first. */
    KnobListeningValueLabel channel1GainLabel{nullptr}, channel1BassLabel{nullptr}, channel1MidLabel{nullptr},
        channel1TrebleLabel{nullptr}, channel1PresenceLabel{nullptr}, channel1MasterLabel{nullptr},
        channel2GainLabel{nullptr}, channel2BassLabel{nullptr}, channel2MidLabel{nullptr}, channel2TrebleLabel{nullptr},
        channel2PresenceLabel{nullptr}, channel2MasterLabel{nullptr}, outputLabel{nullptr};

private:
    /* Returns pointers into this object and is not const for that reason. It is called again for
       each refresh and layout, so the table has no stored copy that could become stale. */
    std::vector<KnobPlace> knobPlaces();

    juce::Image faceplate;
};
