#include "framework/MidiBindingTable.h"

namespace Vantor
{
MidiBindingTable::MidiBindingTable() noexcept
{
    for (auto& type : starts)
        for (int& start : type)
            start = 0;
}

MidiBindingTable::Bindings MidiBindingTable::get (int type, std::uint8_t number) const noexcept
{
    const int from = starts[type][number];
    const int to = starts[type][number + 1];
    if (to <= from)
        return {};
    return {bindings.begin() + from, to - from};
}

int MidiBindingTable::indexOf (const MidiBinding& binding) const noexcept
{
    const MidiBinding* const base = bindings.begin();
    if (base == nullptr || &binding < base || &binding >= base + bindings.size())
        return -1;
    return static_cast<int> (&binding - base);
}
} // namespace Vantor
