#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// FNV-1a over the samples' bits: pins a render bit for bit in a few digits.
inline std::uint64_t hashOf (const std::vector<double>& y, std::uint64_t h = 1469598103934665603ull)
{
    for (double v : y)
    {
        std::uint64_t bits;
        std::memcpy (&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return h;
}
