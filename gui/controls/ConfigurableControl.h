#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Mix-in of the editor's controls: a configuration menu opened by one exact modifier combination
// (the right button alone by default), released on mouse up. An empty menu is never a trigger, so
// such a control behaves as its framework base. Message thread only.
class ConfigurableControl
{
public:
    // Consulted before each showing; an empty callback leaves the item enabled, or not ticked.
    struct MenuItemStateSource
    {
        std::function<bool (int itemId, const juce::PopupMenu::Item&)> isEnabled;
        std::function<bool (int itemId, const juce::PopupMenu::Item&)> isTicked;
    };

    virtual ~ConfigurableControl() = default;

    virtual void setMenuTriggerModifiers (juce::ModifierKeys modifiers);
    virtual void addMenuItem (const juce::String& text, std::function<void()> action);
    // Nothing when the menu is empty or already ends with a separator.
    virtual void addMenuSeparator();
    // Not owned.
    virtual void setMenuItemStateSource (const MenuItemStateSource* source);
    virtual bool isMenuTrigger (juce::ModifierKeys modifiers) const;
    virtual void showMenu();
    virtual void updateMenuItemStates();

    // Every item enabled but "MIDI Learn - Preset": for controls that learn only globally.
    static const MenuItemStateSource& getGlobalLearnOnlyItemStates();

    const juce::PopupMenu& getMenu() const noexcept { return menu; }

protected:
    juce::ModifierKeys menuTrigger{juce::ModifierKeys::rightButtonModifier};
    juce::PopupMenu menu;
    const MenuItemStateSource* itemStateSource = nullptr;
};
