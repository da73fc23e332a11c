// Opens arbitrary bytes as a microphone-grid archive: no input may crash, hang or leak, and a loaded
// set never holds a slot shorter than its response length.
#include "simulation/cabinet/Lorvex4CabinetHandler.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    Vantor::ZipFile zip (data, (std::int64_t) size);
    Vantor::Lorvex4CabinetHandler handler (zip);
    if (const auto* set = handler.getIRSet())
        for (const float* slot : set->slots)
            if (slot != nullptr)
            {
                volatile float sink = slot[set->ns - 1];
                (void) sink;
            }
    return 0;
}
