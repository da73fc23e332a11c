#pragma once

#include <cstddef>
#include <cstdint>

// The cabinet data compiled into the program: the 105 built-in cabinet responses and the zipped
// microphone-position grid. Both are made at build time by tools/cabinets/generate_cabinets.py.
// Real time: constant data, readable from any thread.
namespace Vantor::EmbeddedCabinets
{
struct BuiltInEntry
{
    const char* key;      // "Cab 1" to "Cab 105"
    const char* name;     // display name
    std::int32_t category; // -1 for the matching cabinets, else 0 "Album Guitar", 1 "Album Bass", 2 "Additional Bass"
    const float* samples; // 44100 Hz
    std::int32_t numSamples;
};

constexpr std::int32_t numBuiltIns = 105;
constexpr float builtInSampleRate = 44100.0f;
extern const BuiltInEntry builtIns[numBuiltIns];

extern const std::size_t micGridArchiveSize;
extern const unsigned char micGridArchive[];
} // namespace Vantor::EmbeddedCabinets
