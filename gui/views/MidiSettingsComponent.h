#pragma once

#include "core/common/Result.h"
#include "gui/controls/IconButton.h"
#include "gui/views/BasePopupComponent.h"
#include "gui/views/MidiSettingsSpecialBindingsTableListBox.h"
#include "gui/views/MidiSettingsTableListBox.h"

#include <memory>

// The MIDI bindings pop-up: a global page (feature bindings above the global bindings, with import
// and export of the global bindings file) and a preset page (the current preset's bindings), chosen
// by two tabs. It keeps no binding of its own: the tables read the MIDI learn handler when they
// rebuild. Unlike the other pop-ups it neither dims the editor nor becomes modal. File choosers and
// message boxes are asynchronous. Message thread only.
class MidiSettingsComponent : public BasePopupComponent
{
public:
    explicit MidiSettingsComponent (Vantor::juce_ext::AudioApplication& processor);
    ~MidiSettingsComponent() override;

    void paint (juce::Graphics&) override;
    void layoutControls() override;
    // Rebuilds the tables only.
    void visibilityStateChanged() override;

    // Rebuilds the global, feature and preset tables, in this order.
    void refreshTables();

    // Open a file chooser; the chosen file goes to the ...From / ...To operations below.
    void importGlobalBindings();
    void exportGlobalBindings();
    // Replace the global bindings from a file (and store them in the global bindings file), or
    // write them to one. A failure shows the "Error" box with the result's message and changes
    // nothing; the result is returned too.
    Vantor::Result importGlobalBindingsFrom (const juce::File& file);
    Vantor::Result exportGlobalBindingsTo (const juce::File& file);

    // The open file chooser, or null.
    juce::FileChooser* getActiveFileChooser() const noexcept { return fileChooser.get(); }

    juce::Label titleLabel;
    IconButton closeButton;
    juce::TextButton globalTab{"Global Bindings"};
    juce::TextButton presetTab{"Preset Bindings"};
    juce::TextButton exportButton{"Export"};
    juce::TextButton importButton{"Import"};
    MidiSettingsTableListBox globalTable;
    MidiSettingsTableListBox presetTable;
    MidiSettingsSpecialBindingsTableListBox featureTable;
    juce::Label noteLabel;
    juce::TooltipWindow tooltipWindow{nullptr, 700};

private:
    void showPage (bool globalPage);
    void showError (const Vantor::Result& result);
    juce::String getFilePattern() const;
    juce::File getStartFolder() const;

    std::unique_ptr<juce::FileChooser> fileChooser;
};
