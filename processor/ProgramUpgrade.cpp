/*
 * Brings programs and banks saved by older versions up to the current parameter layout.
 * upgradeProgram compares the program's version with up to three thresholds in turn and sends each
 * due step through runStep, which preserves the program's flags and stamps the step's version. The
 * steps turn old cabinet selectors into a model plus a cabinet name, re-space the amplifier
 * selectors from five models to six, and reset or rescale parameters whose old values no longer
 * apply. Inside a cabinet step the order matters, because the old selector and its replacement
 * occupy the same parameter.
 */
#include "processor/ProgramUpgrade.h"

#include "processor/ProcessorParameters.h"

#include <cmath>
#include <cstdio>
#include <string>

using Vantor::Program;
using Vantor::String;
using Vantor::Variant;
using P = ProcessorParameters;

const char* const ProgramUpgrade::albumGuitarBankName = "03 Album Guitar Tones";

namespace
{
// One cabinet channel's parameter and metadata keys.
struct CabinetChannel
{
    // Before conversion this parameter holds the old six-way selector, afterwards 0 for internal
    // or 1 for file.
    int modelIndex;
    const char* internalCabinetKey;
    const char* pathKey;
};

constexpr CabinetChannel cabinetA{P::cabAModel, "InternalCabinetA", "IRPathA"};
constexpr CabinetChannel cabinetB{P::cabBModel, "InternalCabinetB", "IRPathB"};
constexpr CabinetChannel cabinetA2{P::cabA2Model, "InternalCabinetA2", "IRPathA2"};
constexpr CabinetChannel cabinetB2{P::cabB2Model, "InternalCabinetB2", "IRPathB2"};

// A value that is neither null nor text, such as a number, does not count as empty.
bool isNullOrEmptyText (const Variant& value)
{
    return value.isNull() || (value.isString() && value.getString().isNullOrEmpty());
}

// The selector counts from 0 and the names from 1, so index 0 gives "Cab 1" and index 4 gives "Cab
// 5".
String builtInCabinetName (int legacyIndex)
{
    return String ("Cab ") + (legacyIndex + 1);
}

// Runs one step's changes so that the program keeps its flags: an unmodified program takes the new
// values as its stored ones (a read-only program would refuse them, hence the flag is lifted).
template<typename Changes>
void runStep (Program& program, int stepVersion, Changes&& changes)
{
    // Both flags are read before anything changes, since the edits below could alter the modified
    // state. A program with unsaved edits skips storeAsDefaults, so those edits do not become its
    // stored values.
    const bool wasReadOnly = program.isReadOnly();
    const bool wasModified = program.isModified();
    program.setReadOnly (false);
    changes();
    if (!wasModified)
        program.storeAsDefaults();
    program.setBank (program.getBankName(), stepVersion);
    program.setReadOnly (wasReadOnly);
}

// Cabinet model 0 (internal, named by the channel's cabinet entry) or 1 (file) from the old selector.
void convertCabinetSelector (Program& program, const CabinetChannel& channel, int legacyIndex)
{
    // Index 5 was the file position and 0 to 4 were built-in cabinets. For a file, the channel's
    // internal cabinet name is left as it was.
    program.setParameterValue (channel.modelIndex, legacyIndex == 5 ? 1.0f : 0.0f);
    if (legacyIndex < 5)
        program.setMetadataValue (channel.internalCabinetKey, Variant (builtInCabinetName (legacyIndex)));
}

// A file that shipped with the old version becomes the built-in cabinet made from it.
void replaceKnownFile (Program& program, const CabinetChannel& channel, const ProgramUpgrade::CabinetNames& names)
{
    // This reads the converted model, so convertCabinetSelector must have run first; on an old
    // selector, 0.5 would pass for a file although it meant a built-in cabinet.
    if (!(program.getParameterValue (channel.modelIndex) >= 0.5f))
        return;
    const Variant& path = program.getMetadataValue (channel.pathKey);
    if (!path.isString() || path.getString().isNullOrEmpty())
        return;
    // The folder is ignored: a known file name matches wherever the path points.
    const auto* entry = names.findEntry (ProgramUpgrade::fileNameOf (path.getString()));
    if (entry == nullptr)
        return;
    program.setParameterValue (channel.modelIndex, 0.0f);
    program.setMetadataValue (channel.internalCabinetKey, Variant (entry->value));
    program.setMetadataValue (channel.pathKey, Variant (""));
}

// Cabinet B of the album guitar bank's old programs played cabinet A's file when it had none.
void shareAlbumGuitarFile (Program& program, int legacyIndexB, const char* pathKeyA, const char* pathKeyB)
{
    if (!(program.getBankName() == String (ProgramUpgrade::albumGuitarBankName)))
        return;
    if (legacyIndexB == 5 && isNullOrEmptyText (program.getMetadataValue (pathKeyB)))
        program.setMetadataValue (pathKeyB, program.getMetadataValue (pathKeyA));
}

void setDefaults (Program& program, std::initializer_list<int> indices)
{
    for (int index : indices)
        program.setParameterValue (index, P::getDefault (index));
}

void upgradeFirstCabinets (Program& program, const ProgramUpgrade::CabinetNames& names)
{
    // Both selectors are read before any conversion, because converting overwrites the very
    // parameters they come from.
    const int legacyA = ProgramUpgrade::legacyCabinetIndex (program.getParameterValue (cabinetA.modelIndex));
    const int legacyB = ProgramUpgrade::legacyCabinetIndex (program.getParameterValue (cabinetB.modelIndex));
    // Sharing precedes replaceKnownFile so that a path borrowed from cabinet A can also be turned
    // into a built-in cabinet for B.
    shareAlbumGuitarFile (program, legacyB, cabinetA.pathKey, cabinetB.pathKey);
    convertCabinetSelector (program, cabinetA, legacyA);
    convertCabinetSelector (program, cabinetB, legacyB);
    replaceKnownFile (program, cabinetA, names);
    replaceKnownFile (program, cabinetB, names);
    // These take their defaults whatever the old program stored in them.
    setDefaults (program, {P::cabAMicX, P::cabBMicX, P::cabAMicY, P::cabBMicY, P::cabAMicZ, P::cabAMicW, P::cabBMicZ,
                           P::cabBMicW, P::cabAHpf, P::cabBHpf, P::cabALpf, P::cabBLpf, P::cabAResonance,
                           P::cabBResonance});
}

void upgradeAmplifierSelectors (Program& program)
{
    for (int index : {P::ampAModel, P::ampBModel})
        program.setParameterValue (index, ProgramUpgrade::sixModelSelectorValue (program.getParameterValue (index)));
}

void upgradeSecondCabinets (Program& program, const ProgramUpgrade::CabinetNames& names)
{
    const int legacyA2 = ProgramUpgrade::legacyCabinetIndex (program.getParameterValue (cabinetA2.modelIndex));
    const int legacyB2 = ProgramUpgrade::legacyCabinetIndex (program.getParameterValue (cabinetB2.modelIndex));
    convertCabinetSelector (program, cabinetA2, legacyA2);
    convertCabinetSelector (program, cabinetB2, legacyB2);
    program.setMetadataValue (cabinetB2.pathKey, Variant (""));
    shareAlbumGuitarFile (program, legacyB2, cabinetA2.pathKey, cabinetB2.pathKey);
    replaceKnownFile (program, cabinetA2, names);
    replaceKnownFile (program, cabinetB2, names);
    setDefaults (program, {P::cabAPhase, P::cabBPhase, P::cabALevel, P::cabBLevel, P::cabA2MicX, P::cabB2MicX,
                           P::cabA2MicY, P::cabB2MicY, P::cabA2MicZ, P::cabA2MicW, P::cabB2MicZ, P::cabB2MicW,
                           P::cabA2Hpf, P::cabB2Hpf, P::cabA2Lpf, P::cabB2Lpf, P::cabA2Resonance, P::cabB2Resonance,
                           P::cabA2Phase, P::cabB2Phase, P::cabA2Level, P::cabB2Level, P::cabsABalance,
                           P::cabsBBalance});
    // Focus is rescaled, not reset: 0.9 becomes 0.3. The result depends on the stored value, so a
    // second pass would shrink it again.
    for (int index : {P::amp1AFocus, P::amp2AFocus, P::amp1BFocus, P::amp2BFocus})
        program.setParameterValue (index, program.getParameterValue (index) / 3.0f);
}
} // namespace

// Position 3 with the title "Bob's" gives "03 Bob_s IR.wav"; apostrophes become underscores and
// the number has at least two digits.
String ProgramUpgrade::legacyFileName (int position, const String& title)
{
    char number[16];
    std::snprintf (number, sizeof (number), "%02d ", position);
    return String (number) + title.replace ('\'', '_') + " IR.wav";
}

int ProgramUpgrade::legacyCabinetIndex (float value) noexcept
{
    // Stored values are 0..1; anything else is brought to the nearest end.
    if (!(value > 0.0f))
        return 0;
    // Six equal slots: 0.5 gives floor(3.0) = 3 and 0.9 gives floor(5.4) = 5. A value of 1.0 would
    // give 6, so the top is held at 5. NaN fails the comparison above and returns 0.
    const double position = std::floor (6.0 * (double)value);
    return position >= 5.0 ? 5 : (int)position;
}

float ProgramUpgrade::sixModelSelectorValue (float fiveModelValue) noexcept
{
    int model = 0;
    if (fiveModelValue > 0.0f)
    {
        const double position = std::floor (5.0 * (double)fiveModelValue);
        model = position >= 4.0 ? 4 : (int)position;
    }
    // The result is the middle of the model's slot among six, which keeps it clear of rounding at
    // the slot edges. An old 0.5 is model 2 of 0 to 4 and becomes 2/6 + 1/12, about 0.417; an old
    // 1.0 is model 4 and becomes 0.75. The sixth slot is never produced.
    return (float)(model / 6.0 + 1.0 / 12.0);
}

String ProgramUpgrade::fileNameOf (const String& path)
{
    const std::string text = path.isNull() ? std::string() : std::string (path.toUTF8());
    const std::size_t separator = text.find_last_of ("/\\");
    // Both slash styles are searched, so paths saved on Windows and on macOS split alike on either
    // system. Without a separator the path comes back unchanged, null included; one that ends in a
    // separator gives an empty name.
    if (separator == std::string::npos)
        return path;
    return String (text.substr (separator + 1).c_str());
}

Vantor::Result ProgramUpgrade::upgradeProgram (Program& program, const CabinetNames& names, int currentVersion)
{
    // The version is read afresh before each step, so a program enters at the first step it lacks
    // and runs on through the later ones, each building on values the previous one left. The steps
    // must stay in this order.
    if (program.getVersion() < cabinetsVersion)
        runStep (program, cabinetsVersion, [&] { upgradeFirstCabinets (program, names); });
    if (program.getVersion() < sixModelsVersion)
        runStep (program, sixModelsVersion, [&] { upgradeAmplifierSelectors (program); });
    if (program.getVersion() < currentVersion)
        runStep (program, currentVersion, [&] { upgradeSecondCabinets (program, names); });
    return Vantor::Result (true, String ("OK"));
}

void ProgramUpgrade::upgradeBank (Vantor::ProgramBank& bank, const CabinetNames& names, int currentVersion)
{
    for (int i = 0; i < bank.getNumPrograms(); ++i)
        upgradeProgram (*bank.getProgram (i), names, currentVersion);
    // The programs handled their own read-only flags above; the bank's flag is lifted just for the
    // version change and then put back.
    const bool wasReadOnly = bank.isReadOnly();
    bank.setReadOnly (false);
    bank.setVersion (currentVersion);
    bank.setReadOnly (wasReadOnly);
}
