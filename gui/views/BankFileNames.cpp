/*
 * Turns typed names into clean ones, explains why a bank name cannot be used, and maps a bank name
 * to its file. Typed text goes through cleanBankName and then bankNameProblem, which leaves the
 * choice of another name to the user. bankFile cannot ask, so it applies the same check and
 * repairs the name itself.
 */
#include "gui/views/BankFileNames.h"

namespace BankFileNames
{
namespace
{
// The longest file name (255 bytes) less ".bank".
constexpr int maximumNameBytes = 250;

bool isControl (juce::juce_wchar c)
{
    return c < 0x20 || c == 0x7f;
}
} // namespace

juce::String cleanPresetName (const juce::String& typed)
{
    juce::String cleaned;
    // Blanks go in before the trim, so a line break at either end vanishes while one inside
    // separates words: "Lead", break, "Tone" becomes "Lead Tone".
    for (auto p = typed.getCharPointer(); !p.isEmpty(); ++p)
        cleaned += isControl (*p) ? juce::juce_wchar (' ') : *p;
    return cleaned.trim();
}

juce::String cleanBankName (const juce::String& typed)
{
    juce::String cleaned;
    const juce::String trimmed = cleanPresetName (typed);
    for (auto p = trimmed.getCharPointer(); !p.isEmpty(); ++p)
    {
        const juce::juce_wchar c = *p;
        cleaned += (isControl (c) || juce::String ("/\\:*?\"<>|").containsChar (c)) ? juce::juce_wchar ('_') : c;
    }
    // "..." names the folder above on some systems; Windows drops trailing dots from file names.
    if (!cleaned.containsNonWhitespaceChars() || cleaned.containsOnly ("."))
        return cleaned;
    while (cleaned.endsWithChar ('.'))
        cleaned = cleaned.dropLastCharacters (1).trimEnd();
    return cleaned;
}

juce::String bankNameProblem (const juce::String& name)
{
    if (name.isEmpty())
        return "Bank name cannot be empty.";
    const juce::String quoted = "'" + name + "'";
    if (name.containsOnly ("."))
        return quoted + " cannot be used as a bank name, please choose another name.";
    if (name.startsWithChar ('.'))
        return "A bank name cannot start with a dot, please choose another name.";
    // Windows reserves device names whatever the extension or case, so "con.old" is tested as
    // "CON".
    const juce::String stem = name.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
    static const juce::StringArray devices{"CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "COM5",
                                           "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5",
                                           "LPT6", "LPT7", "LPT8", "LPT9"};
    if (devices.contains (stem))
        return quoted + " is a reserved name, please choose another name.";
    // Counted in UTF-8 bytes, not characters: an accented letter can take two or more.
    if ((int)name.getNumBytesAsUTF8() > maximumNameBytes)
        return "Bank name is too long, please choose a shorter name.";
    return {};
}

Vantor::File bankFile (const Vantor::File& folder, const Vantor::String& bankName)
{
    // Only what would leave the folder or break the name here is replaced, so the banks that other
    // writers (the factory-bank installer) named keep their files.
    juce::String name;
    const juce::String text = bankName.toJuceString();
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        name += (isControl (*p) || *p == '/' || *p == '\\') ? juce::juce_wchar ('_') : *p;
    // "CON" becomes "_CON" and ".." becomes "_". The cut leaves room for the underscore, and the
    // kept characters take one byte each, so the result fits the limit.
    if (bankNameProblem (name).isNotEmpty())
        name = "_" + name.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-")
                         .substring (0, maximumNameBytes - 1);
    return folder.getChildFile (Vantor::String (name + ".bank"));
}
} // namespace BankFileNames
