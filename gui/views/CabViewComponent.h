#pragma once

#include "core/File.h"
#include "framework/juce_ext/AudioApplicationEditor.h"
#include "gui/controls/ComboBoxWithClickCallback.h"
#include "gui/controls/FilmStripIconButton.h"
#include "gui/controls/FilmStripKnob.h"
#include "gui/controls/IconButton.h"
#include "gui/controls/SliderMidiAware.h"
#include "gui/meters/KnobListeningValueLabel.h"
#include "gui/views/CabinetMicPositionerComponent.h"

#include <memory>
#include <vector>

class CRVSonmoraAFAudioProcessor;

// The editor page of one chain's cabinet stage (side 0 chain A, otherwise chain B): for each of its
// two cabinet slots the source (an internal cabinet with a microphone over the measured grid, or an
// impulse-response file), the microphone, filters, resonance, phase and level, plus the blend of the
// two slots and three link switches that keep the slots' distance, high-pass and low-pass equal.
// Every value lives in the processor's program (parameters and metadata), read on each refresh and
// written through the host parameters and the undoable metadata setter. The link copies happen only
// here, for the user's own moves. Message thread only.
class CabViewComponent : public Vantor::juce_ext::AudioApplicationEditor,
                         public CabinetMicPositionerComponent::MicPositionListener
{
public:
    CabViewComponent (CRVSonmoraAFAudioProcessor& processor, const juce::String& name, int side);
    // The same with the side first, as the editor lists its pages.
    CabViewComponent (CRVSonmoraAFAudioProcessor& processor, int side, const juce::String& name)
        : CabViewComponent (processor, name, side)
    {
    }
    ~CabViewComponent() override;

    void paint (juce::Graphics&) override;
    void refreshControls() override;
    void layoutControls() override;
    void sliderValueChanged (juce::Slider*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void micPositionChanged (CabinetMicPositionerComponent*) override;
    void micDragStarted (CabinetMicPositionerComponent*) override;
    void micDragEnded (CabinetMicPositionerComponent*) override;

    // The global parameter index of a cabinet-simulator parameter type on this side; -1 otherwise.
    int getParameterIndex (int type) const;
    // The program-metadata key of a generic cabinet key on this side; empty for another key.
    juce::String getSideKey (const juce::String& genericKey) const;

    // Cabinet and impulse-response choice.
    void showCabinetMenu();
    void selectInternalCabinet1 (int itemId);
    void selectInternalCabinet2 (int itemId);
    void nextInternalCabinet1();
    void previousInternalCabinet1();
    void nextInternalCabinet2();
    void previousInternalCabinet2();
    void refreshImpulseResponseList (int cabinet);
    void nextImpulseResponse1();
    void previousImpulseResponse1();
    void nextImpulseResponse2();
    void previousImpulseResponse2();
    void showInvalidFileAlert (int cabinet);
    // Where "Load..." opens: this cabinet's folder, else the other's, else the documents folder.
    juce::File getInitialFolder (int cabinet) const;
    // What the file chooser hands back: the picked file goes to the cabinet's key (a refused one
    // shows the alert); the list is refreshed in every case.
    void impulseResponseChosen (int cabinet, const juce::File& file);

    static const juce::String invalidFileMessage;
    static juce::String missingFileTooltip (const juce::String& path);

    struct Slot
    {
        Slot (const juce::String& index);

        ComboBoxWithClickCallback internalCombo, externalCombo;
        IconButton internalPrevious, internalNext, externalPrevious, externalNext;
        FilmStripIconButton internalSelect, externalSelect, phaseSwitch, distanceLink, hpfLink, lpfLink;
        juce::Label nameLabel, internalCaption, externalCaption;
        juce::Label distanceCaption, angleCaption, hpfCaption, lpfCaption, resonanceCaption;
        std::unique_ptr<CabinetMicPositionerComponent> positioner;
        FilmStripKnob distanceKnob, angleKnob, hpfKnob, lpfKnob, resonanceKnob;
        SliderMidiAware levelSlider;
        KnobListeningValueLabel distanceValue, angleValue, hpfValue, lpfValue, resonanceValue;
        juce::ImageComponent missingFileMark;
        std::vector<Vantor::File> siblingFiles;
    };
    Slot& getSlot (int cabinet) noexcept { return cabinet == 0 ? cabinet1 : cabinet2; }

    SliderMidiAware blendSlider;
    juce::Label blendLeft, blendRight;

private:
    juce::String storedText (const juce::String& genericKey) const;
    bool storedBool (const juce::String& genericKey) const;
    bool isExternal (int cabinet) const;
    void selectInternalCabinet (int cabinet, int itemId);
    void stepInternalCabinet (int cabinet, int step);
    void stepImpulseResponse (int cabinet, int step);
    void selectModel (int cabinet, float value);
    void toggleLink (juce::Button& button, const char* genericKey);
    void launchFileChooser (int cabinet);
    bool writeMetadata (const juce::String& genericKey, const Vantor::Variant& value);

    CRVSonmoraAFAudioProcessor& processor;
    std::int32_t side;
    Slot cabinet1, cabinet2;
    std::unique_ptr<juce::FileChooser> fileChooser;
};
