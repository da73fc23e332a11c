/*
 * Paints from the strip alone, without the base class's painting, so no tick box or text appears.
 * getFrameIndex picks the frame and paintButton multiplies it by the frame height to find its
 * first row. Menu presses are kept from the JUCE button, so opening the menu does not toggle it.
 */
#include "gui/controls/FilmStripToggleButton.h"

FilmStripToggleButton::FilmStripToggleButton (const juce::Image& image, bool isInverted, const juce::String& name)
    : juce::ToggleButton (name), strip (image), frameWidth (image.getWidth()), frameHeight (image.getHeight() / 2),
      inverted (isInverted)
{
    setSize (frameWidth, frameHeight);
}

int FilmStripToggleButton::getFrameIndex (bool down) const
{
    // Here the toggle state plays no part. Comparing with != does the swap: pressed and inverted
    // gives frame 0, released and inverted gives frame 1.
    if (followPress)
        return (down != inverted) ? 1 : 0;
    return (getToggleState() != inverted) ? 1 : 0;
}

void FilmStripToggleButton::paintButton (juce::Graphics& g, bool, bool down)
{
    if (!strip.isValid() || frameHeight < 1)
        return;
    g.drawImage (strip, 0, 0, getWidth(), getHeight(), 0, getFrameIndex (down) * frameHeight, frameWidth, frameHeight);
}

void FilmStripToggleButton::mouseDown (const juce::MouseEvent& e)
{
    // A menu press waits for its release; the menu opens then.
    if (!isMenuTrigger (e.mods))
        juce::ToggleButton::mouseDown (e);
}

void FilmStripToggleButton::mouseDrag (const juce::MouseEvent& e)
{
    if (!isMenuTrigger (e.mods))
        juce::ToggleButton::mouseDrag (e);
}

void FilmStripToggleButton::mouseUp (const juce::MouseEvent& e)
{
    if (isMenuTrigger (e.mods))
        showMenu();
    else
        juce::ToggleButton::mouseUp (e);
}
