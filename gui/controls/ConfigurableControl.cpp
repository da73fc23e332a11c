#include "gui/controls/ConfigurableControl.h"

void ConfigurableControl::setMenuTriggerModifiers (juce::ModifierKeys modifiers)
{
    menuTrigger = modifiers;
}

void ConfigurableControl::addMenuItem (const juce::String& text, std::function<void()> action)
{
    juce::PopupMenu::Item item (text);
    item.itemID = menu.getNumItems() + 1;
    item.action = std::move (action);
    menu.addItem (std::move (item));
}

void ConfigurableControl::addMenuSeparator()
{
    bool lastIsSeparator = true; // an empty menu counts as ending with one
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        lastIsSeparator = it.getItem().isSeparator;
    if (!lastIsSeparator)
        menu.addSeparator();
}

void ConfigurableControl::setMenuItemStateSource (const MenuItemStateSource* source)
{
    itemStateSource = source;
}

bool ConfigurableControl::isMenuTrigger (juce::ModifierKeys modifiers) const
{
    if (modifiers.getRawFlags() != menuTrigger.getRawFlags())
        return false;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (!it.getItem().isSeparator)
            return true;
    return false;
}

void ConfigurableControl::showMenu()
{
    updateMenuItemStates();
    menu.showMenuAsync (
        juce::PopupMenu::Options().withMousePosition().withMinimumWidth (128).withMaximumNumColumns (28));
}

void ConfigurableControl::updateMenuItemStates()
{
    if (itemStateSource == nullptr)
        return;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        auto& item = it.getItem();
        if (item.isSeparator)
            continue;
        item.isEnabled = itemStateSource->isEnabled ? itemStateSource->isEnabled (item.itemID, item) : true;
        item.isTicked = itemStateSource->isTicked ? itemStateSource->isTicked (item.itemID, item) : false;
    }
}

const ConfigurableControl::MenuItemStateSource& ConfigurableControl::getGlobalLearnOnlyItemStates()
{
    static const MenuItemStateSource source{
        [] (int, const juce::PopupMenu::Item& item) { return item.text != "MIDI Learn - Preset"; }, {}};
    return source;
}
