// Feeds arbitrary bytes to the bank-file reader (and the program and collection readers behind it).
// Whatever a reader accepts must leave a current index that names a program or bank (or -1 for none),
// normalised values in 0..1, and a document that reads back with the same programs. Text is made
// valid UTF-8 by the first write, so names are compared from the first read-back on.
#include "core/JSON.h"
#include "framework/ProgramBank.h"
#include "framework/ProgramBankAggregator.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using Vantor::ApplicationDescriptor;
using Vantor::JSON;
using Vantor::ParameterRange;
using Vantor::Program;
using Vantor::ProgramBank;
using Vantor::ProgramBankAggregator;
using Vantor::String;
using Vantor::Variant;

namespace
{
[[noreturn]] void fail (const char* what)
{
    std::fprintf (stderr, "%s\n", what);
    std::abort();
}

struct Setup
{
    Setup() : templateProgram ("Default", 3, "Fuzz")
    {
        descriptor.setName ("Fuzz");
        descriptor.setNumParameters (3);
        templateProgram.defineParameter (0, "Gain", 0.5f, ParameterRange());
        templateProgram.defineParameter (1, "Tone", 0.5f, ParameterRange());
        templateProgram.defineParameter (2, "Level", 0.5f, ParameterRange());
        templateProgram.defineMetadata ("Cab", Variant ("Open"));
        templateProgram.defineMetadata ("Tempo", Variant (120));
    }

    ApplicationDescriptor descriptor;
    Program templateProgram;
};

struct CountingListener : Program::MissingEntryListener
{
    void parameterMissing (Program&, const String&) override { ++count; }
    void metadataKeyMissing (Program&, const String&) override { ++count; }
    int count = 0;
};

void checkBank (const ProgramBank& bank)
{
    const int n = bank.getNumPrograms();
    const int current = bank.getCurrentProgramIndex();
    if (n == 0 ? current != -1 : (current < 0 || current >= n || bank.getCurrentProgram() == nullptr))
        fail ("current program index outside the bank");

    for (int i = 0; i < n; ++i)
    {
        const Program& program = *bank.getProgram (i);
        for (int p = 0; p < program.getNumParameters(); ++p)
        {
            const float value = program.getParameterValue (p);
            if (!(value >= 0.0f && value <= 1.0f))
                fail ("parameter value outside 0..1");
        }
    }
}

// The bank written as text and read into a fresh bank.
ProgramBank readBack (const ProgramBank& bank, const Setup& setup)
{
    Variant document (Variant::Type::Object);
    bank.toJSON (document);
    Variant again;
    if (!JSON::parse (JSON::toString (document), again).success)
        fail ("a written bank does not parse");

    ProgramBank reread ("Default", setup.templateProgram, &setup.descriptor);
    if (!reread.fromJSON (again, nullptr).success)
        fail ("a written bank does not read back");
    checkBank (reread);
    return reread;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const Setup setup;

    const auto* bytes = reinterpret_cast<const char*> (data);
    const auto length = (std::int64_t)strnlen (bytes, size);

    Variant document;
    if (!JSON::parse (String::fromBytes (bytes, 0, length), document).success)
        return 0;

    CountingListener listener;
    Program program (setup.templateProgram);
    program.fromJSON (document, &listener);

    ProgramBank bank ("Default", setup.templateProgram, &setup.descriptor);
    if (bank.fromJSON (document, &listener).success)
    {
        checkBank (bank);
        const ProgramBank first = readBack (bank, setup);
        const ProgramBank second = readBack (first, setup);
        if (first.getNumPrograms() != bank.getNumPrograms() || second.getNumPrograms() != bank.getNumPrograms() ||
            first.getCurrentProgramIndex() != bank.getCurrentProgramIndex() ||
            second.getCurrentProgramIndex() != bank.getCurrentProgramIndex())
            fail ("a bank read back differs");
        for (int i = 0; i < first.getNumPrograms(); ++i)
            if (!(first.getProgram (i)->getName() == second.getProgram (i)->getName()))
                fail ("a program name changed on the way back");
    }
    else
    {
        checkBank (bank);
    }

    ProgramBankAggregator collection (&setup.descriptor);
    if (collection.fromJSON (document).success)
    {
        const int n = collection.getNumBanks();
        const int current = collection.getCurrentBankIndex();
        if (n == 0 ? current != -1 : collection.getCurrentBank() == nullptr)
            fail ("current bank index outside the collection");
        for (int i = 0; i < n; ++i)
            checkBank (*collection.getBank (i));
    }

    return 0;
}
