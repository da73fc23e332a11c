// Feeds arbitrary bytes to the product's state restore (the acceptance test, the fresh start, the
// program reader, the upgrade of older programs and the placing into the banks). Whatever is
// restored must leave a current program with values in 0..1 whose state is state text again, and
// restoring that state must change nothing.
#include "framework/PluginProperties.h"
#include "processor/ProcessorParameters.h"
#include "processor/ProcessorState.h"
#include "processor/ProgramUpgrade.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using Vantor::Program;
using Vantor::ProgramBank;
using Vantor::ProgramBankAggregator;
using Vantor::String;

namespace
{
[[noreturn]] void fail (const char* what, const std::vector<char>& state)
{
    std::fprintf (stderr, "%s\nstate: %.*s\n", what, (int)state.size(), state.data());
    std::abort();
}

const Program& templateProgram()
{
    static const Program program = ProcessorParameters::createDefaultProgram();
    return program;
}

const ProgramUpgrade::CabinetNames& legacyNames()
{
    static const ProgramUpgrade::CabinetNames names = []
    {
        ProgramUpgrade::CabinetNames table (16, 0.75f);
        table.set (ProgramUpgrade::legacyFileName (1, "Amber Signal"), "Cab 6");
        table.set (ProgramUpgrade::legacyFileName (7, "Copper Sky"), "Cab 12");
        return table;
    }();
    return names;
}

const Vantor::ApplicationDescriptor* descriptor()
{
    return &PluginProperties::getInstance();
}

// A factory bank and a user bank holding "Lead" and "Lead 2"; the user bank is current.
void fill (ProgramBankAggregator& banks)
{
    ProgramBank factory ("03 Album Guitar Tones", templateProgram(), descriptor());
    factory.setReadOnly (true);
    banks.addBank (factory, false);
    ProgramBank user ("User", templateProgram(), descriptor());
    user.addProgram (Program::createUserCopy ("Lead", templateProgram()), false);
    user.addProgram (Program::createUserCopy ("Lead 2", templateProgram()), false);
    banks.addBank (user, true);
}

bool restore (ProgramBankAggregator& banks, const void* data, std::int64_t size)
{
    return ProcessorState::restore (
        banks, data, size, templateProgram(), descriptor(),
        [] (Program& program) { ProgramUpgrade::upgradeProgram (program, legacyNames(), 2000); },
        [&banks] (Program& program) { return ProcessorState::placeProgram (banks, program); });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    ProgramBankAggregator banks (descriptor());
    fill (banks);
    restore (banks, data, (std::int64_t)size);

    const ProgramBank* bank = banks.getCurrentBank();
    const Program* program = bank != nullptr ? bank->getCurrentProgram() : nullptr;
    if (program == nullptr)
        fail ("no current program after a restore", {});
    const std::vector<char> state = ProcessorState::write (*program);
    if (!ProcessorState::isAcceptable (state.data(), (std::int64_t)state.size()))
        fail ("a written state is not state text", state);
    for (int i = 0; i < program->getNumParameters(); ++i)
    {
        const float v = program->getParameterValue (i);
        if (!(v >= 0.0f && v <= 1.0f))
            fail ("a restored value is outside 0..1", state);
    }

    if (!restore (banks, state.data(), (std::int64_t)state.size()))
        fail ("a written state does not restore", state);
    const std::vector<char> again = ProcessorState::write (*banks.getCurrentBank()->getCurrentProgram());
    if (again != state)
        fail ("restoring a written state changed it", again);
    return 0;
}
