// Feeds arbitrary bytes to the restore of a host's saved state (the state check, the session
// entries and the program). What restores must write a state that is state text again and that
// restores to the same session entries and program values.
#include "core/common/HashMap.h"
#include "framework/SavedState.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using Vantor::HashMap;
using Vantor::ParameterRange;
using Vantor::Program;
using Vantor::Result;
using Vantor::SavedState;
using Vantor::String;
using Vantor::Variant;

namespace
{
[[noreturn]] void fail (const char* what, const String& text)
{
    std::fprintf (stderr, "%s\ntext: %s\n", what, text.isNull() ? "<null>" : text.toUTF8());
    std::abort();
}

Program makeTemplate()
{
    Program program ("Default", 3, "Fuzz");
    program.defineParameter (0, "Gain", 0.5f, ParameterRange());
    program.defineParameter (1, "Tone", 0.25f, ParameterRange());
    program.defineParameter (2, "Level", 0.75f, ParameterRange());
    program.defineMetadata ("Cab", Variant ("Open"));
    program.defineMetadata ("MIDI Bindings", Variant());
    return program;
}

// Keeps the session entries as the application does: one value per name, the last one given.
struct Collector : SavedState::Receiver
{
    void sessionEntry (const String& name, const Variant& value) override { session.set (name, value); }
    Result verifyProgram (const Program&) override { return Result (true, "OK"); }
    HashMap<String, Variant> session{16, 0.75f};
};

void checkValues (const Program& program, const String& text)
{
    for (int i = 0; i < program.getNumParameters(); ++i)
    {
        const float v = program.getParameterValue (i);
        // The range test is negated so that NaN fails too: comparisons with NaN are false, so v <
        // 0 || v > 1 would let it pass.
        if (!(v >= 0.0f && v <= 1.0f))
            fail ("a restored value is outside 0..1", text);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const Program templateProgram = makeTemplate();
    if (!SavedState::isStateText (data, (std::int64_t)size))
        return 0;
    const String text = SavedState::textOf (data, (std::int64_t)size);

    Collector first;
    // Works on a copy, since read fills the program it is given, while the static template is
    // shared by later runs and stands in below for a refused program.
    Program program (templateProgram);
    const bool restored = SavedState::read (text, &program, nullptr, first);
    // Checked without looking at restored: a refused state must leave values in 0..1 as well.
    checkValues (program, text);

    // After a refusal the template is written in the program's place, but with the session entries
    // collected before read gave up, so these make the round trip in either case.
    const String written = SavedState::toText (restored ? &program : &templateProgram, first.session);
    std::string bytes (written.toUTF8(), (std::size_t)written.getNumBytes (false));
    bytes.push_back (0);
    if (!SavedState::isStateText (bytes.data(), (std::int64_t)bytes.size()))
        fail ("a written state is not state text", written);

    // The second pass starts from an empty map and a new template copy; reusing first or program
    // would hide an entry or value that the written text had lost.
    Collector second;
    Program again (templateProgram);
    if (!SavedState::read (written, &again, nullptr, second))
        fail ("a written state does not restore", written);
    checkValues (again, written);

    // Equal counts, and each name of first found in second, mean that both maps hold the same
    // names, since a key occurs once in a map.
    if (second.session.size() != first.session.size())
        fail ("session entries were lost or gained on the way back", written);
    for (auto* entry : first.session)
        if (second.session.findEntry (entry->key) == nullptr)
            fail ("a session entry changed its name on the way back", written);
    // The comparison is with whichever program was written above. The tolerance leaves room for
    // decimal rounding: 0.25 may come back as 0.2500005, but 0.250002 fails.
    const Program& source = restored ? program : templateProgram;
    for (int i = 0; i < source.getNumParameters(); ++i)
        if (std::fabs (again.getParameterValue (i) - source.getParameterValue (i)) > 1.0e-6f)
            fail ("a program value changed on the way back", written);
    return 0;
}
