/*
 * Reads WAVE and AIFF audio, integer samples of up to 32 bits or 32-bit floats, into one float
 * block that holds the channels one after another. readFile and readMemory open a stream and note
 * the requested range; readStream picks a parser by the first four bytes. The parser collects a
 * Layout, leaves the stream at the first sample byte and calls finish, which applies the range,
 * decodes and sets the members. Reloading goes through releaseSamples, which waits while a caller
 * of getChannelData has busy raised.
 */
#include "simulation/cabinet/AudioFile.h"

#include "core/File.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <thread>

namespace Vantor
{
namespace
{
// Results of a read. Input too short for its first four bytes counts as notAudio, while one that
// ends inside a header is corrupt.
constexpr int ok = 0;
constexpr int noInput = -1;
constexpr int corrupt = -2;
constexpr int notAudio = -6;
constexpr int unsupported = -7;
constexpr int noRawMemory = -10;
constexpr int noSampleMemory = -11;

bool readBytes (std::FILE* f, void* into, std::size_t n) { return std::fread (into, 1, n, f) == n; }

// Seeking past the end of a file succeeds, so an oversized chunk shows up only when the next read
// fails.
bool skip (std::FILE* f, std::int64_t n) { return n == 0 || fseeko (f, (off_t) n, SEEK_CUR) == 0; }

// Builds the value by shifts, so the result does not depend on the byte order of the machine; v is
// left alone on failure.
bool readU16 (std::FILE* f, bool big, std::uint32_t& v)
{
    unsigned char b[2];
    if (! readBytes (f, b, 2))
        return false;
    v = big ? (std::uint32_t (b[0]) << 8 | b[1]) : (std::uint32_t (b[1]) << 8 | b[0]);
    return true;
}

bool readU32 (std::FILE* f, bool big, std::uint32_t& v)
{
    unsigned char b[4];
    if (! readBytes (f, b, 4))
        return false;
    v = big ? (std::uint32_t (b[0]) << 24 | std::uint32_t (b[1]) << 16 | std::uint32_t (b[2]) << 8 | b[3])
            : (std::uint32_t (b[3]) << 24 | std::uint32_t (b[2]) << 16 | std::uint32_t (b[1]) << 8 | b[0]);
    return true;
}

bool readId (std::FILE* f, char (&id)[4]) { return readBytes (f, id, 4); }

// Compares exactly four bytes, as id has no terminator; the trailing space in "fmt " therefore
// counts.
bool is (const char (&id)[4], const char* want) { return std::memcmp (id, want, 4) == 0; }

// Walks the chunks from the current position until `want`; leaves the stream at its size field.
bool findChunk (std::FILE* f, const char* want, bool big)
{
    // Ends on any input, because every turn that goes on consumes at least the eight bytes of a
    // chunk header.
    for (;;)
    {
        char id[4];
        if (! readId (f, id))
            return false;
        if (is (id, want))
            return true;
        std::uint32_t size = 0;
        if (! readU32 (f, big, size))
            return false;
        // Chunks are padded to even length: a size of 5 skips 6 bytes. The 64-bit sum keeps a size
        // of 0xFFFFFFFF from wrapping to 0.
        const std::int64_t padded = std::int64_t (size) + (size & 1u);
        if (! skip (f, padded))
            return false;
    }
}

// Bytes from the current position to the end, or -1.
std::int64_t bytesLeft (std::FILE* f)
{
    const off_t here = ftello (f);
    if (here < 0 || fseeko (f, 0, SEEK_END) != 0)
        return -1;
    const off_t end = ftello (f);
    // Goes back to where it started, since finish reads the samples from that position next.
    if (fseeko (f, here, SEEK_SET) != 0 || end < here)
        return -1;
    return std::int64_t (end - here);
}

float decodeInt (const unsigned char* p, std::uint32_t bytes, bool big)
{
    switch (bytes)
    {
        case 1:
            // WAVE bytes are unsigned around 128, AIFF bytes are signed.
            return big ? float (std::int8_t (p[0])) * 0.0078125f : float (int (p[0]) - 128) * 0.0078125f;
        case 2:
        {
            const std::uint16_t u = big ? std::uint16_t (p[0] << 8 | p[1]) : std::uint16_t (p[1] << 8 | p[0]);
            // Dividing by 32768 maps the range to -1 up to just under 1: -32768 gives -1.0 and
            // 32767 gives 0.99997.
            return float (std::int16_t (u)) * (1.0f / 32768.0f);
        }
        case 3:
        {
            const std::uint32_t u = big ? (std::uint32_t (p[0]) << 16 | std::uint32_t (p[1]) << 8 | p[2])
                                        : (std::uint32_t (p[2]) << 16 | std::uint32_t (p[1]) << 8 | p[0]);
            // Extends the sign of 24 bits by hand: 0xFFFFFF becomes 16777215 - 16777216 = -1.
            const std::int32_t s = (u & 0x800000u) ? std::int32_t (u) - 0x1000000 : std::int32_t (u);
            return float (s) * (1.0f / 8388608.0f);
        }
        default:
        {
            const std::uint32_t u = big ? (std::uint32_t (p[0]) << 24 | std::uint32_t (p[1]) << 16
                                           | std::uint32_t (p[2]) << 8 | p[3])
                                        : (std::uint32_t (p[3]) << 24 | std::uint32_t (p[2]) << 16
                                           | std::uint32_t (p[1]) << 8 | p[0]);
            // A float cannot hold 31 significant bits, so the largest positive value rounds to
            // exactly 1.0.
            return float (std::int32_t (u)) * (1.0f / 2147483648.0f);
        }
    }
}

float decodeFloat (const unsigned char* p, bool big)
{
    const std::uint32_t u = big ? (std::uint32_t (p[0]) << 24 | std::uint32_t (p[1]) << 16 | std::uint32_t (p[2]) << 8 | p[3])
                                : (std::uint32_t (p[3]) << 24 | std::uint32_t (p[2]) << 16 | std::uint32_t (p[1]) << 8 | p[0]);
    float v;
    // Copies the bits rather than casting the pointer, which the aliasing rules forbid. Nothing is
    // clamped: values beyond 1 pass through as stored.
    std::memcpy (&v, &u, sizeof v);
    return v;
}

// The 80-bit extended sample rate of an AIFF "COMM" chunk, rounded to whole hertz. A rate that is
// infinite, negative or past 32 bits has no meaning: it reads as 0, which callers refuse.
std::uint32_t extendedRate (const unsigned char (&x)[10])
{
    const int exponent = ((x[0] & 0x7F) << 8) | x[1];
    if (exponent >= 0x7FFF || (x[0] & 0x80) != 0)
        return 0;
    const std::uint32_t hi = std::uint32_t (x[2]) << 24 | std::uint32_t (x[3]) << 16 | std::uint32_t (x[4]) << 8 | x[5];
    const std::uint32_t lo = std::uint32_t (x[6]) << 24 | std::uint32_t (x[7]) << 16 | std::uint32_t (x[8]) << 8 | x[9];
    // The exponent bias is 16383 and the mantissa has its integer bit on top, hence 16383 + 31 for
    // the high word and 16383 + 63 for the low. For 44100 Hz the exponent is 16398 and hi is 44100
    // * 65536, so the shift of -16 gives 44100; adding 0.5 makes the final cast round.
    const double value = std::ldexp (double (hi), exponent - 16414) + std::ldexp (double (lo), exponent - 16446) + 0.5;
    if (! (value < 4294967296.0))
        return 0;
    return std::uint32_t (value);
}
} // namespace

// What a parser hands to finish. frames counts the whole file, before start and limit are applied,
// and mask stays 0 unless an extensible WAVE header supplies one.
struct AudioFile::Layout
{
    bool isFloat = false;
    std::uint32_t bytesPerSample = 0;
    std::uint32_t channels = 0;
    std::uint32_t frames = 0;
    std::uint32_t rate = 0;
    std::uint32_t mask = 0;
    std::uint32_t bits = 0;
};

// The block comes from malloc in finish, so it is freed rather than deleted.
AudioFile::~AudioFile() { std::free (samples); }

int AudioFile::readFile (const char* utf8Path, std::uint32_t startFrame, std::uint32_t maxFrames, bool headerOnly)
{
    if (utf8Path == nullptr || *utf8Path == 0)
        return noInput;
    stream = std::fopen (utf8Path, "rb");
    if (stream == nullptr)
        return noInput;
    // The request travels in members, because the parsers between here and finish take no
    // arguments. A maximum of 0 means no limit.
    requestedStart = startFrame;
    requestedMax = maxFrames;
    requestedHeaderOnly = headerOnly;
    const int result = readStream();
    std::fclose (stream);
    stream = nullptr;
    return result;
}

int AudioFile::readMemory (const void* bytes, std::uint32_t size, std::uint32_t startFrame, std::uint32_t maxFrames,
                           bool headerOnly)
{
    // A first byte of zero is refused before any temporary file is written; neither "RIFF" nor
    // "FORM" could begin with it.
    if (bytes == nullptr || size == 0 || *static_cast<const unsigned char*> (bytes) == 0)
        return noInput;
    // Going through a stream lets the same parsers serve memory and files.
    stream = File::writeToTemporaryFile (bytes, size);
    if (stream == nullptr)
        return noInput;
    requestedStart = startFrame;
    requestedMax = maxFrames;
    requestedHeaderOnly = headerOnly;
    const int result = readStream();
    std::fclose (stream);
    stream = nullptr;
    return result;
}

const float* AudioFile::getChannelData (std::uint32_t channel, bool hold)
{
    if (channel >= numChannels)
    {
        busy.store (false, std::memory_order_release);
        return nullptr;
    }
    // Each channel is one run of numFrames floats: with 1000 frames, channel 1 starts at index
    // 1000.
    const float* first = samples + std::size_t (channel) * numFrames;
    if (hold && busy.load (std::memory_order_acquire))
        return first;
    busy.store (hold, std::memory_order_release);
    if (! valid.load (std::memory_order_acquire))
    {
        // A refused hold must be lowered again, or the next releaseSamples would spin without end.
        // valid is also false after a header-only read and for zero frames.
        busy.store (false, std::memory_order_release);
        return nullptr;
    }
    return first;
}

int AudioFile::readStream()
{
    char id[4];
    if (! readId (stream, id))
        return notAudio;
    if (is (id, "RIFF"))
        return readWave();
    if (is (id, "FORM"))
        return readAiff();
    return notAudio;
}

int AudioFile::readWave()
{
    char form[4];
    // Skips the overall size field, which is not used; the real length is checked against the file
    // in finish.
    if (! skip (stream, 4) || ! readId (stream, form))
        return corrupt;
    if (! is (form, "WAVE"))
        return notAudio;
    if (! findChunk (stream, "fmt ", false))
        return corrupt;

    std::uint32_t chunkSize, format, channels, rate, byteRate, blockAlign, bits;
    if (! readU32 (stream, false, chunkSize) || ! readU16 (stream, false, format) || ! readU16 (stream, false, channels)
        || ! readU32 (stream, false, rate) || ! readU32 (stream, false, byteRate) || ! readU16 (stream, false, blockAlign)
        || ! readU16 (stream, false, bits))
        return corrupt;
    std::uint32_t mask = 0;
    // In the extensible form the true format code opens the sub-format identifier, behind the
    // extension size, the valid bits and the channel mask.
    if (format == 0xFFFE)
    {
        if (! skip (stream, 4) || ! readU32 (stream, false, mask) || ! readU16 (stream, false, format))
            return corrupt;
    }
    if (format != 1 && format != 3)
        return unsupported;
    if (bits == 0 || channels == 0)
        return corrupt;
    // Rounds bits up to whole bytes: 12 gives 2 and 24 gives 3. A bit count of 0 would wrap here,
    // so it is refused above.
    const std::uint32_t bytes = (bits - 1) / 8 + 1;
    // Refuses samples stored in wider slots, such as 24-bit stereo with a block of 8 bytes instead
    // of 6.
    if (channels * bytes != blockAlign || bytes > 4)
        return unsupported;

    std::uint32_t dataSize = 0;
    // Searches again from the first chunk, behind the 12 header bytes, because the format chunk
    // was read only in part and its end is not known here.
    if (fseeko (stream, 12, SEEK_SET) != 0 || ! findChunk (stream, "data", false) || ! readU32 (stream, false, dataSize))
        return corrupt;

    Layout layout;
    layout.isFloat = format == 3 && bytes == 4;
    layout.bytesPerSample = bytes;
    layout.channels = channels;
    // Rounds down, dropping an incomplete last frame: 1003 bytes of 16-bit stereo give 250 frames.
    layout.frames = dataSize / bytes / channels;
    layout.rate = rate;
    layout.mask = mask;
    layout.bits = bits;
    return finish (layout, false);
}

int AudioFile::readAiff()
{
    char form[4];
    if (! skip (stream, 4) || ! readId (stream, form))
        return corrupt;
    const bool compressed = is (form, "AIFC");
    if (! compressed && ! is (form, "AIFF"))
        return notAudio;
    if (! findChunk (stream, "COMM", true))
        return corrupt;

    std::uint32_t chunkSize, channels, frames, bits;
    unsigned char extended[10];
    if (! readU32 (stream, true, chunkSize) || ! readU16 (stream, true, channels) || ! readU32 (stream, true, frames)
        || ! readU16 (stream, true, bits) || ! readBytes (stream, extended, 10))
        return corrupt;
    bool isFloat = false;
    if (compressed)
    {
        char type[4];
        if (! readId (stream, type))
            return corrupt;
        if (is (type, "FL32") || is (type, "fl32"))
            isFloat = true;
        else if (! is (type, "NONE"))
            return unsupported;
    }
    if (bits == 0 || channels == 0)
        return corrupt;
    const std::uint32_t bytes = (bits - 1) / 8 + 1;
    if (bytes > 4 && ! isFloat)
        return unsupported;
    // A file without frames may lack the sound chunk, so it is looked for only when there is
    // something to read.
    if (frames != 0)
    {
        std::uint32_t offset = 0;
        // Passes the chunk size, reads the offset, then skips the block size and the offset bytes
        // to reach the first sample.
        if (fseeko (stream, 12, SEEK_SET) != 0 || ! findChunk (stream, "SSND", true) || ! skip (stream, 4)
            || ! readU32 (stream, true, offset) || ! skip (stream, 4 + std::int64_t (offset)))
            return corrupt;
    }

    Layout layout;
    layout.isFloat = isFloat;
    // Float samples take four bytes whatever bit count the header names.
    layout.bytesPerSample = isFloat ? 4 : bytes;
    layout.channels = channels;
    layout.frames = frames;
    layout.rate = extendedRate (extended);
    layout.bits = bits;
    return finish (layout, true);
}

int AudioFile::finish (const Layout& layout, bool bigEndian)
{
    std::uint32_t frames = layout.frames;
    const std::int64_t frameBytes = std::int64_t (layout.channels) * layout.bytesPerSample;
    // A start at or past the end leaves zero frames, which still succeeds. With 1000 frames, start
    // 300 and limit 500, 700 remain and 500 are read.
    if (requestedStart < frames)
    {
        frames -= requestedStart;
        if (! skip (stream, std::int64_t (requestedStart) * frameBytes))
            return corrupt;
    }
    else
        frames = 0;
    if (requestedMax != 0 && frames > requestedMax)
        frames = requestedMax;

    const std::int64_t count = std::int64_t (frames) * layout.channels;
    float* decoded = nullptr;
    if (count != 0 && ! requestedHeaderOnly)
    {
        const std::int64_t rawBytes = count * layout.bytesPerSample;
        // A header may promise more than the file holds: never allocate for bytes that are not there.
        if (bytesLeft (stream) < rawBytes)
            return corrupt;
        if (rawBytes > maxDataBytes)
            return noRawMemory;
        auto* raw = new (std::nothrow) unsigned char[(std::size_t) rawBytes];
        if (raw == nullptr)
            return noRawMemory;
        // The raw bytes are read in full before the old samples go, so failures up to here leave
        // the previous audio and its description in place.
        if (! readBytes (stream, raw, (std::size_t) rawBytes))
        {
            delete[] raw;
            return corrupt;
        }
        releaseSamples();
        decoded = static_cast<float*> (std::malloc ((std::size_t) count * sizeof (float)));
        if (decoded == nullptr)
        {
            delete[] raw;
            // The old block is already gone, so the frame count must not describe it any longer.
            numFrames = 0;
            return noSampleMemory;
        }
        const std::uint32_t channels = layout.channels;
        const unsigned char* p = raw;
        for (std::uint32_t i = 0; i < frames; ++i)
            for (std::uint32_t c = 0; c < channels; ++c, p += layout.bytesPerSample)
                decoded[std::size_t (c) * frames + i] = layout.isFloat ? decodeFloat (p, bigEndian)
                                                                       : decodeInt (p, layout.bytesPerSample, bigEndian);
        delete[] raw;
    }
    else
        releaseSamples();

    samples = decoded;
    numFrames = frames;
    bitsPerSample = std::int16_t (layout.bits);
    numChannels = std::uint16_t (layout.channels);
    sampleRate = layout.rate;
    channelMask = layout.mask;
    // Raised last, once the pointer and sizes are set. A header-only read leaves it false but
    // still reports the frame count after start and limit.
    valid.store (frames != 0 && decoded != nullptr, std::memory_order_release);
    return ok;
}

void AudioFile::releaseSamples()
{
    valid.store (false, std::memory_order_release);
    // Waits until a getChannelData call lowers busy, so a thread must give up its own hold before
    // it loads again, or it waits for itself.
    while (busy.load (std::memory_order_acquire))
        std::this_thread::yield();
    std::free (samples);
    samples = nullptr;
}
} // namespace Vantor
