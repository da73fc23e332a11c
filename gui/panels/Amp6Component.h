#pragma once

#include "gui/panels/BaseAmpComponent.h"

/** Front panel of amplifier model 6, two channels with a built-in overdrive: drive, tone and level
    knobs with an on switch and lamp; a clean (CH1) and a lead (CH2) channel of five knobs each; a
    channel switch between two channel lamps; a bright switch and lamp for the clean channel; a
    vintage/modern switch with a lamp per position and a mid-shift switch and lamp for the lead
    channel; master, presence and depth knobs under a three-position shape switch; a power switch
    with its lamp (archive "Amp 6"). The two-position switches write through their attachments, the
    panel's click handler serves the lamps and the power controls; no control is ever disabled. */
class Amp6Component : public BaseAmpComponent
{
public:
    Amp6Component (Vantor::juce_ext::AudioApplication& processor, const Vantor::ParameterBinder& binder,
                   const juce::String& componentName);
    ~Amp6Component() override;

    void paint (juce::Graphics&) override;
    void refreshControls() override;
    void layoutControls() override;
    void buttonClicked (juce::Button*) override;

    enum Local
    {
        status = 0,
        channel,
        boostStatus,
        boostGain,
        boostTone,
        boostVolume,
        cleanMode,
        cleanGain,
        cleanBass,
        cleanMid,
        cleanTreble,
        cleanVolume,
        leadMode,
        leadGain,
        leadBass,
        leadMid,
        leadTreble,
        leadVolume,
        leadMidShift,
        master,
        presence,
        depth,
        feedback
    };

    FilmStripKnob odDrive{archiveImage (6, "KnobAmp6ODDrive.png"), 111, false, {}};
    FilmStripKnob odTone{archiveImage (6, "KnobAmp6ODTone.png"), 111, false, {}};
    FilmStripKnob odLevel{archiveImage (6, "KnobAmp6ODLevel.png"), 111, false, {}};
    FilmStripKnob ch1Gain{archiveImage (6, "KnobAmp6CH1Gain.png"), 111, false, {}};
    FilmStripKnob ch1Bass{archiveImage (6, "KnobAmp6CH1Bass.png"), 111, false, {}};
    FilmStripKnob ch1Mids{archiveImage (6, "KnobAmp6CH1Mids.png"), 111, false, {}};
    FilmStripKnob ch1Treble{archiveImage (6, "KnobAmp6CH1Treble.png"), 111, false, {}};
    FilmStripKnob ch1Volume{archiveImage (6, "KnobAmp6CH1Volume.png"), 111, false, {}};
    FilmStripKnob ch2Gain{archiveImage (6, "KnobAmp6CH2Gain.png"), 111, false, {}};
    FilmStripKnob ch2Bass{archiveImage (6, "KnobAmp6CH2Bass.png"), 111, false, {}};
    FilmStripKnob ch2Mids{archiveImage (6, "KnobAmp6CH2Mids.png"), 111, false, {}};
    FilmStripKnob ch2Treble{archiveImage (6, "KnobAmp6CH2Treble.png"), 111, false, {}};
    FilmStripKnob ch2Volume{archiveImage (6, "KnobAmp6CH2Volume.png"), 111, false, {}};
    FilmStripKnob masterKnob{archiveImage (6, "KnobAmp6Master.png"), 111, false, {}};
    FilmStripKnob presenceKnob{archiveImage (6, "KnobAmp6MasterPresence.png"), 111, false, {}};
    FilmStripKnob depthKnob{archiveImage (6, "KnobAmp6MasterDepth.png"), 111, false, {}};

    FilmStripToggleButton powerSwitch{archiveImage (6, "ButtonAmp6PowerSwitch.png"), true, {}};
    FilmStripToggleButton channelSwitch{archiveImage (6, "ButtonAmp6ChannelSwitch.png"), false, {}};
    FilmStripToggleButton odSwitch{archiveImage (6, "ButtonAmp6ODSwitch.png"), false, {}};
    FilmStripToggleButton brightSwitch{archiveImage (6, "ButtonAmp6BrightSwitch.png"), false, {}};
    FilmStripToggleButton vintageModernSwitch{archiveImage (6, "ButtonAmp6VintageModernSwitch.png"), true, {}};
    FilmStripToggleButton midShiftSwitch{archiveImage (6, "ButtonAmp6MidShiftSwitch.png"), true, {}};
    FilmStripKnob shapeSwitch{archiveImage (6, "ButtonAmp6ShapeSwitch.png"), 3, false, {}};
    FilmStripToggleButton odLamp{archiveImage (6, "ButtonAmp6LEDOD.png"), false, {}};
    FilmStripToggleButton ch1Lamp{archiveImage (6, "ButtonAmp6LEDCH1.png"), false, {}};
    FilmStripToggleButton ch2Lamp{archiveImage (6, "ButtonAmp6LEDCH2.png"), false, {}};
    FilmStripToggleButton midShiftLamp{archiveImage (6, "ButtonAmp6LEDMidShift.png"), false, {}};
    FilmStripToggleButton vintageLamp{archiveImage (6, "ButtonAmp6LEDVintage.png"), false, {}};
    FilmStripToggleButton modernLamp{archiveImage (6, "ButtonAmp6LEDModern.png"), false, {}};
    FilmStripToggleButton brightLamp{archiveImage (6, "ButtonAmp6LEDBright.png"), false, {}};
    FilmStripToggleButton powerLamp{archiveImage (6, "ButtonAmp6PowerLED.png"), true, {}};

    KnobListeningValueLabel odDriveLabel{nullptr}, odToneLabel{nullptr}, odLevelLabel{nullptr}, ch1GainLabel{nullptr},
        ch1BassLabel{nullptr}, ch1MidsLabel{nullptr}, ch1TrebleLabel{nullptr}, ch1VolumeLabel{nullptr},
        ch2GainLabel{nullptr}, ch2BassLabel{nullptr}, ch2MidsLabel{nullptr}, ch2TrebleLabel{nullptr},
        ch2VolumeLabel{nullptr}, masterLabel{nullptr}, presenceLabel{nullptr}, depthLabel{nullptr};

private:
    std::vector<KnobPlace> knobPlaces();

    juce::Image faceplate;
};
