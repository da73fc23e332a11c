/*
 * Writes the header fields and then the samples byte by byte, low byte first, with one success
 * flag running through all of it. The target path is touched only once every write and the close
 * have succeeded.
 */
#pragma once

// A mono 32-bit float WAV writer (format 3, with the fact chunk that format asks for), written to
// a temporary file and renamed over the target.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Vantor::Render
{
inline bool writeWav (const std::string& path, const std::vector<double>& samples, std::uint32_t rate)
{
    const std::string temporary = path + ".tmp";
    std::FILE* f = std::fopen (temporary.c_str(), "wb");
    if (f == nullptr)
        return false;
    auto u32 = [&] (std::uint32_t v) {
        const unsigned char b[4] = {(unsigned char)v, (unsigned char)(v >> 8), (unsigned char)(v >> 16),
                                    (unsigned char)(v >> 24)};
        return std::fwrite (b, 1, 4, f) == 4;
    };
    auto u16 = [&] (std::uint16_t v) {
        const unsigned char b[2] = {(unsigned char)v, (unsigned char)(v >> 8)};
        return std::fwrite (b, 1, 2, f) == 2;
    };
    auto tag = [&] (const char* t) { return std::fwrite (t, 1, 4, f) == 4; };
    const std::uint32_t frames = (std::uint32_t)samples.size();
    const std::uint32_t dataBytes = frames * 4;
    // The RIFF size counts everything after its own field: 4 for "WAVE", 26 for fmt, 12 for fact
    // and 8 plus the data. 48000 samples give 192000 data bytes and a RIFF size of 192050.
    bool ok = tag ("RIFF") && u32 (4 + (8 + 18) + (8 + 4) + (8 + dataBytes)) && tag ("WAVE");
    ok = ok && tag ("fmt ") && u32 (18) && u16 (3) && u16 (1) && u32 (rate) && u32 (rate * 4) && u16 (4) && u16 (32) && u16 (0);
    ok = ok && tag ("fact") && u32 (4) && u32 (frames);
    ok = ok && tag ("data") && u32 (dataBytes);
    for (double s : samples)
    {
        const float v = (float)s;
        unsigned char b[4];
        static_assert (sizeof (float) == 4);
        std::uint32_t bits;
        // Copies the bit pattern of the float; a cast to an integer would convert its value
        // instead.
        __builtin_memcpy (&bits, &v, 4);
        b[0] = (unsigned char)bits;
        b[1] = (unsigned char)(bits >> 8);
        b[2] = (unsigned char)(bits >> 16);
        b[3] = (unsigned char)(bits >> 24);
        ok = ok && std::fwrite (b, 1, 4, f) == 4;
    }
    // The close comes first in the test so that it happens even after a failed write, and because
    // buffered bytes can still fail to reach the disk here.
    if (std::fclose (f) != 0 || !ok)
    {
        std::remove (temporary.c_str());
        return false;
    }
    return std::rename (temporary.c_str(), path.c_str()) == 0;
}
} // namespace Vantor::Render
