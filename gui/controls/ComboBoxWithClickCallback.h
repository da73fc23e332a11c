#pragma once

#include "gui/controls/MidiConfigurableControl.h"

#include <functional>

// A combo box with a learn menu that runs its click callback just before its popup opens (views
// rebuild the menu there).
class ComboBoxWithClickCallback : public juce::ComboBox, public MidiConfigurableControl
{
public:
    explicit ComboBoxWithClickCallback (const juce::String& name);

    void setClickCallback (std::function<void()> callback) { clickCallback = std::move (callback); }
    // True while a change of the selection waits for its asynchronous listener call (a choice from
    // the list or the keys arrives so); a refresh that writes the text then would undo the choice.
    bool isChangeNotificationPending() const noexcept;
    void showPopup() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    std::function<void()> clickCallback;
};
