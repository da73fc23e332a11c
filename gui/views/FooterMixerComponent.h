#pragma once

#include <memory>

#include "gui/controls/SliderMidiAware.h"
#include "gui/views/FooterComponent.h"

// The footer of the two-chain layout: the single-chain footer's knobs, buttons, meters and pop-ups,
// with the amplifier and cabinet buttons replaced by a small mixer: per chain an amplifier and a
// cabinet button with previous and next buttons, a cabinet lock, a level knob and a solo switch,
// and a blend fader between the chains. Levels, solos and blend live in parameters 217 to 221.
// Message thread only.
class FooterMixerComponent : public Vantor::juce_ext::AudioApplicationEditor
{
public:
    FooterMixerComponent (CRVSonmoraAFAudioProcessor& processor, const juce::String& name);
    ~FooterMixerComponent() override;

    void refreshControls() override;
    void layoutControls() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    // Both cabinet entries of a chain (0 A, 1 B) from its amplifier model ("Cab 1" to "Cab 6").
    void syncCabinetsToAmpModel (int chain);
    void onMidiLearnWindowClosed (int result);

    // Chain 0 (A) or 1 (B).
    FilmStripToggleButton& getAmpButton (int chain) noexcept { return chain == 0 ? ampAButton : ampBButton; }
    FilmStripToggleButton& getCabButton (int chain) noexcept { return chain == 0 ? cabAButton : cabBButton; }
    FilmStripToggleButton& getCabLockButton (int chain) noexcept { return chain == 0 ? cabALock : cabBLock; }
    IconButton& getAmpNext (int chain) noexcept { return chain == 0 ? ampANext : ampBNext; }
    IconButton& getAmpPrevious (int chain) noexcept { return chain == 0 ? ampAPrevious : ampBPrevious; }
    IconButton& getCabNext (int chain) noexcept { return chain == 0 ? cabANext : cabBNext; }
    IconButton& getCabPrevious (int chain) noexcept { return chain == 0 ? cabAPrevious : cabBPrevious; }
    FilmStripToggleButton& getSolo (int chain) noexcept { return chain == 0 ? soloA : soloB; }
    FilmStripKnob& getLevelKnob (int chain) noexcept { return chain == 0 ? levelA : levelB; }
    SliderMidiAware& getBlendFader() noexcept { return blendFader; }
    KnobListeningValueLabel& getBlendLabel() noexcept { return blendLabel; }
    KnobListeningValueLabel& getLevelLabel (int chain) noexcept { return chain == 0 ? levelALabel : levelBLabel; }
    FilmStripToggleButton& getTunerButton() noexcept { return tunerButton; }
    FilmStripToggleButton& getStompButton() noexcept { return stompButton; }
    FilmStripToggleButton& getEqButton() noexcept { return eqButton; }
    FilmStripToggleButton& getMidiButton() noexcept { return midiButton; }
    IconButton& getGearButton() noexcept { return gearButton; }
    FilmStripKnob& getInputKnob() noexcept { return inputKnob; }
    FilmStripKnob& getOutputKnob() noexcept { return outputKnob; }
    FilmStripKnob& getGateKnob() noexcept { return gateKnob; }
    VectorVerticalMeter& getMeter (int index) noexcept { return *meters[(size_t)index]; }
    TunerComponent& getTunerPopup() noexcept { return tunerPopup; }
    InputLevelListenerComponent& getInputLevelPopup() noexcept { return inputLevelPopup; }
    MidiSettingsComponent& getMidiSettingsPopup() noexcept { return midiSettingsPopup; }

private:
    void stepAmplifier (int chain, int delta);
    void stepCabinet (int chain, bool next);

    CRVSonmoraAFAudioProcessor& processor;
    juce::Label captions[10];
    IconButton gearButton;
    FilmStripToggleButton tunerButton;
    FilmStripToggleButton stompButton;
    FilmStripToggleButton ampAButton;
    FilmStripToggleButton ampBButton;
    FilmStripToggleButton cabAButton;
    FilmStripToggleButton cabALock;
    FilmStripToggleButton cabBButton;
    FilmStripToggleButton cabBLock;
    FilmStripToggleButton eqButton;
    FilmStripToggleButton midiButton;
    IconButton ampANext;
    IconButton ampAPrevious;
    IconButton cabANext;
    IconButton cabAPrevious;
    IconButton ampBNext;
    IconButton ampBPrevious;
    IconButton cabBNext;
    IconButton cabBPrevious;
    FilmStripToggleButton soloA;
    FilmStripToggleButton soloB;
    FilmStripKnob levelA;
    FilmStripKnob levelB;
    SliderMidiAware blendFader;
    FilmStripKnob inputKnob;
    FilmStripKnob outputKnob;
    FilmStripKnob gateKnob;
    VectorVerticalMeter inputMeterL;
    VectorVerticalMeter outputMeterL;
    VectorVerticalMeter inputMeterR;
    VectorVerticalMeter outputMeterR;
    std::array<VectorVerticalMeter*, 4> meters{&inputMeterL, &inputMeterR, &outputMeterL, &outputMeterR};
    KnobListeningValueLabel inputLabel;
    KnobListeningValueLabel outputLabel;
    KnobListeningValueLabel gateLabel;
    KnobListeningValueLabel levelALabel;
    KnobListeningValueLabel levelBLabel;
    KnobListeningValueLabel blendLabel;
    InputLevelListenerComponent inputLevelPopup;
    TunerComponent tunerPopup;
    MidiSettingsComponent midiSettingsPopup;
    // Made at the first learn: an alert window needs a display, and hosts build editors without one
    // (an LV2 bundle's description is written by building the editor once).
    std::unique_ptr<MidiLearnAlertWindow> midiLearnWindow;
};
