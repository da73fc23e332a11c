#pragma once

#include "framework/MidiBinding.h"

namespace Vantor
{
class ProgramBank;
class ProgramBankAggregator;

// What an incoming MIDI message does through a binding, apart from the host and the threads: the value
// a CC or PC message sets, the value a tapped interval sets, and the program a special action chooses.
// The application object applies the results.
// Real time: the value functions allocate nothing (MIDI thread); the program choices run on the
// message thread.
class MidiBindingActions
{
public:
    // The normalised value of a CC value 0..127: minimum at 0, maximum at 127, linear between;
    // a binding whose minimum exceeds its maximum turns the control round.
    static float controllerValue (const MidiBinding& binding, int value) noexcept;
    // A program change toggles between the range ends: the lower end when the parameter is at or
    // above the higher one, else the higher.
    static float programChangeValue (const MidiBinding& binding, float currentValue) noexcept;
    // The interval (ms) placed linearly in the binding's range in milliseconds, limited to 0..1; an
    // interval equal to both ends of an empty range gives 1.
    static float tapValue (double averageInterval, float minimum, float maximum) noexcept;

    // The program "Preset - Next" (forward) or "Preset - Previous" selects in a bank, stepping over
    // programs named "Default" and wrapping round; -1 when nothing is to happen (an empty bank, a
    // bank of one program that is already current, or only "Default" programs).
    static int steppedProgramIndex (const ProgramBank& bank, bool forward);
    // The bank and program a "Preset - User selected" binding names ({"Bank": ..., "Preset": ...},
    // "Default" read as the user bank or preset it is loaded as); false when either is missing.
    static bool findChosenPreset (ProgramBankAggregator& banks, const Variant& data, int& bankIndex, int& programIndex);
};
} // namespace Vantor
