#pragma once

#include "core/common/Variant.h"

#include <cstdint>

namespace Vantor
{
// A CC or PC number tied to a parameter index or a special action, in the preset (0) or global (1)
// scope. Two bindings are equal when their targets are equal, so a set of bindings holds one per
// target. Plain value; copying copies `data`, which allocates.
struct MidiBinding
{
    enum Scope : std::int32_t
    {
        presetScope = 0,
        globalScope = 1
    };

    enum MessageType : std::int32_t
    {
        controlChange = 0,
        programChange = 1,
        noMessage = 3
    };

    enum SpecialAction : std::int32_t
    {
        presetNext = 0x10000,
        presetPrevious = 0x10001,
        presetUserSelected = 0x10002,
        tunerShowHide = 0x10003,
        tapTempo = 0x10004
    };

    // Change kinds told to MidiBindingChangeListener.
    enum ChangeKind : std::int32_t
    {
        learnt = 0,
        minimumChanged = 1,
        maximumChanged = 2,
        removed = 4
    };

    std::int32_t scope = presetScope;
    std::int32_t target = -1;
    std::int32_t messageType = noMessage;
    std::int32_t number = -1;
    float minimum = 0.0f;
    float maximum = 1.0f;
    Variant data;
    bool tap = false;

    bool operator== (const MidiBinding& other) const noexcept { return target == other.target; }
    bool operator!= (const MidiBinding& other) const noexcept { return target != other.target; }

    bool isSpecialAction() const noexcept { return isSpecialAction (target); }
    static constexpr bool isSpecialAction (std::int32_t target) noexcept
    {
        return target >= presetNext && target <= tapTempo;
    }
};

// The part of a MIDI message that learning and removal use.
struct MidiLearnMessage
{
    std::int32_t messageType = MidiBinding::controlChange;
    std::uint8_t number = 0;
};
} // namespace Vantor
