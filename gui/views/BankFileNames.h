#pragma once

#include "core/File.h"
#include "core/common/String.h"

#include <juce_core/juce_core.h>

// Names typed for presets and banks, and the bank files they lead to. A bank's file is its name with
// ".bank" in the banks folder; a name never leaves that folder or breaks the file name, whether the
// user typed it or a bank file carried it. Pure functions, any thread.
namespace BankFileNames
{
// Trimmed, with control characters (line breaks, tabs) turned into blanks.
juce::String cleanPresetName (const juce::String& typed);
// Trimmed, with control characters and the characters that no file name may hold on the systems the
// bank files travel between (/ \ : * ? " < > |) turned into "_"; trailing dots dropped.
juce::String cleanBankName (const juce::String& typed);
// Why a cleaned bank name cannot name a file, or an empty text when it can: "." and "..", the
// device names of Windows (CON, NUL, COM1 ...), names starting with a dot, names too long for a file.
juce::String bankNameProblem (const juce::String& cleanedName);
// The bank file of a bank name inside the folder: separators and control characters become "_"; a
// name that still cannot be used gets "_" in front and keeps only plain characters,
// so the file always stays inside the folder.
Vantor::File bankFile (const Vantor::File& folder, const Vantor::String& bankName);
} // namespace BankFileNames
