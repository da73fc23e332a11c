#pragma once

#include <cstdint>
#include <cstring>

/**
    The usage record of one processed block: plain, fixed-size data, so that the audio thread
    fills it and copies it into the report queue without allocating. Texts are zero-terminated
    UTF-8 and cut at their capacity.
*/
struct PluginProcReport
{
    static constexpr int emailCapacity = 255;
    static constexpr int packNameCapacity = 64;

    char userEmail[emailCapacity] {};
    char packName[packNameCapacity] {};
    std::uint32_t sampleRate = 0;
    std::uint32_t numSamples = 0;
    std::uint32_t instanceId = 0;
    std::int64_t timeMs = 0;

    static void copyText (char* destination, int capacity, const char* source) noexcept
    {
        const size_t n = ::strnlen (source, (size_t) capacity - 1);
        std::memcpy (destination, source, n);
        destination[n] = '\0';
    }
};
