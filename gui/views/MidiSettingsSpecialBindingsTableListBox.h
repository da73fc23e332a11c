#pragma once

#include "gui/views/MidiSettingsTableCommons.h"

// The feature bindings (special actions) of one scope: feature, message (click to learn or re-learn),
// the chosen preset of a "Preset - User selected" binding, and removal. In the global scope every
// feature that needs no data and is not bound yet gets a row without a message. Message thread only.
class MidiSettingsSpecialBindingsTableListBox : public MidiSettingsTableCommons::BindingTableModel
{
public:
    MidiSettingsSpecialBindingsTableListBox (Vantor::juce_ext::AudioApplication& processor, bool globalScope,
                                             int width, int height);
    ~MidiSettingsSpecialBindingsTableListBox() override;

    void rebuildRows() override;

    juce::Component* refreshComponentForCell (int rowNumber, int columnId, bool selected,
                                              juce::Component* existing) override;
    void buttonClicked (juce::Button*) override;

    // " -", or "bank : preset" when the data names both as strings.
    static juce::String getContentText (const Vantor::Variant& data);
};
