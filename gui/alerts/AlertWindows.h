#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's questions: alert windows that are children of the editor (so they scale and move with
// it), modal, answered asynchronously. The first button answers Return with 1, the second answers
// Escape with 0. When the parent is gone before the answer, the caller's callback is deleted without
// running, so no action of a closed editor happens. Message thread only.

// A hidden child alert of the parent, on top of its other children; owned by the caller until it is
// made modal. Uses the given look-and-feel, else the parent's.
juce::AlertWindow* createChildAlertWindow (juce::MessageBoxIconType iconType, const juce::String& title,
                                           const juce::String& message, juce::Component& parent,
                                           juce::LookAndFeel* lookAndFeel);

// Centres the window over its parent and makes it modal; takes the callback. Without keepWindow the
// window is deleted once it is dismissed; with it, it is removed from the parent and left to the caller.
void runAlertModal (juce::AlertWindow* window, juce::ModalComponentManager::Callback* callback, bool keepWindow);

void showTwoButtonAlert (juce::MessageBoxIconType iconType, const juce::String& title, const juce::String& message,
                         const juce::String& firstButton, const juce::String& secondButton, juce::Component& parent,
                         juce::ModalComponentManager::Callback* callback, juce::LookAndFeel* lookAndFeel,
                         bool keepWindow);
