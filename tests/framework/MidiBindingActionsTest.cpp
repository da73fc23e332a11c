#include "framework/MidiBindingActions.h"

#include "core/JSON.h"
#include "framework/ProgramBank.h"
#include "framework/ProgramBankAggregator.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

using Vantor::MidiBinding;
using Vantor::MidiBindingActions;
using Vantor::Program;
using Vantor::ProgramBank;
using Vantor::ProgramBankAggregator;
using Vantor::String;

namespace
{
MidiBinding ranged (float minimum, float maximum)
{
    MidiBinding b;
    b.target = 0;
    b.minimum = minimum;
    b.maximum = maximum;
    return b;
}

TEST (MidiBindingActions, ControllerValuesFollowTheRangeBothWays)
{
    const struct
    {
        float minimum, maximum;
        int value;
        float expected;
    } cases[] = {{0.2f, 0.8f, 0, 0.2f},
                 {0.2f, 0.8f, 64, 0.2f + 0.6f * 64.0f / 127.0f},
                 {0.2f, 0.8f, 127, 0.8f},
                 {0.8f, 0.2f, 0, 0.8f},
                 {0.8f, 0.2f, 64, 0.8f - 0.6f * 64.0f / 127.0f},
                 {0.8f, 0.2f, 127, 0.2f},
                 {0.0f, 1.0f, 200, 1.0f},
                 {0.0f, 1.0f, -5, 0.0f}};
    for (const auto& c : cases)
    {
        float v = -1.0f;
        EXPECT_NO_ALLOCATION (v = MidiBindingActions::controllerValue (ranged (c.minimum, c.maximum), c.value));
        EXPECT_NEAR (v, c.expected, 1e-6f) << c.minimum << ".." << c.maximum << " at " << c.value;
    }
    EXPECT_NEAR (MidiBindingActions::controllerValue (ranged (0.2f, 0.8f), 64), 0.502f, 0.001f);
    EXPECT_NEAR (MidiBindingActions::controllerValue (ranged (0.8f, 0.2f), 64), 0.498f, 0.001f);
}

TEST (MidiBindingActions, ProgramChangesToggleBetweenTheEnds)
{
    for (const auto& b : {ranged (0.0f, 1.0f), ranged (1.0f, 0.0f)})
    {
        float value = 0.3f;
        value = MidiBindingActions::programChangeValue (b, value);
        EXPECT_EQ (value, 1.0f);
        value = MidiBindingActions::programChangeValue (b, value);
        EXPECT_EQ (value, 0.0f);
    }
}

TEST (MidiBindingActions, TappedIntervalsInMilliseconds)
{
    EXPECT_NEAR (MidiBindingActions::tapValue (500.0, 100.0f, 2000.0f), 400.0f / 1900.0f, 1e-6f);
    EXPECT_EQ (MidiBindingActions::tapValue (50.0, 100.0f, 2000.0f), 0.0f);
    EXPECT_EQ (MidiBindingActions::tapValue (2500.0, 100.0f, 2000.0f), 1.0f);
    EXPECT_EQ (MidiBindingActions::tapValue (500.0, 500.0f, 500.0f), 1.0f);
}

ProgramBank bankOf (const std::vector<const char*>& names, int current)
{
    // Added under distinct names first: the bank merges names equal ignoring case.
    ProgramBank bank (String ("Rock"), nullptr);
    for (std::size_t i = 0; i < names.size(); ++i)
        bank.addProgram (Program (String ("p") + static_cast<int> (i), 2, String ("Test App")), false);
    bank.removeProgram (0); // the template's copy
    for (std::size_t i = 0; i < names.size(); ++i)
        bank.getProgram (static_cast<int> (i))->setName (String (names[i]));
    bank.setCurrentProgramIndex (current);
    return bank;
}

TEST (MidiBindingActions, StepsThroughTheBankOverDefaultPrograms)
{
    const struct
    {
        std::vector<const char*> names;
        int current;
        int next, previous;
    } cases[] = {
        {{"A", "B", "C"}, 1, 2, 0},
        {{"DEFAULT", "B", "C"}, 2, 1, 1},
        {{"A", "Default", "C"}, 0, 2, 2},
        {{"A", "B", "C"}, -1, 0, 2},
        {{"A"}, 0, -1, -1},
        {{"A"}, -1, 0, 0},
        {{}, -1, -1, -1},
        {{"Default", "default"}, 0, -1, -1},
        {{"A", "Default", "Default"}, 0, 0, 0}, // only the current one: selecting it changes nothing
    };
    for (const auto& c : cases)
    {
        const ProgramBank bank = bankOf (c.names, c.current);
        EXPECT_EQ (MidiBindingActions::steppedProgramIndex (bank, true), c.next) << c.names.size() << "/" << c.current;
        EXPECT_EQ (MidiBindingActions::steppedProgramIndex (bank, false), c.previous)
            << c.names.size() << "/" << c.current;
    }
}

TEST (MidiBindingActions, FindsTheChosenPreset)
{
    ProgramBankAggregator banks (nullptr);
    banks.addBank (bankOf ({"Clean", "Lead"}, 0), true);
    ProgramBank user (String ("User Presets 1"), nullptr);
    user.addProgram (Program (String ("User Preset 1"), 2, String ("Test App")), false);
    banks.addBank (user, false);

    const struct
    {
        const char* data;
        int bank, program;
    } cases[] = {
        {"{ \"Bank\" : \"rock\", \"Preset\" : \"LEAD\" }", 0, 1},
        {"{ \"Bank\" : \"Default\", \"Preset\" : \"default\" }", 1, 1}, // after the template copy
        {"{ \"Bank\" : \"Rock\", \"Preset\" : \"Gone\" }", -1, -1},
        {"{ \"Bank\" : \"Jazz\", \"Preset\" : \"Lead\" }", -1, -1},
        {"{ \"Bank\" : \"Rock\" }", -1, -1},
        {"{ \"Bank\" : \"Rock\", \"Preset\" : 3 }", -1, -1},
        {"null", -1, -1},
    };
    for (const auto& c : cases)
    {
        int bank = 7, program = 7;
        EXPECT_EQ (MidiBindingActions::findChosenPreset (banks, Vantor::JSON::parse (String (c.data)), bank, program),
                   c.bank >= 0)
            << c.data;
        EXPECT_EQ (bank, c.bank) << c.data;
        EXPECT_EQ (program, c.program) << c.data;
    }
}
} // namespace
