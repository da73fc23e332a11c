/*
 * Keeps the panel's controls, their labels and the parameter numbers in one class. The Local
 * numbers are the link between them: knobPlaces puts one beside each knob, refreshControls reads
 * the power state and tube choice by number, and buttonClicked writes by number. Images are loaded
 * by the member initialisers, before the constructor body uses any control.
 */
#pragma once

#include "gui/panels/BaseAmpComponent.h"

/** Front panel of amplifier model 2: seven knobs in a row, a power switch with its lamp at the left
    and three power-tube switches with a lamp above each at the right (archive "Amp 2"). */
class Amp2Component : public BaseAmpComponent
{
public:
    Amp2Component (Vantor::juce_ext::AudioApplication& processor, const Vantor::ParameterBinder& binder,
                   const juce::String& componentName);
    ~Amp2Component() override;

    void paint (juce::Graphics&) override;
    void refreshControls() override;
    void layoutControls() override;
    void buttonClicked (juce::Button*) override;

    /* Numbers belong to this model alone. With no resonance entry, presence is 6 and ptType 8
       here, against 7 and 9 in Amp1Component, so a number must not be carried from one panel to
       another. */
    enum Local
    {
        status = 0,
        gain,
        bass,
        mids,
        treble,
        focus,
        presence,
        volume,
        ptType
    };

    /* Knob names carry the suffix Knob because the plain names, such as focus and presence, are
       already taken by the unscoped enum above. */
    FilmStripKnob gainKnob{archiveImage (2, "KnobAmp2Gain.png"), 111, false, {}};
    FilmStripKnob bassKnob{archiveImage (2, "KnobAmp2Bass.png"), 111, false, {}};
    FilmStripKnob middleKnob{archiveImage (2, "KnobAmp2Middle.png"), 111, false, {}};
    FilmStripKnob trebleKnob{archiveImage (2, "KnobAmp2Treble.png"), 111, false, {}};
    FilmStripKnob focusKnob{archiveImage (2, "KnobAmp2Focus.png"), 111, false, {}};
    FilmStripKnob presenceKnob{archiveImage (2, "KnobAmp2Presence.png"), 111, false, {}};
    FilmStripKnob volumeKnob{archiveImage (2, "KnobAmp2Volume.png"), 111, false, {}};

    FilmStripToggleButton powerSwitch{archiveImage (2, "ButtonAmp2PowerSwitch.png"), true, {}};
    FilmStripToggleButton powerLamp{archiveImage (2, "IndicatorAmp2PowerLED.png"), true, {}};
    /* Amp2 followed by 6L6 gives the 26L6 in this image name and in the lamp's. */
    FilmStripToggleButton l6Switch{archiveImage (2, "ButtonAmp26L6Switch.png"), false, {}};
    FilmStripToggleButton l6Lamp{archiveImage (2, "IndicatorAmp26L6LED.png"), false, {}};
    FilmStripToggleButton kt88Switch{archiveImage (2, "ButtonAmp2KT88Switch.png"), false, {}};
    FilmStripToggleButton kt88Lamp{archiveImage (2, "IndicatorAmp2KT88LED.png"), false, {}};
    FilmStripToggleButton el34Switch{archiveImage (2, "ButtonAmp2EL34Switch.png"), false, {}};
    FilmStripToggleButton el34Lamp{archiveImage (2, "IndicatorAmp2EL34LED.png"), false, {}};

    /* Created without a knob; the constructor passes the pairs from knobPlaces to bindValueLabels.
       Declaration after the knobs means the labels are destroyed first. */
    KnobListeningValueLabel gainLabel{nullptr}, bassLabel{nullptr}, middleLabel{nullptr}, trebleLabel{nullptr},
        focusLabel{nullptr}, presenceLabel{nullptr}, volumeLabel{nullptr};

private:
    /* Builds a fresh table on each call, with pointers to members of this object, so rows must not
       outlive the panel. */
    std::vector<KnobPlace> knobPlaces();

    juce::Image faceplate;
};
