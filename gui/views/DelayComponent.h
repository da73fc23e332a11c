#pragma once

#include "framework/juce_ext/AudioApplicationEditor.h"
#include "gui/controls/FilmStripKnob.h"
#include "gui/controls/FilmStripToggleButton.h"
#include "gui/meters/KnobListeningValueLabel.h"

#include <cstdint>

class CRVSonmoraAFAudioProcessor;

// The delay stomp box of the pedal board (366 x 650 design pixels) for the ping-pong delay's
// parameters 5 to 15: time or tempo (by "Delay BPM Sync"), mix, feedback, filters, modulation,
// position and status, a millisecond and a note read-out that take typed values, and a "TAP"
// button that sets the time from tapped intervals. The read-outs follow the delay module itself:
// the time scale is the left delay's own "Delay Time" range and the note names are those of its
// tempo-division table. Message thread only.
class DelayComponent : public Vantor::juce_ext::AudioApplicationEditor
{
public:
    DelayComponent (CRVSonmoraAFAudioProcessor& processor, const juce::String& name);
    ~DelayComponent() override;

    void paint (juce::Graphics&) override;
    void refreshControls() override;
    void layoutControls() override;

    void setButtonFromParameter (juce::Button& button, int parameterIndex);
    void timeTextEdited();
    void syncNoteEdited();
    void tapClicked();
    // One tap at a given time (ms); the button's handler passes the wall clock.
    void tapAt (std::int64_t timeMs);

    // The 21 note values of the delay's tempo divisions, triplet, straight and dotted of each.
    static const juce::StringArray& getSyncNoteNames();
    // The normalised "Delay Delay Time" of t ms on the left delay's time range, clamped to 0..1.
    float normalisedDelayTime (double milliseconds) const;
    // The note index that a normalised "Delay Delay Tempo" selects.
    static int noteIndexFor (float normalisedTempo);

    FilmStripKnob timeKnob, tempoKnob, mixKnob, feedbackKnob, hpfKnob, lpfKnob, modRateKnob, modDepthKnob;
    FilmStripToggleButton bpmSyncSwitch, positionSwitch;
    juce::TextButton tapButton;
    juce::Label timeReadout, noteReadout;
    FilmStripToggleButton footswitch, powerLamp, positionLampUpper, positionLampLower;
    KnobListeningValueLabel mixLabel, feedbackLabel, hpfLabel, lpfLabel, modRateLabel, modDepthLabel;

private:
    CRVSonmoraAFAudioProcessor& processor;
};
