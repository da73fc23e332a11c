/*
 * Paints the look-and-feel's button first and the image second, so the picture lies on top of it.
 * The two static helpers take everything they need as arguments, which lets the film strip and
 * multi-image buttons share them with their own pictures. Mouse events that isMenuTrigger accepts
 * bypass the JUCE button and open the menu on release.
 */
#include "gui/controls/IconButton.h"

IconButton::IconButton (const juce::Image& icon, float imageScale, const juce::String& name)
    : juce::TextButton (name), image (icon), scale (imageScale)
{
    // The name names the button; only the picture shows.
    setButtonText ({});
    setSize (image.getWidth(), image.getHeight());
}

juce::Rectangle<float> IconButton::imageArea (int width, int height, float scale)
{
    const float w = (float)width;
    const float h = (float)height;
    // A 40 x 20 button at scale 0.5 gives {10, 5, 20, 10}: half the size around the same centre.
    return {w / 2.0f - w * scale / 2.0f, h / 2.0f - h * scale / 2.0f, w * scale, h * scale};
}

void IconButton::drawImageCentred (juce::Graphics& g, const juce::Image& image, int width, int height, float scale)
{
    // The centred placement keeps the image's proportions, so part of the area can stay empty.
    if (image.isValid())
        g.drawImage (image, imageArea (width, height, scale), juce::RectanglePlacement::centred);
}

void IconButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    juce::TextButton::paintButton (g, highlighted, down);
    drawImageCentred (g, image, getWidth(), getHeight(), scale);
}

void IconButton::mouseDown (const juce::MouseEvent& e)
{
    // A menu press waits for its release; the menu opens then.
    if (!isMenuTrigger (e.mods))
        juce::TextButton::mouseDown (e);
}

void IconButton::mouseDrag (const juce::MouseEvent& e)
{
    if (!isMenuTrigger (e.mods))
        juce::TextButton::mouseDrag (e);
}

void IconButton::mouseUp (const juce::MouseEvent& e)
{
    if (isMenuTrigger (e.mods))
        showMenu();
    else
        juce::TextButton::mouseUp (e);
}
