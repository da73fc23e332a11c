/*
 * Paints the look-and-feel's button and lays one half of the strip over it, picked from the toggle
 * state at each paint, so a click needs no image bookkeeping here. Mouse events are split by
 * isMenuTrigger: plain ones reach the JUCE button, which does the toggling, and a menu release
 * ends in showMenu.
 */
#include "gui/controls/FilmStripIconButton.h"

#include "gui/controls/IconButton.h"

FilmStripIconButton::FilmStripIconButton (const juce::Image& image, float imageScale, const juce::String& name)
    : juce::TextButton (name), strip (image), scale (imageScale)
{
    // The name names the button; only the picture shows.
    setButtonText ({});
    setClickingTogglesState (true);
    setSize (strip.getWidth(), strip.getHeight() / 2);
}

juce::Image FilmStripIconButton::getCurrentImage() const
{
    // Fewer than two rows would give halves of no height; drawImageCentred skips the null image
    // returned instead.
    if (!strip.isValid() || strip.getHeight() < 2)
        return {};
    // Integer division drops the odd row: 65 rows give halves of 32, starting at rows 0 and 32.
    const int half = strip.getHeight() / 2;
    return strip.getClippedImage ({0, getToggleState() ? half : 0, strip.getWidth(), half});
}

void FilmStripIconButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    juce::TextButton::paintButton (g, highlighted, down);
    IconButton::drawImageCentred (g, getCurrentImage(), getWidth(), getHeight(), scale);
}

void FilmStripIconButton::mouseDown (const juce::MouseEvent& e)
{
    // A menu press waits for its release; the menu opens then.
    if (!isMenuTrigger (e.mods))
        juce::TextButton::mouseDown (e);
}

void FilmStripIconButton::mouseDrag (const juce::MouseEvent& e)
{
    if (!isMenuTrigger (e.mods))
        juce::TextButton::mouseDrag (e);
}

void FilmStripIconButton::mouseUp (const juce::MouseEvent& e)
{
    if (isMenuTrigger (e.mods))
        showMenu();
    else
        juce::TextButton::mouseUp (e);
}
