#pragma once

#include "core/common/HashMap.h"
#include "core/common/Result.h"
#include "core/common/String.h"
#include "framework/Program.h"
#include "framework/ProgramBank.h"

/** Brings programs written by older versions to the current layout, in place, by their "Version":
    below 1200 the first cabinet channels move from a six-way selector (five built-in cabinets or a
    file) to internal cabinet / file with the cabinet named in metadata, impulse-response files that
    shipped with the old version become the built-in cabinets made from them, and the first channels'
    microphone and filter controls return to their defaults; below 1300 the five-model amplifier
    selectors become six-model selectors; below the current version the second cabinet channels get
    the same conversion, the parameters added with them their defaults, and the focus knobs of the
    first two amplifier models their new scale. Each step keeps the program's read-only and modified
    flags and, for an unmodified program, makes the new values its stored ones.
    Threads: message thread (or the constructing thread); allocates. */
class ProgramUpgrade
{
public:
    // Old impulse-response file name (no folder) -> built-in cabinet name, compared exactly.
    using CabinetNames = Vantor::HashMap<Vantor::String, Vantor::String>;

    static constexpr int cabinetsVersion = 1200;
    static constexpr int sixModelsVersion = 1300;
    // The bank whose old programs used cabinet A's file for cabinet B as well.
    static const char* const albumGuitarBankName;

    // Fills the table from the built-in catalogue: "NN Title IR.wav" -> "Cab k" for the 100 cabinets
    // of the three categories (NN counts from 01 within each category; apostrophes become "_").
    static void fillLegacyCabinetNames (CabinetNames& names);
    // "NN Title IR.wav" for a 1-based position in a category.
    static Vantor::String legacyFileName (int position, const Vantor::String& title);

    // The old six-way cabinet selector: min (floor (6 v), 5).
    static int legacyCabinetIndex (float value) noexcept;
    // The old five-model selector's model k = min (floor (5 v), 4) moved to the centre of the k-th of
    // six positions.
    static float sixModelSelectorValue (float fiveModelValue) noexcept;
    // The last component of a path, split at "/" and "\" (old paths come from Windows).
    static Vantor::String fileNameOf (const Vantor::String& path);

    // Every step the program's version is below; always "OK".
    static Vantor::Result upgradeProgram (Vantor::Program& program, const CabinetNames& names, int currentVersion);
    // Every program, then the bank (and so every program) stamped with the current version; the
    // bank's read-only flag is kept.
    static void upgradeBank (Vantor::ProgramBank& bank, const CabinetNames& names, int currentVersion);
};
