#pragma once

#include "gui/panels/BaseAmpComponent.h"

/** Front panel of amplifier model 5, a bass amplifier: five knobs in a row, an Ultra High switch,
    two three-position switches drawn as knobs (Ultra Low and the 1-2-3 mid-frequency switch), a
    power switch with its lamp, and two input jacks: invisible buttons over the faceplate, each with
    a full-panel picture that shows the input in use (archive "Amp 5"). No power-tube group. */
class Amp5Component : public BaseAmpComponent
{
public:
    Amp5Component (Vantor::juce_ext::AudioApplication& processor, const Vantor::ParameterBinder& binder,
                   const juce::String& componentName);
    ~Amp5Component() override;

    void paint (juce::Graphics&) override;
    void refreshControls() override;
    void layoutControls() override;
    void buttonClicked (juce::Button*) override;

    enum Local
    {
        status = 0,
        mode,
        gain,
        ultraLow,
        ultraHigh,
        bass,
        mids,
        midrange,
        treble,
        volume,
        ptType
    };

    FilmStripKnob volumeKnob{archiveImage (5, "KnobAmp5Volume.png"), 111, false, {}};
    FilmStripKnob bassKnob{archiveImage (5, "KnobAmp5Bass.png"), 111, false, {}};
    FilmStripKnob midrangeKnob{archiveImage (5, "KnobAmp5Midrange.png"), 111, false, {}};
    FilmStripKnob trebleKnob{archiveImage (5, "KnobAmp5Treble.png"), 111, false, {}};
    FilmStripKnob masterVolumeKnob{archiveImage (5, "KnobAmp5MasterV.png"), 111, false, {}};

    juce::TextButton normalInput{juce::String()};
    juce::TextButton brightInput{juce::String()};
    juce::ImageComponent normalPicture{juce::String()};
    juce::ImageComponent brightPicture{juce::String()};

    FilmStripKnob ultraLowSwitch{archiveImage (5, "ButtonAmp5UltraLow.png"), 3, false, {}};
    FilmStripToggleButton ultraHighSwitch{archiveImage (5, "ButtonAmp5UltraHigh.png"), false, {}};
    FilmStripKnob midrangeSwitch{archiveImage (5, "ButtonAmp5123.png"), 3, false, {}};
    FilmStripToggleButton powerSwitch{archiveImage (5, "ButtonAmp5PowerSwitch.png"), true, {}};
    FilmStripToggleButton powerLamp{archiveImage (5, "ButtonAmp5PowerLED.png"), true, {}};

    KnobListeningValueLabel volumeLabel{nullptr}, bassLabel{nullptr}, midrangeLabel{nullptr}, trebleLabel{nullptr},
        masterVolumeLabel{nullptr};

private:
    std::vector<KnobPlace> knobPlaces();
    void showInput (bool bright);

    juce::Image faceplate;
};
