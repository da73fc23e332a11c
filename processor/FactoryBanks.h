#pragma once

#include "core/File.h"
#include "core/common/String.h"
#include "framework/Program.h"
#include "framework/ProgramBank.h"
#include "framework/juce_ext/AudioApplication.h"

#include <functional>
#include <mutex>

// The six factory banks compiled into the program (one-line ASCII bank texts made at build time by
// tools/banks from FactoryPrograms.txt, programs in the older 191-parameter layout), their
// installation into the user's banks folder, and the reading of every bank file of that folder
// into the processor's bank collection.
//
// Each processor construction calls, in this order, installFactoryBanks() (its member, which forwards
// here) and
//     FactoryBanks::loadBanks (*this, PluginProperties::getInstance().getBanksFolder(), defaultProgram,
//                              [this] (Vantor::ProgramBank& bank) { upgradeBank (bank); });
// Memory: the six banks hold 156 full programs, about 10 MB per processor.
//
// Threads: message thread (processor construction). Installing is serialised process-wide, so
// instances constructed at once on different threads never write the same file together. File
// I/O throughout: never on the audio thread.
namespace FactoryBanks
{
constexpr int numBanks = 6;
// The bank whose presence makes it the current bank after loading.
extern const char* const firstBankName; // "01 Fenwright Guitar Tones"

struct Bank
{
    const char* name;          // bank name; its file is name + ".bank"
    const unsigned char* text; // ASCII, one line, no terminating zero counted
    int size;                  // bytes
};

// Installation order; null for an index outside 0..numBanks-1.
const Bank* getBank (int index);
Vantor::String getText (const Bank& bank);
Vantor::String getFileName (const Bank& bank);

// The process-wide installer record: its lock and the product's banks folder, made once on first use.
struct Installer
{
    Vantor::File folder;
    std::mutex lock;
};
Installer& getInstaller();

// True at once when the file exists; otherwise writes the text as a new file through an atomic
// replace (a temporary file beside it, renamed over it when complete), so a failed write leaves no
// partial file. True when the file was written.
bool writeTextFileIfAbsent (const Vantor::File& file, const Vantor::String& text);

// Under the installer's lock: creates the folder with its missing parents, then writes each
// factory bank that is missing there, in order, never replacing an existing file, and stops at
// the first write that fails. The result of the last write attempted (false when none was).
bool installFactoryBanks (const Vantor::File& folder);
// The same into the installer's folder (the user's banks folder).
bool installFactoryBanks();

// Reads every file of the folder whose extension is exactly ".bank" (sorted: folders first, then by
// name ignoring case) into a bank built on the default program, and adds the banks it can read to
// the application's collection (a later bank of the same name, ignoring case, replaces an earlier
// one); a file that cannot be read or is no valid bank is left out, with one line on the standard
// output naming it. Then "01 Fenwright Guitar Tones" becomes the current bank, or, without it (or
// without the folder), a new bank "Default" holding a copy of the default program is added and
// made current. Finally every bank of the collection, in order, is passed to upgrade (when given).
void loadBanks (Vantor::juce_ext::AudioApplication& application, const Vantor::File& folder,
                const Vantor::Program& defaultProgram, const std::function<void (Vantor::ProgramBank&)>& upgrade);
} // namespace FactoryBanks
