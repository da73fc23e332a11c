#pragma once

#include "core/common/Uncopyable.h"

#include <atomic>
#include <cstdint>
#include <cstdio>

namespace Vantor
{
/** A small reader of uncompressed RIFF/WAVE and AIFF/AIFC files, from a path or from bytes in
    memory, decoded whole into planar 32-bit float samples: channel c holds positions
    c * numFrames to (c + 1) * numFrames - 1. Meant for impulse responses, which are short.

    The input is untrusted: every size is computed in 64 bits and checked against what the file
    really holds before anything is allocated, and decoded data are capped at maxDataBytes.

    Result codes: 0 success; -1 no path, no file, no bytes; -2 a chunk missing, a seek failing,
    data shorter than announced, zero sample size or channels; -6 neither RIFF/WAVE nor
    FORM/AIFF/AIFC; -7 an unsupported encoding; -10 no memory (or too much) for the raw data;
    -11 no memory for the decoded samples.

    Threads: reads run on the calling thread and allocate. A consumer on another thread brackets
    its use of the samples with getChannelData (c, true) and getChannelData (c, false); a read
    that would free them waits (yielding) until the hold is released. */
class AudioFile : private Uncopyable
{
public:
    static constexpr std::int64_t maxDataBytes = std::int64_t (256) << 20;

    AudioFile() = default;
    virtual ~AudioFile();

    int readFile (const char* utf8Path, std::uint32_t startFrame, std::uint32_t maxFrames, bool headerOnly);
    int readMemory (const void* bytes, std::uint32_t size, std::uint32_t startFrame, std::uint32_t maxFrames,
                    bool headerOnly);

    /** The first sample of a channel, or null; hold marks the samples as in use until a call with
        hold false (a channel past the last also releases the hold). */
    const float* getChannelData (std::uint32_t channel, bool hold);

    std::uint32_t getNumChannels() const noexcept { return numChannels; }
    std::uint32_t getNumFrames() const noexcept { return numFrames; }
    std::uint32_t getSampleRate() const noexcept { return sampleRate; }
    std::uint32_t getChannelMask() const noexcept { return channelMask; }
    std::int16_t getBitsPerSample() const noexcept { return bitsPerSample; }
    bool isValid() const noexcept { return valid.load (std::memory_order_acquire); }

private:
    struct Layout;

    int readStream();
    int readWave();
    int readAiff();
    int finish (const Layout& layout, bool bigEndian);
    void releaseSamples();

    std::FILE* stream = nullptr;
    float* samples = nullptr;
    std::atomic<bool> valid {false};
    std::atomic<bool> busy {false};
    std::uint32_t numFrames = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t channelMask = 0;
    std::int16_t bitsPerSample = 0;
    std::uint16_t numChannels = 0;

    std::uint32_t requestedStart = 0;
    std::uint32_t requestedMax = 0;
    bool requestedHeaderOnly = false;
};
} // namespace Vantor
