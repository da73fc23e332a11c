/*
 * Keeps a list of images and paints the one at the current index over the look-and-feel's button.
 * The index starts at -1 and moves to 0 with the first image; after that only setImageIndex
 * changes it. Menu presses bypass the JUCE button and open the menu on release.
 */
#include "gui/controls/MultiIconButton.h"

#include "gui/controls/IconButton.h"

MultiIconButton::MultiIconButton (float imageScale, const juce::String& name)
    : juce::TextButton (name), scale (imageScale)
{
    // The name names the button; only the picture shows.
    setButtonText ({});
}

void MultiIconButton::addImage (const juce::Image& image)
{
    images.push_back (image);
    // Later images change neither the size nor the selection; they are fitted into the size the
    // first one set.
    if (images.size() == 1)
    {
        setSize (image.getWidth(), image.getHeight());
        index = 0;
    }
}

void MultiIconButton::setImageIndex (std::int32_t newIndex)
{
    // With three images, 0 to 2 are taken, while -1 and 3 leave the current choice. An empty list
    // accepts no index.
    if (newIndex >= 0 && newIndex < (std::int32_t)images.size())
        index = newIndex;
}

void MultiIconButton::setImageScale (float newScale)
{
    // NaN fails this comparison too and leaves the old scale.
    if (newScale >= 0.0f)
        scale = newScale;
}

void MultiIconButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    juce::TextButton::paintButton (g, highlighted, down);
    if (index >= 0 && index < (std::int32_t)images.size())
        IconButton::drawImageCentred (g, images[(size_t)index], getWidth(), getHeight(), scale);
}

void MultiIconButton::mouseDown (const juce::MouseEvent& e)
{
    // A menu press waits for its release; the menu opens then.
    if (!isMenuTrigger (e.mods))
        juce::TextButton::mouseDown (e);
}

void MultiIconButton::mouseDrag (const juce::MouseEvent& e)
{
    if (!isMenuTrigger (e.mods))
        juce::TextButton::mouseDrag (e);
}

void MultiIconButton::mouseUp (const juce::MouseEvent& e)
{
    if (isMenuTrigger (e.mods))
        showMenu();
    else
        juce::TextButton::mouseUp (e);
}
