/*
 * Turns a program into the host's state block and back, and files a restored program in the bank
 * collection. The way in runs through restore: it picks the block's own text or a fresh start's,
 * parses either one with readProgram into a copy of the template, then hands the result to the
 * caller's upgrade and place callbacks. placeProgram and replaceRefusedMetadata are separate steps
 * that restore does not call by name. The functions share no state apart from one process-wide
 * mutex around fresh starts.
 */
#include "processor/ProcessorState.h"

#include "core/JSON.h"
#include "framework/SavedState.h"
#include "processor/ProcessorParameters.h"

#include <mutex>

using Vantor::Program;
using Vantor::ProgramBank;
using Vantor::ProgramBankAggregator;
using Vantor::String;
using Vantor::Variant;

namespace
{
// Serves as both bank name and program name, so the text of a fresh start names the bank that was
// added for it.
const char* const defaultName = "Default";

// Fresh starts of every processor of the process run one at a time.
std::mutex& freshStartLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

String ProcessorState::toText (const Program& program)
{
    Variant document (Variant::Type::Object);
    program.toJSON (document);
    return Vantor::JSON::toString (document);
}

std::vector<char> ProcessorState::write (const Program& program)
{
    const String text = toText (program);
    const char* bytes = text.toUTF8();
    // The count leaves out the terminator, so the zero appended below is the single one: 100 bytes
    // of text give a block of 101.
    std::vector<char> block (bytes, bytes + text.getNumBytes (false));
    block.push_back (0);
    return block;
}

bool ProcessorState::isAcceptable (const void* data, std::int64_t size)
{
    return Vantor::SavedState::isStateText (data, size);
}

String ProcessorState::textOf (const void* data, std::int64_t size)
{
    return Vantor::SavedState::textOf (data, size);
}

String ProcessorState::prepareFreshStart (ProgramBankAggregator& banks, const Program& templateProgram,
                                          const Vantor::ApplicationDescriptor* descriptor)
{
    const std::lock_guard<std::mutex> guard (freshStartLock());
    const Program source (templateProgram); // the reference may point into a bank that adding moves
    const String name (defaultName);
    // The lock spans this check and the addition, so fresh starts take them as one step. A bank of
    // this name that is already present stays as it is, whatever template it was built on.
    if (!banks.containsBank (name))
        banks.addBank (ProgramBank (name, source, descriptor), false);
    const int version = descriptor != nullptr ? descriptor->getVersionNumber() : 0;
    return toText (Program::createUserCopy (name, source, name, version));
}

bool ProcessorState::readProgram (const String& text, Program& program)
{
    if (text.isNullOrEmpty())
        return false;
    Variant root;
    // Valid JSON that is not an object, such as an array or a bare number, is refused too, and
    // program is still untouched at this point.
    if (!Vantor::JSON::parse (text, root).success || !root.isObject())
        return false;
    // A program read without "Attributes" must not inherit the template's version or bank.
    program.setBank (String (""), 0);
    return program.fromJSON (root, nullptr).success;
}

bool ProcessorState::placeProgram (ProgramBankAggregator& banks, Program& program)
{
    const int bankIndex = banks.indexOfBank (program.getBankName());
    if (bankIndex >= 0)
    {
        banks.setCurrentBankIndex (bankIndex);
        ProgramBank& bank = *banks.getBank (bankIndex);
        const int programIndex = bank.indexOfProgram (program.getName());
        if (programIndex >= 0)
        {
            bank.setCurrentProgramIndex (programIndex);
            // The values go into the program the bank already holds; the restored object itself is
            // not added.
            bank.getProgram (programIndex)->assignValuesFrom (program);
            return true;
        }
        program.setTemporary (true);
        program.setReadOnly (false);
        bank.addProgram (program, true);
        return true;
    }

    ProgramBank* bank = banks.getCurrentBank();
    if (bank == nullptr)
        return false;
    program.setTemporary (true);
    program.setReadOnly (false);
    // Each round appends again: with "Lead" and "Lead 2" both taken, the program ends up as "Lead
    // 2 2".
    while (bank->containsProgram (program.getName()))
        program.setName (program.getName().concat (" 2"));
    bank->addProgram (program, true);
    return true;
}

void ProcessorState::replaceRefusedMetadata (Program& program,
                                             const std::function<bool (const String&, const Variant&)>& accepts)
{
    for (int i = 0; i < ProcessorParameters::numMetadataEntries; ++i)
    {
        const String key (ProcessorParameters::getMetadataKey (i));
        // A key the program lacks is passed over, not created with its default.
        if (!program.hasMetadata (key) || key.startsWith (String ("IRPath")) || key == String ("MIDI Bindings"))
            continue;
        const Variant& value = program.getMetadataValue (key);
        const bool takesEffect = key == String ("Routing") ? value.isString() && !value.getString().isNullOrEmpty()
                                                           : accepts (key, value);
        if (!takesEffect)
            program.setMetadataValue (key, ProcessorParameters::getMetadataDefault (i));
    }
}

bool ProcessorState::restore (ProgramBankAggregator& banks, const void* data, std::int64_t size,
                              const Program& defaultTemplate, const Vantor::ApplicationDescriptor* descriptor,
                              const std::function<void (Program&)>& upgrade,
                              const std::function<bool (Program&)>& place)
{
    // A copy: the fresh start may add a bank, which moves the banks' templates.
    const ProgramBank* current = banks.getCurrentBank();
    const Program templateProgram (current != nullptr ? current->getTemplateProgram() : defaultTemplate);

    const String text = isAcceptable (data, size) ? textOf (data, size)
                                                  : prepareFreshStart (banks, templateProgram, descriptor);
    Program program (templateProgram);
    if (!readProgram (text, program))
        return false;
    // Upgrading comes before placing so that place receives values already in the current layout.
    upgrade (program);
    return place (program);
}
