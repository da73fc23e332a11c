/*
 * Splits mouse events between the JUCE button and the learn menu: a press, drag or release that
 * isMenuTrigger accepts does not reach the button, so opening the menu is not a click.
 */
#include "gui/controls/TextButtonMidiAware.h"

TextButtonMidiAware::TextButtonMidiAware (const juce::String& name) : juce::TextButton (name) {}

void TextButtonMidiAware::mouseDown (const juce::MouseEvent& e)
{
    // A menu press waits for its release; the menu opens then.
    if (!isMenuTrigger (e.mods))
        juce::TextButton::mouseDown (e);
}

void TextButtonMidiAware::mouseDrag (const juce::MouseEvent& e)
{
    if (!isMenuTrigger (e.mods))
        juce::TextButton::mouseDrag (e);
}

void TextButtonMidiAware::mouseUp (const juce::MouseEvent& e)
{
    if (isMenuTrigger (e.mods))
        showMenu();
    else
        juce::TextButton::mouseUp (e);
}
