#pragma once

#include "core/common/Array.h"
#include "framework/MidiBinding.h"

#include <atomic>
#include <cstdint>

namespace Vantor
{
// An immutable copy of the bindings that apply to each CC and PC number: the preset set of a number
// when it is not empty, otherwise the global set. MidiLearnHandler builds one on the message thread
// after every change and hands it to the audio thread by pointer; readers walk it in place.
// Real time: building allocates (message thread); every lookup is allocation- and lock-free.
class MidiBindingTable
{
public:
    // A run of bindings in set order.
    struct Bindings
    {
        const MidiBinding* first = nullptr;
        int count = 0;

        const MidiBinding* begin() const noexcept { return first; }
        const MidiBinding* end() const noexcept { return first + count; }
        int size() const noexcept { return count; }
        bool isEmpty() const noexcept { return count == 0; }
    };

    MidiBindingTable() noexcept;
    MidiBindingTable (const MidiBindingTable&) = delete;
    MidiBindingTable& operator= (const MidiBindingTable&) = delete;

    Bindings getControllerBindings (std::uint8_t number) const noexcept
    {
        return get (MidiBinding::controlChange, number);
    }
    Bindings getProgramChangeBindings (std::uint8_t number) const noexcept
    {
        return get (MidiBinding::programChange, number);
    }

    // Index of a binding of this table in its flat list, or -1 for one held elsewhere.
    int indexOf (const MidiBinding& binding) const noexcept;
    const MidiBinding& getBinding (int index) const noexcept { return bindings.getReference (index); }

private:
    friend class MidiLearnHandler;
    static constexpr int numNumbers = 256;

    Bindings get (int type, std::uint8_t number) const noexcept;

    Array<MidiBinding> bindings;
    int starts[2][numNumbers + 1];
    // Posted actions still referring to bindings of this table; it is freed only at 0.
    std::atomic<int> pendingUses{0};
};
} // namespace Vantor
