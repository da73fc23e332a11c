#pragma once

#include "core/File.h"
#include "core/common/AbstractComparator.h"
#include "core/common/HashMap.h"
#include "core/common/OwnedPointersSet.h"
#include "core/common/Singleton.h"
#include "framework/ApplicationDescriptor.h"
#include "framework/Program.h"

namespace Vantor
{
// A named, versioned list of programs with a current program, the template program every program read
// from the bank's JSON starts from, bank-level metadata and a read-only flag. Every program that enters
// the bank is a copy stamped with the bank's name and version. Names compare ignoring case.
// Two banks are equal when their names are equal ignoring case (the collection's set relies on it).
// Not synchronised: used from one thread at a time (the message thread).
class ProgramBank
{
public:
    // Orders programs by name ignoring case.
    class ProgramComparator : public AbstractComparator<Program*>, public Singleton<ProgramComparator>
    {
    public:
        int compare (Program* const& a, Program* const& b) const override;
        bool equals (Program* const& a, Program* const& b) const override;

    private:
        friend class Singleton<ProgramComparator>;
        ProgramComparator() = default;
    };

    using MetadataMap = HashMap<String, Variant>;

    // Holds one stamped copy of the template; the version is the descriptor's.
    ProgramBank (const String& name, const Program& templateProgram, const ApplicationDescriptor* descriptor);
    // The template is a program "Default" with the descriptor's parameter count and display name as model.
    ProgramBank (const String& name, const ApplicationDescriptor* descriptor);
    ProgramBank (const ProgramBank& other);
    ProgramBank& operator= (const ProgramBank& other);
    virtual ~ProgramBank();

    bool operator== (const ProgramBank& other) const;

    // Replaces a program of the same name (ignoring case) in place, else appends; with select the
    // added program becomes current.
    void addProgram (const Program& program, bool select);
    bool containsProgram (const String& name) const { return indexOfProgram (name) >= 0; }
    // First match ignoring case; -1 for an empty name or none.
    int indexOfProgram (const String& name) const;
    // Null for an index outside the bank.
    Program* getProgram (int index) const;
    int getNumPrograms() const noexcept { return programs.size(); }
    // Null when the current index names no program.
    Program* getCurrentProgram() const { return getProgram (currentProgramIndex); }
    int getCurrentProgramIndex() const noexcept { return currentProgramIndex; }
    void setCurrentProgramIndex (int index) noexcept { currentProgramIndex = index; }
    const Program& getTemplateProgram() const noexcept { return templateProgram; }
    const ApplicationDescriptor* getDescriptor() const noexcept { return descriptor; }
    const String& getName() const noexcept { return name; }
    int getVersion() const noexcept { return version; }
    bool isReadOnly() const noexcept { return readOnly; }
    void setReadOnly (bool shouldBeReadOnly) noexcept { readOnly = shouldBeReadOnly; }
    // Refused for a read-only bank; otherwise every program is stamped again.
    void setName (const String& newName);
    void setVersion (int newVersion);
    // Returns the resulting current index.
    int removeProgram (int index);
    void removeCurrentProgram();
    // Ascending by name ignoring case; the current program stays current at its new index.
    void sortPrograms();

    MetadataMap& getMetadata() noexcept { return metadata; }
    const MetadataMap& getMetadata() const noexcept { return metadata; }

    // Adds the bank members to an object value.
    void toJSON (Variant& object) const;
    // Reads a bank document into this bank (its template and descriptor set); every program starts
    // as a copy of the template. On failure the bank keeps its name, version and programs (the
    // read-only flag and metadata may already be taken). The stored current index is held inside
    // the bank, -1 when it has no programs.
    Result fromJSON (const Variant& document, Program::MissingEntryListener* listener);

    // The whole file as text, parsed and read with fromJSON; files above 64 MiB are refused unread.
    Result readFromFile (const File& file, Program::MissingEntryListener* listener);
    // The bank document as one line of text; the file is replaced atomically, so a failed save
    // leaves the old file whole.
    Result writeToFile (const File& file) const;

private:
    Program* makeStampedCopy (const Program& program) const;
    void stampPrograms();
    void copyProgramsFrom (const ProgramBank& other);

    String name;
    int version = 0;
    OwnedPointersSet<Program> programs;
    Program templateProgram;
    int currentProgramIndex = 0;
    MetadataMap metadata;
    const ApplicationDescriptor* descriptor = nullptr;
    bool readOnly = false;
};
} // namespace Vantor
