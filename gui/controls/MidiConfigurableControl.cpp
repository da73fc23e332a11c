/*
 * Puts the learn items in the inherited menu and turns a chosen one into a request built from the
 * stored target. The items capture only this and a fixed scope, so they read the target, listener
 * and callback when clicked, and a later target applies without rebuilding the menu.
 */
#include "gui/controls/MidiConfigurableControl.h"

void MidiConfigurableControl::setMidiLearnTarget (MidiLearnListener* listener, const MidiLearnTarget& newTarget,
                                                  PreLearnCallback* preLearn)
{
    if (learnListener == nullptr && listener != nullptr)
    {
        // A separator is wanted only when other items stand above.
        if (menu.getNumItems() > 0)
            addMenuSeparator();
        addMenuItem ("MIDI Learn - Preset", [this] { requestLearn (0); });
        addMenuItem ("MIDI Learn - Global", [this] { requestLearn (1); });
        addMenuSeparator();
    }
    learnListener = listener;
    target = newTarget;
    preLearnCallback = preLearn;
}

void MidiConfigurableControl::requestLearn (std::int32_t scope)
{
    if (learnListener == nullptr)
        return;
    MidiLearnRequest request;
    request.scope = scope;
    request.target = target.id;
    request.minimum = target.minimum;
    request.maximum = target.maximum;
    request.data = target.data;
    request.tap = target.tap;
    // The callback gets the request by reference and can change it before the listener sees it.
    if (preLearnCallback != nullptr && *preLearnCallback)
        (*preLearnCallback) (request);
    learnListener->midiLearnRequested (request);
}
