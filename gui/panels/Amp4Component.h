#pragma once

#include "gui/panels/BaseAmpComponent.h"

/** Front panel of amplifier model 4, two channels: rhythm and lead with five knobs each on two
    parallel diagonals, a master section of three knobs, two channel lamps that select the channel,
    four power-tube lamps that select the tube, and a power switch (archive "Amp 4"). The rhythm
    channel shows the model's "Ch2" parameters, the lead channel the "Ch3" ones. */
class Amp4Component : public BaseAmpComponent
{
public:
    Amp4Component (Vantor::juce_ext::AudioApplication& processor, const Vantor::ParameterBinder& binder,
                   const juce::String& componentName);
    ~Amp4Component() override;

    void paint (juce::Graphics&) override;
    void refreshControls() override;
    void layoutControls() override;
    void buttonClicked (juce::Button*) override;

    enum Local
    {
        status = 0,
        channel,
        ch2Gain,
        ch2Bass,
        ch2Mids,
        ch2Treble,
        ch2Volume,
        ch3Gain,
        ch3Bass,
        ch3Mids,
        ch3Treble,
        ch3Volume,
        deep,
        presence,
        masterVolume,
        ptType
    };

    // What the four tube lamps write: they read back as their own lamp (trunc (4 x value)).
    static constexpr float el34Value = 0.0f;
    static constexpr float l6Value = 0.33f;
    static constexpr float kt88Value = 0.66f;
    static constexpr float kt77Value = 1.0f;

    FilmStripKnob rhythmGain{archiveImage (4, "KnobAmp4RhythmGain.png"), 111, false, {}};
    FilmStripKnob rhythmBass{archiveImage (4, "KnobAmp4RhythmBass.png"), 111, false, {}};
    FilmStripKnob rhythmMiddle{archiveImage (4, "KnobAmp4RhythmMiddle.png"), 111, false, {}};
    FilmStripKnob rhythmTreble{archiveImage (4, "KnobAmp4RhythmTreble.png"), 111, false, {}};
    FilmStripKnob rhythmVolume{archiveImage (4, "KnobAmp4RhythmVolume.png"), 111, false, {}};
    FilmStripKnob leadGain{archiveImage (4, "KnobAmp4LeadGain.png"), 111, false, {}};
    FilmStripKnob leadBass{archiveImage (4, "KnobAmp4LeadBass.png"), 111, false, {}};
    FilmStripKnob leadMiddle{archiveImage (4, "KnobAmp4LeadMiddle.png"), 111, false, {}};
    FilmStripKnob leadTreble{archiveImage (4, "KnobAmp4LeadTreble.png"), 111, false, {}};
    FilmStripKnob leadVolume{archiveImage (4, "KnobAmp4LeadVolume.png"), 111, false, {}};
    FilmStripKnob masterDeep{archiveImage (4, "KnobAmp4MasterDeep.png"), 111, false, {}};
    FilmStripKnob masterPresence{archiveImage (4, "KnobAmp4MasterPresence.png"), 111, false, {}};
    FilmStripKnob masterVolumeKnob{archiveImage (4, "KnobAmp4MasterVolume.png"), 111, false, {}};

    FilmStripToggleButton rhythmLamp{archiveImage (4, "ButtonAmp4LEDRhythmChannel.png"), false, {}};
    FilmStripToggleButton leadLamp{archiveImage (4, "ButtonAmp4LEDLeadChannel.png"), false, {}};
    FilmStripToggleButton el34Lamp{archiveImage (4, "ButtonAmp4LEDEL34.png"), false, {}};
    FilmStripToggleButton l6Lamp{archiveImage (4, "ButtonAmp4LED6L6.png"), false, {}};
    FilmStripToggleButton kt88Lamp{archiveImage (4, "ButtonAmp4LEDKT88.png"), false, {}};
    FilmStripToggleButton kt77Lamp{archiveImage (4, "ButtonAmp4LEDKT77.png"), false, {}};
    FilmStripToggleButton powerSwitch{archiveImage (4, "ButtonAmp4Power.png"), true, {}};

    KnobListeningValueLabel rhythmGainLabel{nullptr}, rhythmBassLabel{nullptr}, rhythmMiddleLabel{nullptr},
        rhythmTrebleLabel{nullptr}, rhythmVolumeLabel{nullptr}, leadGainLabel{nullptr}, leadBassLabel{nullptr},
        leadMiddleLabel{nullptr}, leadTrebleLabel{nullptr}, leadVolumeLabel{nullptr}, masterDeepLabel{nullptr},
        masterPresenceLabel{nullptr}, masterVolumeLabel{nullptr};

private:
    std::vector<KnobPlace> knobPlaces();

    juce::Image faceplate;
};
