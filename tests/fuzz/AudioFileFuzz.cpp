// Decodes arbitrary bytes as WAVE or AIFF, whole, limited, past the end and header only: no input may
// crash, hang, leak or make a decoded record disagree with its counts.
#include "simulation/cabinet/AudioFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t (1) << 20))
        return 0;
    Vantor::AudioFile file;
    const std::uint32_t ranges[][2] = {{0, 0}, {0, 20000}, {3, 5}, {0xFFFFFFF0u, 0}};
    for (const auto& range : ranges)
        for (bool headerOnly : {true, false})
        {
            if (file.readMemory (data, (std::uint32_t) size, range[0], range[1], headerOnly) != 0)
                continue;
            const float* first = file.getChannelData (0, false);
            if (headerOnly && first != nullptr)
                __builtin_trap();
            if (first == nullptr)
                continue;
            // Touch the last sample of the last channel: the record must own all it claims.
            const float* last = file.getChannelData (file.getNumChannels() - 1, false);
            volatile float sink = last[file.getNumFrames() - 1];
            (void) sink;
        }
    return 0;
}
