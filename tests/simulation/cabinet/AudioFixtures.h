/*
 * Turns a few header settings and a block of raw sample bytes into a complete audio file image.
 * Four byte writers append to a growing buffer, and the two structs use them to build the inner
 * chunks first, then wrap those in the outer one, so each size is known when it is written. Sample
 * bytes are copied as given, so a test must fill them in the byte order and width that its header
 * announces.
 */
#pragma once

// Small WAVE and AIFF files built in memory, for the readers' tests.
#include <cmath>
#include <cstdint>
#include <vector>

namespace VantorTest
{
using Bytes = std::vector<unsigned char>;

inline void put (Bytes& b, const char* s)
{
    for (int i = 0; i < 4; ++i)
        b.push_back ((unsigned char) s[i]);
}
// Low byte first: 44100 (0xAC44) in four bytes gives 44 AC 00 00. Bits above n bytes are dropped.
inline void le (Bytes& b, std::uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b.push_back ((unsigned char) (v >> (8 * i)));
}
inline void be (Bytes& b, std::uint64_t v, int n)
{
    for (int i = n - 1; i >= 0; --i)
        b.push_back ((unsigned char) (v >> (8 * i)));
}
// The size field holds the unpadded length, while an odd body gets one zero byte after it. A
// 7-byte body therefore takes 8 + 7 + 1 = 16 bytes and still says 7.
inline void chunk (Bytes& b, const char* id, const Bytes& body, bool big)
{
    put (b, id);
    big ? be (b, body.size(), 4) : le (b, body.size(), 4);
    b.insert (b.end(), body.begin(), body.end());
    if (body.size() & 1)
        b.push_back (0);
}

struct Wave
{
    int format = 1;
    int channels = 1;
    int bits = 16;
    int rate = 44100;
    bool extensible = false;
    int subFormat = 1;
    std::uint32_t mask = 4;
    int blockAlign = -1; // -1: consistent
    bool dataFirst = false;
    bool junk = false;
    bool withData = true;
    Bytes data;

    Bytes bytes() const
    {
        Bytes fmt;
        // Rounds up to whole bytes, so 12 bits take 2 bytes and 24 bits take 3.
        const int bytesPerSample = (bits - 1) / 8 + 1;
        le (fmt, extensible ? 0xFFFE : format, 2);
        le (fmt, channels, 2);
        le (fmt, rate, 4);
        le (fmt, rate * channels * bytesPerSample, 4);
        le (fmt, blockAlign >= 0 ? blockAlign : channels * bytesPerSample, 2);
        le (fmt, bits, 2);
        if (extensible)
        {
            // Counts the bytes that follow: 2 + 4 + 2 + 14 = 22.
            le (fmt, 22, 2);
            le (fmt, bits, 2);
            le (fmt, mask, 4);
            le (fmt, subFormat, 2);
            const unsigned char guid[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            fmt.insert (fmt.end(), guid, guid + 14);
        }
        Bytes body;
        put (body, "WAVE");
        if (junk)
            chunk (body, "JUNK", Bytes (7, 0x55), false);
        if (dataFirst && withData)
            chunk (body, "data", data, false);
        chunk (body, "fmt ", fmt, false);
        if (! dataFirst && withData)
            chunk (body, "data", data, false);
        Bytes file;
        chunk (file, "RIFF", body, false);
        return file;
    }
};

struct Aiff
{
    bool compressed = false;
    const char* compression = "NONE";
    int channels = 1;
    int bits = 16;
    std::uint32_t frames = 0;
    double rate = 44100.0;
    std::uint32_t offset = 0;
    Bytes data;

    Bytes bytes() const
    {
        Bytes comm;
        be (comm, channels, 2);
        be (comm, frames, 4);
        be (comm, bits, 2);
        // 80-bit extended rate
        int exponent = 0;
        // The mantissa lies in [0.5, 1), so scaling by 2^64 sets the top bit, which this format
        // stores explicitly. For 44100 the exponent is 16, written as 16 - 1 + 16383 = 16398.
        const double mantissa = std::frexp (rate, &exponent);
        const auto m = (std::uint64_t) std::ldexp (mantissa, 64);
        be (comm, (std::uint64_t) (exponent - 1 + 16383), 2);
        be (comm, m, 8);
        if (compressed)
        {
            put (comm, compression);
            comm.push_back (0);
            comm.push_back (0);
        }
        Bytes ssnd;
        be (ssnd, offset, 4);
        be (ssnd, 0, 4);
        // Filler in front of the samples; a reader that ignores the offset would take these bytes
        // for audio.
        ssnd.insert (ssnd.end(), offset, 0xEE);
        ssnd.insert (ssnd.end(), data.begin(), data.end());
        Bytes body;
        put (body, compressed ? "AIFC" : "AIFF");
        chunk (body, "COMM", comm, true);
        chunk (body, "SSND", ssnd, true);
        Bytes file;
        chunk (file, "FORM", body, true);
        return file;
    }
};

} // namespace VantorTest
