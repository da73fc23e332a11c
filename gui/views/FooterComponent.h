#pragma once

#include <memory>

#include "framework/juce_ext/AudioApplicationEditor.h"
#include "gui/controls/FilmStripKnob.h"
#include "gui/controls/FilmStripToggleButton.h"
#include "gui/controls/IconButton.h"
#include "gui/controls/MidiLearnAlertWindow.h"
#include "gui/meters/KnobListeningValueLabel.h"
#include "gui/meters/VectorVerticalMeter.h"
#include "gui/views/FooterPopups.h"

#include <array>
#include <functional>

class CRVSonmoraAFAudioProcessor;
class CRVSonmoraAFAudioProcessorEditor;

// The bar along the bottom of the single-chain layout: input, gate and output knobs, the module
// buttons (a click shows the module's page, or toggles the module when its page already shows), the
// cabinet lock, four level meters and the buttons of the input-level, tuner and MIDI-settings
// pop-ups it owns, plus the window shown while a MIDI learn waits. A full-size layer over the
// editor (1600 x 900 design space) whose empty area lets clicks through. Message thread only.
class FooterComponent : public Vantor::juce_ext::AudioApplicationEditor
{
public:
    FooterComponent (CRVSonmoraAFAudioProcessor& processor, const juce::String& name);
    ~FooterComponent() override;

    void refreshControls() override;
    void layoutControls() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    // Both internal-cabinet entries of chain A from the amplifier A model ("Cab 1" to "Cab 6").
    void syncCabinetToAmpModel();
    void onMidiLearnWindowClosed (int result);

    // For tests and the editor.
    FilmStripToggleButton& getTunerButton() noexcept { return tunerButton; }
    FilmStripToggleButton& getStompButton() noexcept { return stompButton; }
    FilmStripToggleButton& getAmpButton() noexcept { return ampButton; }
    FilmStripToggleButton& getCabButton() noexcept { return cabButton; }
    FilmStripToggleButton& getEqButton() noexcept { return eqButton; }
    FilmStripToggleButton& getMidiButton() noexcept { return midiButton; }
    FilmStripToggleButton& getCabLockButton() noexcept { return cabLockButton; }
    IconButton& getGearButton() noexcept { return gearButton; }
    FilmStripKnob& getInputKnob() noexcept { return inputKnob; }
    FilmStripKnob& getOutputKnob() noexcept { return outputKnob; }
    FilmStripKnob& getGateKnob() noexcept { return gateKnob; }
    VectorVerticalMeter& getMeter (int index) noexcept { return *meters[(size_t)index]; }
    KnobListeningValueLabel& getInputLabel() noexcept { return inputLabel; }
    KnobListeningValueLabel& getOutputLabel() noexcept { return outputLabel; }
    KnobListeningValueLabel& getGateLabel() noexcept { return gateLabel; }
    InputLevelListenerComponent& getInputLevelPopup() noexcept { return inputLevelPopup; }
    TunerComponent& getTunerPopup() noexcept { return tunerPopup; }
    MidiSettingsComponent& getMidiSettingsPopup() noexcept { return midiSettingsPopup; }
    MidiLearnAlertWindow& getMidiLearnWindow();

private:

    CRVSonmoraAFAudioProcessor& processor;
    juce::Label captions[9];
    IconButton gearButton;
    FilmStripToggleButton tunerButton;
    FilmStripToggleButton stompButton;
    FilmStripToggleButton ampButton;
    FilmStripToggleButton cabButton;
    FilmStripToggleButton eqButton;
    FilmStripToggleButton midiButton;
    FilmStripToggleButton cabLockButton;
    FilmStripKnob inputKnob;
    FilmStripKnob outputKnob;
    FilmStripKnob gateKnob;
    VectorVerticalMeter inputMeterL;
    VectorVerticalMeter outputMeterL;
    VectorVerticalMeter inputMeterR;
    VectorVerticalMeter outputMeterR;
    // Left input, right input, left output, right output.
    std::array<VectorVerticalMeter*, 4> meters{&inputMeterL, &inputMeterR, &outputMeterL, &outputMeterR};
    KnobListeningValueLabel inputLabel;
    KnobListeningValueLabel outputLabel;
    KnobListeningValueLabel gateLabel;
    InputLevelListenerComponent inputLevelPopup;
    TunerComponent tunerPopup;
    MidiSettingsComponent midiSettingsPopup;
    // Made at the first learn: an alert window needs a display, and hosts build editors without one
    // (an LV2 bundle's description is written by building the editor once).
    std::unique_ptr<MidiLearnAlertWindow> midiLearnWindow;
};

// The parts of a footer's refresh that both footers share.
namespace FooterRefresh
{
// Input knob from the session, gate and output knobs from their parameters, the four meters.
void refreshLevels (CRVSonmoraAFAudioProcessor& processor, juce::Slider& inputKnob, juce::Slider& outputKnob,
                    juce::Slider& gateKnob, const std::array<VectorVerticalMeter*, 4>& meters);
// The tuner module follows its pop-up; the pop-up buttons show their pop-ups; the visible tuner and
// input-level pop-ups refresh; the MIDI-learn window follows the processor's learning.
void refreshPopups (CRVSonmoraAFAudioProcessor& processor, juce::Component& footer, juce::Button& gearButton,
                    juce::Button& tunerButton, juce::Button& midiButton, InputLevelListenerComponent& inputLevel,
                    TunerComponent& tuner, MidiSettingsComponent& midiSettings, std::unique_ptr<MidiLearnAlertWindow>& learnWindowHolder,
                    std::function<void (int)> onLearnWindowClosed);
// The footer's learn window, made at its first use.
MidiLearnAlertWindow& learnWindowOf (std::unique_ptr<MidiLearnAlertWindow>& holder);
void closeLearnWindow (CRVSonmoraAFAudioProcessor& processor, MidiLearnAlertWindow& learnWindow,
                       MidiSettingsComponent* midiSettings, int result);
void makeMeter (VectorVerticalMeter& meter);
void flipVisibility (juce::Component& popup);
// Ends the learn window's modal state (result 1) when a footer goes while it is shown.
void dismissLearnWindow (std::unique_ptr<MidiLearnAlertWindow>& holder);
// A footer's image from "Commons", and a learn target with only its id.
juce::Image commons (const char* name);
MidiLearnTarget targetOf (int id);
// The editor a footer sits in, its shown page (-1 outside an editor), and a page change through it.
CRVSonmoraAFAudioProcessorEditor* editorOf (const juce::Component& footer);
int currentPageOf (const juce::Component& footer);
void showPageOf (const juce::Component& footer, int page);
} // namespace FooterRefresh
