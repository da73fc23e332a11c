#pragma once

#include "gui/views/MidiSettingsTableCommons.h"

// The bindings of ordinary parameters in one scope (global or preset): name, message (click to
// re-learn), the range's two ends as sliders, and removal. Message thread only.
class MidiSettingsTableListBox : public MidiSettingsTableCommons::BindingTableModel
{
public:
    MidiSettingsTableListBox (Vantor::juce_ext::AudioApplication& processor, bool globalScope, int width, int height);
    ~MidiSettingsTableListBox() override;

    void rebuildRows() override;

    juce::Component* refreshComponentForCell (int rowNumber, int columnId, bool selected,
                                              juce::Component* existing) override;
    void buttonClicked (juce::Button*) override;

private:
    Vantor::String parameterName (int index) const;
};
