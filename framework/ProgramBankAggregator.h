#pragma once

#include "core/common/Set.h"
#include "framework/ApplicationDescriptor.h"
#include "framework/JSONConvertible.h"
#include "framework/ProgramBank.h"

namespace Vantor
{
// Every bank of the application, held by value, with a current bank. The set never holds two banks
// whose names are equal ignoring case. Pointers returned by getBank stay valid until banks are
// added, removed or cleared.
// Not synchronised: used from one thread at a time (the message thread).
class ProgramBankAggregator : public JSONConvertible
{
public:
    explicit ProgramBankAggregator (const ApplicationDescriptor* descriptor);
    ~ProgramBankAggregator() override;

    // A bank of a name already present is not taken (the present one stays and, with select, becomes
    // current); otherwise a copy is appended and becomes current with select or when none was.
    void addBank (const ProgramBank& bank, bool select);
    bool containsBank (const String& name) const { return indexOfBank (name) >= 0; }
    // Ignoring case; -1 for an empty name or none.
    int indexOfBank (const String& name) const;
    // Null for an index outside the collection.
    ProgramBank* getBank (int index);
    int getNumBanks() const noexcept { return banks.size(); }
    // Null when the current index names no bank.
    ProgramBank* getCurrentBank() { return getBank (currentBankIndex); }
    int getCurrentBankIndex() const noexcept { return currentBankIndex; }
    void setCurrentBankIndex (int index) noexcept { currentBankIndex = index; }
    // Removes every bank; the current index is left as it was.
    void clear();
    void removeBank (int index);
    const ApplicationDescriptor* getDescriptor() const noexcept { return descriptor; }

    void toJSON (Variant& object) const override;
    Result fromJSON (const Variant& document) override;

private:
    Set<ProgramBank> banks;
    int currentBankIndex = -1;
    const ApplicationDescriptor* descriptor;
};
} // namespace Vantor
