#include "framework/MidiBindingActions.h"

#include "core/common/NamedVariant.h"
#include "framework/ParameterRange.h"
#include "framework/ProgramBank.h"
#include "framework/ProgramBankAggregator.h"

#include <algorithm>

namespace Vantor
{
float MidiBindingActions::controllerValue (const MidiBinding& binding, int value) noexcept
{
    const float v = std::clamp (static_cast<float> (value) / 127.0f, 0.0f, 1.0f);
    const ParameterRange range (std::min (binding.minimum, binding.maximum),
                                std::max (binding.minimum, binding.maximum));
    return range.convertFrom0to1WithTaper (binding.minimum > binding.maximum ? 1.0f - v : v);
}

float MidiBindingActions::programChangeValue (const MidiBinding& binding, float currentValue) noexcept
{
    const float lo = std::min (binding.minimum, binding.maximum);
    const float hi = std::max (binding.minimum, binding.maximum);
    return currentValue >= hi ? lo : hi;
}

float MidiBindingActions::tapValue (double averageInterval, float minimum, float maximum) noexcept
{
    const auto m = static_cast<float> (averageInterval);
    if (m > maximum)
        return 1.0f;
    if (m < minimum)
        return 0.0f;
    if (maximum <= minimum)
        return 1.0f; // m equals both ends
    return (m - minimum) / (maximum - minimum);
}

int MidiBindingActions::steppedProgramIndex (const ProgramBank& bank, bool forward)
{
    const int p = bank.getNumPrograms();
    const int f = bank.getCurrentProgramIndex();
    if (p == 0)
        return -1;

    auto step = [&] (int g) { return forward ? (g < p - 1 ? g + 1 : 0) : (g >= 1 ? g - 1 : p - 1); };
    int g = step (f);
    if (p > 1)
    {
        const String placeholder ("Default");
        int tried = 1;
        while (bank.getProgram (g)->getName().equalsIgnoreCase (placeholder))
        {
            if (tried == p)
                return -1;
            g = step (g);
            ++tried;
        }
    }
    else if (f == 0)
    {
        return -1;
    }
    return g;
}

bool MidiBindingActions::findChosenPreset (ProgramBankAggregator& banks, const Variant& data, int& bankIndex,
                                           int& programIndex)
{
    bankIndex = programIndex = -1;
    if (!data.isObject())
        return false;
    const Variant& bankName = NamedVariant::getValue (data.getMembers(), String ("Bank"));
    const Variant& presetName = NamedVariant::getValue (data.getMembers(), String ("Preset"));
    if (!bankName.isString() || !presetName.isString())
        return false;

    const String placeholder ("Default");
    String bankText = bankName.getString();
    String presetText = presetName.getString();
    if (bankText.equalsIgnoreCase (placeholder))
        bankText = String ("User Presets 1");
    if (presetText.equalsIgnoreCase (placeholder))
        presetText = String ("User Preset 1");

    const int b = banks.indexOfBank (bankText);
    if (b < 0)
        return false;
    const int program = banks.getBank (b)->indexOfProgram (presetText);
    if (program < 0)
        return false;
    bankIndex = b;
    programIndex = program;
    return true;
}
} // namespace Vantor
