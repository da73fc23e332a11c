/*
 * Puts the six embedded bank texts into the user's banks folder and then fills the processor's
 * bank collection from the bank files found there. The embedded table feeds the installer, which
 * writes only missing files, so a bank file the user has changed stays as it is. Loading reads the
 * folder, not the embedded data, so installation has to come first for the factory banks to appear
 * on a first run. The installer record, made on first use, holds the lock and the folder that the
 * instances in the process share.
 */
#include "processor/FactoryBanks.h"

#include "core/AtomicFileOutputStream.h"
#include "core/DirectoryIterator.h"
#include "core/common/Array.h"
#include "framework/PluginProperties.h"
#include "processor/PluginProcessor.h"

#include <cstdio>

// Made at build time by tools/banks (generate_banks.py, then tools/embed).
namespace VantorFactoryBanks
{
extern const unsigned char bank1[], bank2[], bank3[], bank4[], bank5[], bank6[];
extern const int bank1Size, bank2Size, bank3Size, bank4Size, bank5Size, bank6Size;
} // namespace VantorFactoryBanks

using Vantor::File;
using Vantor::String;

namespace FactoryBanks
{
// loadBanks looks for this name among the loaded banks to choose the current one, so it has to
// equal the name in the first entry of getBank.
const char* const firstBankName = "01 Fenwright Guitar Tones";

namespace
{
const char* const extension = ".bank";

void printLine (const String& text)
{
    std::printf ("%s\n", text.toUTF8());
    std::fflush (stdout);
}
} // namespace

const Bank* getBank (int index)
{
    namespace data = VantorFactoryBanks;
    static const Bank banks[numBanks] = {
        {"01 Fenwright Guitar Tones", data::bank1, data::bank1Size},
        {"02 Fenwright Bass Tones", data::bank2, data::bank2Size},
        {"03 Album Guitar Tones", data::bank3, data::bank3Size},
        {"04 Album Bass Tones", data::bank4, data::bank4Size},
        {"05 Additional Bass Tones", data::bank5, data::bank5Size},
        {"06 Corvane", data::bank6, data::bank6Size},
    };
    return index >= 0 && index < numBanks ? &banks[index] : nullptr;
}

String getText (const Bank& bank)
{
    // The embedder ends every array with a zero byte, so the text is terminated.
    return String (reinterpret_cast<const char*> (bank.text));
}

String getFileName (const Bank& bank)
{
    return String (bank.name) + extension;
}

Installer& getInstaller()
{
    // A function-local static is built once even when several threads arrive together, and it
    // stays for the life of the process.
    static Installer installer{PluginProperties::getInstance().getBanksFolder(), {}};
    return installer;
}

bool writeTextFileIfAbsent (const File& file, const String& text)
{
    if (file.exists())
        return true;
    Vantor::AtomicFileOutputStream out (file, 16384);
    if (!out.writeText (text))
        return false;
    return out.commit().success;
}

bool installFactoryBanks (const File& folder)
{
    Installer& installer = getInstaller();
    const std::lock_guard<std::mutex> guard (installer.lock);
    if (!folder.existsAsDirectory() && !folder.createDirectory().success)
        return false;
    bool written = false;
    for (int i = 0; i < numBanks; ++i)
    {
        const Bank& bank = *getBank (i);
        // An existing file counts as written, so the loop goes on past it; only a failed write
        // ends it.
        written = writeTextFileIfAbsent (folder.getChildFile (getFileName (bank)), getText (bank));
        if (!written)
            break;
    }
    return written;
}

bool installFactoryBanks()
{
    return installFactoryBanks (getInstaller().folder);
}

void loadBanks (Vantor::juce_ext::AudioApplication& application, const File& folder,
                const Vantor::Program& defaultProgram, const std::function<void (Vantor::ProgramBank&)>& upgrade)
{
    using Vantor::ProgramBank;
    Vantor::juce_ext::AudioApplication::CollectionChange change (application);
    auto& banks = application.getProgramBankAggregator();
    const auto* descriptor = application.getDescriptor();
    const String defaultName (Vantor::juce_ext::AudioApplication::defaultName);

    bool found = false;
    if (folder.existsAsDirectory())
    {
        // The entries are gathered and sorted first, since a directory gives no fixed order and
        // the order decides which duplicate stays.
        Vantor::Array<File> entries;
        for (auto iterator = folder.getDirectoryIterator(); iterator.hasNext();)
        {
            const File entry = iterator.next();
            if (!(entry.getFileName() == String (".")) && !(entry.getFileName() == String ("..")))
                entries.add (entry);
        }
        entries.sort (File::CaseInsensitiveTypeAndNameComparator::getInstance());

        for (int i = 0; i < entries.size(); ++i)
        {
            const File& entry = entries.getReference (i);
            if (!(entry.getFileExtension (true) == String (extension)))
                continue;
            ProgramBank bank (defaultName, defaultProgram, descriptor);
            const Vantor::Result read = bank.readFromFile (entry, application.getMissingEntryListener());
            if (!read.success)
            {
                printLine (String ("Skipped bank file '") + entry.getPath() + "': " + read.message);
                continue;
            }
            // The bank read later in sorted order wins over an earlier one of the same name.
            const int existing = banks.indexOfBank (bank.getName());
            // With a.bank and b.bank both naming their bank X, the bank from b.bank remains.
            if (existing >= 0)
                banks.removeBank (existing);
            banks.addBank (bank, false);
        }
        // Looked up after the loop, because removing a bank can shift the indices of others.
        const int first = banks.indexOfBank (String (firstBankName));
        if (first >= 0)
        {
            banks.setCurrentBankIndex (first);
            found = true;
        }
    }
    // Reached also when other banks were loaded but the first factory bank was not.
    if (!found)
    {
        banks.addBank (ProgramBank (defaultName, defaultProgram, descriptor), true);
        banks.setCurrentBankIndex (banks.indexOfBank (defaultName));
    }

    // The collection is complete here, so the Default bank is passed to upgrade too.
    if (upgrade)
        for (int i = 0; i < banks.getNumBanks(); ++i)
            upgrade (*banks.getBank (i));
}
} // namespace FactoryBanks

bool CRVSonmoraAFAudioProcessor::installFactoryBanks()
{
    return FactoryBanks::installFactoryBanks();
}
