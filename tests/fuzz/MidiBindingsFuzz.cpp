// Feeds arbitrary bytes, read as JSON, to the MIDI bindings reader of both scopes. Whatever it accepts
// must give numbers 0..127 under their own keys, known targets, non-tap ranges in 0..1, and a written
// form that reads back to the same text (unless it is the empty object of a scope without entries).
#include "core/JSON.h"
#include "framework/MidiLearnHandler.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using Vantor::File;
using Vantor::JSON;
using Vantor::MidiBinding;
using Vantor::MidiLearnHandler;
using Vantor::Program;
using Vantor::String;
using Vantor::Variant;

namespace
{
[[noreturn]] void fail (const char* what)
{
    std::fprintf (stderr, "%s\n", what);
    std::abort();
}

Program makeProgram()
{
    Program program ("Default", 3, "Fuzz");
    program.defineParameter (0, "Gain", 0.5f, Vantor::ParameterRange());
    program.defineParameter (1, "Delay Time", 0.5f, Vantor::ParameterRange());
    return program;
}

void check (const MidiLearnHandler::BindingMap& map, int scope, int type)
{
    for (const auto* entry : map)
        for (const auto& b : entry->value)
        {
            if (b.number != entry->key || b.number < 0 || b.number > 127)
                fail ("number outside 0..127 or under another key");
            if (b.scope != scope || b.messageType != type)
                fail ("wrong scope or message type");
            if (!b.isSpecialAction() && (b.target < 0 || b.target >= 3))
                fail ("unknown target");
            if (!b.tap && !(b.minimum >= 0.0f && b.minimum <= 1.0f && b.maximum >= 0.0f && b.maximum <= 1.0f))
                fail ("range outside 0..1");
        }
}

String written (const MidiLearnHandler& handler, bool preset)
{
    Variant object (Variant::Type::Object);
    handler.writeBindings (object, preset);
    return JSON::toString (object);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static MidiLearnHandler handler (makeProgram(), File ("/nonexistent/vantor-fuzz.rlmb"), String ("MIDI Bindings"));

    const String text = String::fromBytes (reinterpret_cast<const char*> (data), 0, static_cast<std::int64_t> (size));
    const Variant value = JSON::parse (text);

    for (const bool preset : {true, false})
    {
        const String before = written (handler, preset);
        if (!handler.readBindings (value, preset).success)
        {
            if (written (handler, preset) != before)
                fail ("a refused value changed the bindings");
            continue;
        }
        const int scope = preset ? 0 : 1;
        check (preset ? handler.getPresetControllerBindings() : handler.getGlobalControllerBindings(), scope, 0);
        check (preset ? handler.getPresetProgramChangeBindings() : handler.getGlobalProgramChangeBindings(), scope, 1);

        // A scope without entries writes an empty object, which the reader refuses by design.
        const String once = written (handler, preset);
        if (once == JSON::toString (Variant (Variant::Type::Object)))
            continue;
        if (!handler.readBindings (JSON::parse (once), preset).success)
            fail ("written bindings do not read back");
        if (written (handler, preset) != once)
            fail ("written bindings read back differently");
    }

    MidiLearnHandler::TableReader reader (handler);
    for (int n = 0; n < 256; ++n)
    {
        for (const auto& b : reader.getTable().getControllerBindings (static_cast<std::uint8_t> (n)))
            if (b.number != n)
                fail ("table entry under another number");
    }
    return 0;
}
