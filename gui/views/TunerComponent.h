#pragma once

#include "gui/controls/FilmStripIconButton.h"
#include "gui/controls/FilmStripKnob.h"
#include "gui/controls/IconButton.h"
#include "gui/meters/KnobListeningValueLabel.h"
#include "gui/meters/VectorSimpleTunerMeterV2.h"
#include "gui/views/BasePopupComponent.h"

class CRVSonmoraAFAudioProcessor;

// The tuner's window: a meter of how far the played note is from its semitone (0.5 in tune), the
// note name, a mute button for the output, a sensitivity knob (session "TunerSensitivity") and the
// reference pitch of A (200 to 600 Hz). Reads and sets the processor's tuner module directly; the
// footer's tick refreshes it while it shows. Message thread (the tuner's shared values are atomics).
class TunerComponent : public BasePopupComponent
{
public:
    explicit TunerComponent (CRVSonmoraAFAudioProcessor& processor);
    ~TunerComponent() override;

    void paint (juce::Graphics&) override;
    void refreshControls() override;
    void layoutControls() override;

    // "A", "A#", ... "G#" by the place in the octave counted from A; "Error" outside 0..11.
    static juce::String getNoteName (int noteInOctave);
    // The tuning in words for a deviation on the meter's scale (0.5 in tune, the ends at -50 and
    // +50 cents): "In tune", "12 cents sharp", "7 cents flat"; without a note "No clear note detected.".
    static juce::String describeTuning (double deviation, bool hasNote);

    juce::Label titleLabel;
    IconButton closeButton;
    VectorSimpleTunerMeterV2 tuningMeter;
    juce::Label plusLabel;
    juce::Label minusLabel;
    juce::Label muteCaption;
    juce::Label sensitivityCaption;
    juce::Label noteLabel;
    juce::Label referenceCaption;
    juce::TextEditor referenceField;
    FilmStripIconButton muteButton;
    FilmStripKnob sensitivityKnob;
    KnobListeningValueLabel sensitivityValueLabel;

private:
    void applyReference();
    void showReference();

    CRVSonmoraAFAudioProcessor& processor;
};
