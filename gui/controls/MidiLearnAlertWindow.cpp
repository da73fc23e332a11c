/*
 * Sends each way of dismissing the prompt to the same result, so a waiting caller cannot tell
 * Cancel from a click elsewhere, and supplies a shared half-size transform.
 */
#include "gui/controls/MidiLearnAlertWindow.h"

MidiLearnAlertWindow::MidiLearnAlertWindow()
    : juce::AlertWindow ("MIDI Learn", "Press or move the MIDI control to bind to this feature",
                         juce::MessageBoxIconType::NoIcon, nullptr)
{
    addButton ("Cancel", 1, juce::KeyPress (juce::KeyPress::escapeKey));
    setAlwaysOnTop (true);
}

void MidiLearnAlertWindow::inputAttemptWhenModal()
{
    exitModalState (1);
}

const juce::AffineTransform& getHalfScaleTransform()
{
    // Built on the first call and then kept, so callers may hold the reference.
    static const juce::AffineTransform transform = juce::AffineTransform::scale (0.5f);
    return transform;
}
