// The legacy file names come from the built-in catalogue; kept apart so that the upgrade itself
// builds without the cabinet data.
#include "processor/ProgramUpgrade.h"

#include "simulation/cabinet/EmbeddedCabinets.h"

void ProgramUpgrade::fillLegacyCabinetNames (CabinetNames& names)
{
    namespace data = Vantor::EmbeddedCabinets;
    int positions[3] = {0, 0, 0};
    for (const auto& entry : data::builtIns)
    {
        if (entry.category < 0 || entry.category > 2)
            continue;
        const int position = ++positions[entry.category];
        names.set (legacyFileName (position, Vantor::String (entry.name)), Vantor::String (entry.key));
    }
}
