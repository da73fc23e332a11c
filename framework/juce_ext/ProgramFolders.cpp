#include "core/AtomicFileOutputStream.h"
#include "core/DirectoryIterator.h"
#include "core/FileInputStream.h"
#include "core/JSON.h"
#include "core/common/Array.h"
#include "framework/juce_ext/AudioApplication.h"

#include <cstdio>

namespace Vantor::juce_ext
{
namespace
{
Array<File> listEntries (const File& folder, bool sorted)
{
    Array<File> entries;
    auto iterator = folder.getDirectoryIterator();
    while (iterator.hasNext())
    {
        const File entry = iterator.next();
        const String name = entry.getFileName();
        if (name == String (".") || name == String (".."))
            continue;
        entries.add (entry);
    }
    if (sorted)
        entries.sort (File::CaseInsensitiveTypeAndNameComparator::getInstance());
    return entries;
}

bool hasExtension (const File& entry, const String& extension)
{
    return entry.getFileExtension (extension.startsWith ('.')) == extension;
}

Result readDocument (const File& file, Variant& document)
{
    FileInputStream in (file);
    if (!in.getStatus().success)
        return in.getStatus();
    return JSON::parse (in.readEntireStreamAsString(), document);
}

// Trimmed, made a legal file name and without leading dots: a name from a bank never leaves its folder.
String cleanFileName (const String& name)
{
    const juce::String cleaned =
        juce::File::createLegalFileName (juce::String::fromUTF8 (name.toUTF8() != nullptr ? name.toUTF8() : "").trim())
            .trimCharactersAtStart (".");
    return String (cleaned.toRawUTF8());
}

void printLine (const String& text)
{
    std::printf ("%s\n", text.toUTF8());
    std::fflush (stdout);
}
} // namespace

void AudioApplication::loadProgramBanks (const File& folder, const String& extension, const String& defaultBankName,
                                         const Program& templateProgram)
{
    CollectionChange change (*this);
    if (folder.existsAsDirectory())
    {
        const Array<File> entries = listEntries (folder, true);
        for (int i = 0; i < entries.size(); ++i)
        {
            const File& entry = entries.getReference (i);
            if (!hasExtension (entry, extension) || !entry.existsAsFile())
                continue;
            ProgramBank bank (defaultName, templateProgram, descriptor);
            if (!bank.readFromFile (entry, getMissingEntryListener()).success)
                continue;
            bank.sortPrograms();
            banks.addBank (bank, false);
        }
        const int index = banks.indexOfBank (defaultBankName);
        if (index >= 0)
        {
            banks.setCurrentBankIndex (index);
            return;
        }
    }
    banks.addBank (ProgramBank (defaultName, templateProgram, descriptor), true);
}

void AudioApplication::loadProgramFolders (const File& folder, const String& extension, const String& defaultBankName,
                                           const Program& templateProgram)
{
    CollectionChange change (*this);
    if (folder.existsAsDirectory())
    {
        const Array<File> folders = listEntries (folder, true);
        for (int i = 0; i < folders.size(); ++i)
        {
            const File& bankFolder = folders.getReference (i);
            const String folderName = bankFolder.getFileName();
            if (!bankFolder.existsAsDirectory() || bankFolder.isHidden() || folderName.startsWith ('.'))
                continue;

            const String folderBaseName = bankFolder.getFileName (false);
            ProgramBank bank (folderName, templateProgram, descriptor);
            const Array<File> files = listEntries (bankFolder, true);
            for (int f = 0; f < files.size(); ++f)
            {
                const File& file = files.getReference (f);
                if (!hasExtension (file, extension) || !file.existsAsFile())
                    continue;
                Variant document;
                Program program (templateProgram);
                if (!readDocument (file, document).success ||
                    !program.fromJSON (document, getMissingEntryListener()).success)
                    continue;

                const String fileBaseName = file.getFileName (false);
                if (!(program.getName() == fileBaseName))
                {
                    printLine (String ("Loaded program file '")
                                   .concat (fileBaseName)
                                   .concat ("' with mismatched name '")
                                   .concat (program.getName())
                                   .concat ("'. Correcting... "));
                    program.setName (fileBaseName);
                }
                if (!(program.getBankName() == folderBaseName))
                {
                    printLine (String ("Loaded program file from folder '")
                                   .concat (folderBaseName)
                                   .concat ("' with mismatched bank name '")
                                   .concat (program.getBankName())
                                   .concat ("'. Correcting... "));
                    program.setBankName (folderBaseName);
                }
                bank.addProgram (program, false);
                if (auto* added = bank.getProgram (bank.indexOfProgram (program.getName())))
                    added->setBank (program.getBankName(), program.getVersion());
            }

            bank.sortPrograms();
            Array<int> versions;
            for (int p = 0; p < bank.getNumPrograms(); ++p)
                versions.add (bank.getProgram (p)->getVersion());
            const bool present = banks.containsBank (bank.getName());
            banks.addBank (bank, false);
            if (present)
                continue;
            if (auto* added = banks.getBank (banks.indexOfBank (bank.getName())))
                for (int p = 0; p < added->getNumPrograms() && p < versions.size(); ++p)
                    added->getProgram (p)->setBank (added->getProgram (p)->getBankName(), versions.getReference (p));
        }
        const int index = banks.indexOfBank (defaultBankName);
        if (index >= 0)
        {
            banks.setCurrentBankIndex (index);
            return;
        }
    }
    banks.addBank (ProgramBank (defaultName, templateProgram, descriptor), true);
}

bool AudioApplication::exportProgramBanksAsFolders (const File& bankFolder, const String& bankExtension,
                                                    const File& destinationFolder, const String& programExtension,
                                                    const Program& templateProgram)
{
    if (!bankFolder.existsAsDirectory())
        return true;

    const Array<File> entries = listEntries (bankFolder, false);
    for (int i = 0; i < entries.size(); ++i)
    {
        const File& entry = entries.getReference (i);
        if (!hasExtension (entry, bankExtension) || !entry.existsAsFile())
            continue;
        ProgramBank bank (defaultName, templateProgram, descriptor);
        if (!bank.readFromFile (entry, getMissingEntryListener()).success)
            continue;

        const String folderName =
            bank.getName() == String (defaultName) ? String (userBankName) : cleanFileName (bank.getName());
        const File folder = destinationFolder.getChildFile (folderName);
        folder.createDirectory();

        for (int p = 0; p < bank.getNumPrograms(); ++p)
        {
            Program copy (*bank.getProgram (p));
            const String fileName =
                copy.getName() == String (defaultName) ? String (userProgramName) : cleanFileName (copy.getName());
            copy.setBankName (folderName);
            copy.setName (fileName);
            Variant document (Variant::Type::Object);
            copy.toJSON (document);

            const File file = folder.getChildFile (fileName.concat (".").concat (programExtension));
            // Replaced atomically: a failed write leaves an earlier export's file whole.
            AtomicFileOutputStream out (file, 16384);
            out.writeText (JSON::toString (document));
            if (!out.commit().success)
            {
                printLine (
                    String ("Error creating program file '").concat (file.getPath()).concat ("' - quitting process."));
                return false;
            }
            printLine (String ("Created program file: ").concat (file.getPath()));
        }
    }
    return true;
}
} // namespace Vantor::juce_ext
