#include "gui/alerts/AlertWindows.h"

#include <memory>

namespace
{
// Owned by the modal-component manager while the alert is modal. The manager does not delete a
// window whose parent was deleted under it (it expects the parent to own it, which the editor does
// not): the holder deletes such a window itself, or closing the editor with a question open leaks it.
class CompletionHolder : public juce::ModalComponentManager::Callback
{
public:
    CompletionHolder (juce::ModalComponentManager::Callback* callback, juce::Component* parent, bool keep,
                      juce::AlertWindow* window)
        : callerCallback (callback), parent (parent), keepWindow (keep), window (window)
    {
    }

    void modalStateFinished (int result) override
    {
        if (parent != nullptr)
        {
            if (callerCallback != nullptr)
                callerCallback->modalStateFinished (result);
            if (keepWindow && window != nullptr)
                parent->removeChildComponent (window);
        }
        else if (!keepWindow)
            window.deleteAndZero();
        callerCallback.reset();
    }

private:
    std::unique_ptr<juce::ModalComponentManager::Callback> callerCallback;
    juce::Component::SafePointer<juce::Component> parent;
    bool keepWindow;
    juce::Component::SafePointer<juce::AlertWindow> window;
};
} // namespace

juce::AlertWindow* createChildAlertWindow (juce::MessageBoxIconType iconType, const juce::String& title,
                                           const juce::String& message, juce::Component& parent,
                                           juce::LookAndFeel* lookAndFeel)
{
    auto* window = new juce::AlertWindow (title, message, iconType, parent.getTopLevelComponent());
    parent.addChildComponent (window);
    window->toFront (false);
    window->setLookAndFeel (lookAndFeel != nullptr ? lookAndFeel : &parent.getLookAndFeel());
    window->setDropShadowEnabled (true);
    window->setAlwaysOnTop (true);
    window->setOpaque (false);
    return window;
}

void runAlertModal (juce::AlertWindow* window, juce::ModalComponentManager::Callback* callback, bool keepWindow)
{
    if (window == nullptr)
    {
        delete callback;
        return;
    }
    auto* parent = window->getParentComponent();
    if (parent != nullptr)
        window->setCentrePosition (parent->getLocalBounds().getCentre());
    auto* holder = new CompletionHolder (callback, parent, keepWindow, window);
    window->enterModalState (true, holder, !keepWindow);
}

void showTwoButtonAlert (juce::MessageBoxIconType iconType, const juce::String& title, const juce::String& message,
                         const juce::String& firstButton, const juce::String& secondButton, juce::Component& parent,
                         juce::ModalComponentManager::Callback* callback, juce::LookAndFeel* lookAndFeel,
                         bool keepWindow)
{
    auto* window = createChildAlertWindow (iconType, title, message, parent, lookAndFeel);
    window->addButton (firstButton, 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton (secondButton, 0, juce::KeyPress (juce::KeyPress::escapeKey));
    runAlertModal (window, callback, keepWindow);
}
