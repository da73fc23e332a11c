#include "gui/controls/ComboBoxWithClickCallback.h"

ComboBoxWithClickCallback::ComboBoxWithClickCallback (const juce::String& name) : juce::ComboBox (name) {}

bool ComboBoxWithClickCallback::isChangeNotificationPending() const noexcept
{
    // The box sends its change notifications through an AsyncUpdater it inherits privately; the
    // explicit conversion is the only way to ask it (a C-style cast may name an inaccessible base).
    return ((const juce::AsyncUpdater*)this)->isUpdatePending();
}

void ComboBoxWithClickCallback::showPopup()
{
    if (clickCallback)
        clickCallback();
    juce::ComboBox::showPopup();
}

void ComboBoxWithClickCallback::mouseDown (const juce::MouseEvent& e)
{
    // A menu press waits for its release; the menu opens then.
    if (!isMenuTrigger (e.mods))
        juce::ComboBox::mouseDown (e);
}

void ComboBoxWithClickCallback::mouseDrag (const juce::MouseEvent& e)
{
    if (!isMenuTrigger (e.mods))
        juce::ComboBox::mouseDrag (e);
}

void ComboBoxWithClickCallback::mouseUp (const juce::MouseEvent& e)
{
    if (isMenuTrigger (e.mods))
        showMenu();
    else
        juce::ComboBox::mouseUp (e);
}
