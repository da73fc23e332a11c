#pragma once

#include "framework/MidiBinding.h"

namespace Vantor
{
class MidiBindingChangeBroadcaster;

// Told about every change of a binding; kind is a MidiBinding::ChangeKind. Called on the message
// thread (learnt bindings are applied there too).
class MidiBindingChangeListener
{
public:
    virtual ~MidiBindingChangeListener() = default;
    virtual void presetBindingChanged (MidiBindingChangeBroadcaster* broadcaster, const MidiBinding& binding, int kind)
    {
    }
    virtual void globalBindingChanged (MidiBindingChangeBroadcaster* broadcaster, const MidiBinding& binding, int kind)
    {
    }
};
} // namespace Vantor
