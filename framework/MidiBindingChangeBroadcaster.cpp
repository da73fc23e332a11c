#include "framework/MidiBindingChangeBroadcaster.h"

namespace Vantor
{
MidiBindingChangeBroadcaster::~MidiBindingChangeBroadcaster() = default;

void MidiBindingChangeBroadcaster::addListener (MidiBindingChangeListener* listener)
{
    listeners.add (listener);
}

void MidiBindingChangeBroadcaster::removeListener (MidiBindingChangeListener* listener)
{
    listeners.removeFirstOccurrence (listener);
}
} // namespace Vantor
