#pragma once

#include "core/common/HashMap.h"
#include "core/common/Result.h"
#include "core/common/String.h"
#include "core/common/Variant.h"
#include "framework/Program.h"

#include <cstdint>

namespace Vantor
{
// The state an application gives its host: the current program's JSON object with, when there are
// session values, a "Session Metadata" object; one line of UTF-8 text followed by a zero byte.
// A restore treats the bytes as untrusted. Message thread; allocates.
class SavedState
{
public:
    // What a restore hands to the application, in order: each session entry, then the program.
    class Receiver
    {
    public:
        virtual ~Receiver() = default;
        virtual void sessionEntry (const String& name, const Variant& value) = 0;
        virtual Result verifyProgram (const Program& program) = 0;
    };

    // At least two bytes, "{" first, a zero byte last with "}" before it, well-formed UTF-8 throughout.
    static bool isStateText (const void* data, std::int64_t size);
    // The text before the final zero byte of state text.
    static String textOf (const void* data, std::int64_t size);
    // The text of a state (without the zero byte); a null program gives only the session object.
    static String toText (const Program* program, const HashMap<String, Variant>& session);
    // Reads state text: the session entries go to the receiver in order, then program (a copy of
    // the template, filled in place; may be null) reads the root. True when the program was read and
    // the receiver verified it. Text that is not a JSON object gives nothing to the receiver.
    static bool read (const String& text, Program* program, Program::MissingEntryListener* listener,
                      Receiver& receiver);

    static const char* const sessionKey;
};
} // namespace Vantor
