#pragma once

#include "core/common/Set.h"
#include "framework/MidiBindingChangeListener.h"

namespace Vantor
{
// Keeps the listeners of binding changes in insertion order, without duplicates. Message thread only.
class MidiBindingChangeBroadcaster
{
public:
    MidiBindingChangeBroadcaster() : listeners (16) {}
    virtual ~MidiBindingChangeBroadcaster();

    virtual void addListener (MidiBindingChangeListener* listener);
    virtual void removeListener (MidiBindingChangeListener* listener);

protected:
    Set<MidiBindingChangeListener*> listeners;
};
} // namespace Vantor
