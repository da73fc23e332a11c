/*
 * Holds the controls as direct members, next to the parameter numbers they stand for. The members
 * are built with their images before the constructor body runs, and that body then joins knobs,
 * labels and numbers through knobPlaces. The same Local numbers are used by refreshControls for
 * reading and by buttonClicked for writing.
 */
#pragma once

#include "gui/panels/BaseAmpComponent.h"

/** Front panel of amplifier model 1: eight knobs in a row, three power-tube switches with a lamp
    above each, and a power switch with its lamp (archive "Amp 1"). */
class Amp1Component : public BaseAmpComponent
{
public:
    Amp1Component (Vantor::juce_ext::AudioApplication& processor, const Vantor::ParameterBinder& binder,
                   const juce::String& componentName);
    ~Amp1Component() override;

    void paint (juce::Graphics&) override;
    void refreshControls() override;
    void layoutControls() override;
    void buttonClicked (juce::Button*) override;

    // Model-local parameters.
    enum Local
    {
        // Numbering runs from status at 0 to ptType at 9, so inserting or moving a name shifts the
        // parameter behind every later one. The enum is unscoped and its names share the class
        // scope, so a knob member could not be called focus as well.
        status = 0,
        gain,
        bass,
        mids,
        treble,
        focus,
        resonance,
        presence,
        volume,
        ptType
    };

    FilmStripKnob pre{archiveImage (1, "KnobAmp1Pre.png"), 111, false, {}};
    FilmStripKnob low{archiveImage (1, "KnobAmp1Low.png"), 111, false, {}};
    FilmStripKnob mid{archiveImage (1, "KnobAmp1Mid.png"), 111, false, {}};
    FilmStripKnob high{archiveImage (1, "KnobAmp1High.png"), 111, false, {}};
    FilmStripKnob focusKnob{archiveImage (1, "KnobAmp1Focus.png"), 111, false, {}};
    FilmStripKnob resonanceKnob{archiveImage (1, "KnobAmp1Resonance.png"), 111, false, {}};
    FilmStripKnob presenceKnob{archiveImage (1, "KnobAmp1Presence.png"), 111, false, {}};
    FilmStripKnob post{archiveImage (1, "KnobAmp1Post.png"), 111, false, {}};

    FilmStripToggleButton kt88Switch{archiveImage (1, "ButtonAmp1KT88Switch.png"), false, {}};
    // The image name reads Amp1 followed by 6L6, not Amp16.
    FilmStripToggleButton l6Switch{archiveImage (1, "ButtonAmp16L6Switch.png"), false, {}};
    FilmStripToggleButton el34Switch{archiveImage (1, "ButtonAmp1EL34Switch.png"), false, {}};
    FilmStripToggleButton kt88Lamp{archiveImage (1, "ButtonAmp1KT88LED.png"), false, {}};
    FilmStripToggleButton l6Lamp{archiveImage (1, "ButtonAmp16L6LED.png"), false, {}};
    FilmStripToggleButton el34Lamp{archiveImage (1, "ButtonAmp1EL34LED.png"), false, {}};
    FilmStripToggleButton powerSwitch{archiveImage (1, "ButtonAmp1PowerSwitch.png"), true, {}};
    FilmStripToggleButton powerLamp{archiveImage (1, "ButtonAmp1PowerLED.png"), true, {}};

    // Labels start with a null pointer and get their knobs from bindValueLabels in the
    // constructor. Being declared after the knobs, they are destroyed before them.
    KnobListeningValueLabel preLabel{nullptr}, lowLabel{nullptr}, midLabel{nullptr}, highLabel{nullptr},
        focusLabel{nullptr}, resonanceLabel{nullptr}, presenceLabel{nullptr}, postLabel{nullptr};

private:
    // Not const, because the rows carry writable pointers to this panel's own members; they are
    // valid only while the panel exists.
    std::vector<KnobPlace> knobPlaces();

    juce::Image faceplate;
};
