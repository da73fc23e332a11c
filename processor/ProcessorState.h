#pragma once

#include "core/common/String.h"
#include "framework/ApplicationDescriptor.h"
#include "framework/Program.h"
#include "framework/ProgramBankAggregator.h"

#include <cstdint>
#include <functional>
#include <vector>

/** The processor's state block and the placing of a restored program: the current program as one line
    of program JSON, UTF-8, and one zero byte; nothing else (no session values, no bank, no header).
    A block is read only in exactly that form (at least two bytes, "{" first, "}" and the zero last,
    well-formed UTF-8); anything else restores the "Default" program with the default values.
    Text that is not JSON, or JSON the program reader refuses, changes nothing.
    Threads: the caller serialises these with every other change of the bank collection (the
    processor does it while audio processing is suspended); they allocate. */
class ProcessorState
{
public:
    // The state block of a program.
    static std::vector<char> write (const Vantor::Program& program);
    static Vantor::String toText (const Vantor::Program& program);

    // True for a block in the accepted form; its text is then textOf.
    static bool isAcceptable (const void* data, std::int64_t size);
    static Vantor::String textOf (const void* data, std::int64_t size);

    // What an unacceptable block restores: a user copy of the template named "Default" in bank
    // "Default" with the current version, as text. Makes sure the collection holds a "Default" bank
    // built on the template for it to land in; other banks stay (a host that hands over a foreign or
    // damaged block must not cost the user the bank list).
    static Vantor::String prepareFreshStart (Vantor::ProgramBankAggregator& banks, const Vantor::Program& templateProgram,
                                             const Vantor::ApplicationDescriptor* descriptor);

    // Reads program text into program (a copy of the template): entries matched by name, what the
    // text lacks keeps the template's value; a text without "Version" has version 0. False when the
    // text is not JSON or the reader refuses it.
    static bool readProgram (const Vantor::String& text, Vantor::Program& program);

    // Puts a restored program into the collection and makes it current: into its own bank (an
    // existing program of its name takes its values; otherwise it is added, temporary and writable),
    // or, when its bank is not loaded, into the current bank as a temporary program whose name gets
    // " 2" appended while it is taken. False when there is no bank to take it.
    static bool placeProgram (Vantor::ProgramBankAggregator& banks, Vantor::Program& program);

    // Entries of a restored program that would not take effect when it is applied take their
    // defaults, so that what plays is what the state then holds: every entry accepts refuses (but the
    // impulse-response paths, which name files that may exist elsewhere, the routing, refused only
    // while the session locks it, and the MIDI bindings), and a routing that is not a non-empty text.
    static void replaceRefusedMetadata (Vantor::Program& program,
                                        const std::function<bool (const Vantor::String&, const Vantor::Variant&)>& accepts);

    // The whole restore of a block: its text (or the fresh start's), read into a copy of the current
    // bank's template (the default template when no bank is current), upgraded, then placed. True
    // when a program was placed and is to be applied.
    static bool restore (Vantor::ProgramBankAggregator& banks, const void* data, std::int64_t size,
                         const Vantor::Program& defaultTemplate, const Vantor::ApplicationDescriptor* descriptor,
                         const std::function<void (Vantor::Program&)>& upgrade,
                         const std::function<bool (Vantor::Program&)>& place);
};
