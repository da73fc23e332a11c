/*
 * Feeds WAVE and AIFF images built in memory to an audio file reader and checks the decoded
 * samples, the header values and the result codes. A read returns 0 or a negative code; on success
 * the samples are floats stored planar, one channel after the other. Other tests cover what
 * survives a failed read, how a caller holds the samples against the next read, and reading by
 * path.
 */
#include "simulation/cabinet/AudioFile.h"
#include "tests/simulation/cabinet/AudioFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

using Vantor::AudioFile;

namespace
{
using namespace VantorTest;

// A maximum of 0 sets no limit: the read runs from the start frame to the end of the data.
int read (AudioFile& f, const Bytes& b, std::uint32_t start = 0, std::uint32_t max = 0, bool headerOnly = false)
{
    return f.readMemory (b.data(), (std::uint32_t) b.size(), start, max, headerOnly);
}

// Channel 0 carries a ramp that restarts every 1000 frames and the other channels its negative, so
// swapped channels or a wrong start frame show up in the values. Negative samples go through
// int16_t and then uint16_t, so exactly their 16 bits are written and no sign extension.
Bytes pcm16 (int frames, int channels)
{
    Bytes d;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            le (d, (std::uint16_t) (std::int16_t) (c == 0 ? i % 1000 : -(i % 1000)), 2);
    return d;
}
} // namespace

TEST (AudioFile, ReadsALimitedRangeOfAStereoWavePlanar)
{
    Wave w;
    w.channels = 2;
    w.data = pcm16 (48000, 2);
    AudioFile f;
    ASSERT_EQ (read (f, w.bytes(), 0, 20000), 0);
    EXPECT_EQ (f.getNumChannels(), 2u);
    EXPECT_EQ (f.getNumFrames(), 20000u);
    EXPECT_EQ (f.getSampleRate(), 44100u);
    const float* c0 = f.getChannelData (0, false);
    const float* c1 = f.getChannelData (1, false);
    ASSERT_NE (c0, nullptr);
    // Channel 1 begins right after the frames that were read, 20000, not after the 48000 in the
    // file.
    EXPECT_EQ (c1, c0 + 20000);
    EXPECT_FLOAT_EQ (c0[999], 999.0f / 32768.0f);
    EXPECT_FLOAT_EQ (c1[999], -999.0f / 32768.0f);

    ASSERT_EQ (read (f, w.bytes(), 47990, 0), 0);
    EXPECT_EQ (f.getNumFrames(), 10u);
    // Frame 47990 has the ramp value 990, so the first sample is 990 / 32768 = 0.0302.
    EXPECT_FLOAT_EQ (f.getChannelData (0, false)[0], float (47990 % 1000) / 32768.0f);
}

TEST (AudioFile, DecodesEverySampleFormat)
{
    struct Case
    {
        int format, bits;
        bool extensible;
        Bytes data;
        std::vector<float> expected;
    };
    // Copies the bits of the float into an integer, so its bytes are stored without a numeric
    // conversion.
    auto f32 = [] (float v) {
        std::uint32_t u;
        std::memcpy (&u, &v, 4);
        Bytes b;
        le (b, u, 4);
        return b;
    };
    // Expected values are fractions with powers of two below the line, which a float holds
    // exactly, hence the exact comparison later. 8-bit samples are unsigned around 0x80: 0xFF
    // gives (255 - 128) / 128. The 20-bit sample sits at the top of three bytes, so 0x400000 /
    // 0x800000 = 0.5.
    const Case cases[] = {
        {1, 8, false, {0x80, 0x00, 0xFF}, {0.0f, -1.0f, 127.0f / 128.0f}},
        {1, 16, false, {0x00, 0x80, 0xFF, 0x7F}, {-1.0f, 32767.0f / 32768.0f}},
        {1, 24, false, {0x00, 0x00, 0x80, 0x01, 0x00, 0x00}, {-1.0f, 1.0f / 8388608.0f}},
        {1, 20, true, {0x00, 0x00, 0x40}, {0.5f}},
        {1, 32, false, {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40}, {-1.0f, 0.5f}},
        {3, 32, false, f32 (0.25f), {0.25f}},
        {3, 32, true, f32 (-0.75f), {-0.75f}},
        {3, 16, false, {0x00, 0x40}, {0.5f}}, // a float tag with 16 bits reads as integers
    };
    for (const auto& c : cases)
    {
        Wave w;
        // Both fields get the same number because an extensible header names the sample type in
        // its sub-format.
        w.format = c.format;
        w.subFormat = c.format;
        w.extensible = c.extensible;
        w.bits = c.bits;
        w.data = c.data;
        AudioFile f;
        ASSERT_EQ (read (f, w.bytes()), 0) << c.bits;
        ASSERT_EQ (f.getNumFrames(), c.expected.size()) << c.bits;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ (f.getChannelData (0, false)[i], c.expected[i]) << c.format << "/" << c.bits << " #" << i;
        // A plain header has no field for a channel mask, so it reads as 0.
        EXPECT_EQ (f.getChannelMask(), c.extensible ? 4u : 0u);
    }
}

TEST (AudioFile, FindsChunksInAnyOrderPastExtraChunks)
{
    Wave w;
    // With the data before the format the reader cannot decode as it goes; it has to find both
    // chunks first.
    w.dataFirst = true;
    w.junk = true;
    w.data = pcm16 (5, 1);
    AudioFile f;
    ASSERT_EQ (read (f, w.bytes()), 0);
    EXPECT_EQ (f.getNumFrames(), 5u);
}

TEST (AudioFile, ReadsAiffAndAifc)
{
    Aiff a;
    a.bits = 24;
    a.frames = 2;
    a.channels = 2;
    a.offset = 3;
    // Two frames of two big-endian 24-bit samples, interleaved: -1 and 0.5, then plus and minus
    // one least significant step. Read planar, they come out as -1 and the plus step for channel
    // 0, then 0.5 and the minus step for channel 1.
    a.data = {0x80, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x01, 0xFF, 0xFF, 0xFF};
    AudioFile f;
    ASSERT_EQ (read (f, a.bytes()), 0);
    EXPECT_EQ (f.getSampleRate(), 44100u);
    EXPECT_EQ (f.getChannelMask(), 0u);
    EXPECT_EQ (f.getNumFrames(), 2u);
    const float* s = f.getChannelData (0, false);
    EXPECT_EQ (s[0], -1.0f);
    EXPECT_EQ (s[1], 1.0f / 8388608.0f);
    EXPECT_EQ (s[2], 0.5f);
    EXPECT_EQ (s[3], -1.0f / 8388608.0f);

    Aiff fl;
    fl.compressed = true;
    fl.compression = "fl32";
    fl.bits = 32;
    fl.frames = 1;
    fl.rate = 96000.0;
    // 0x3F000000, most significant byte first, is 0.5 as a 32-bit float.
    fl.data = {0x3F, 0x00, 0x00, 0x00};
    ASSERT_EQ (read (f, fl.bytes()), 0);
    EXPECT_EQ (f.getSampleRate(), 96000u);
    EXPECT_EQ (f.getChannelData (0, false)[0], 0.5f);

    fl.compression = "sowt";
    EXPECT_EQ (read (f, fl.bytes()), -7);
}

TEST (AudioFile, HeaderOnlyAndPastTheEnd)
{
    Wave w;
    w.data = pcm16 (100, 1);
    AudioFile f;
    ASSERT_EQ (read (f, w.bytes(), 0, 0, true), 0);
    EXPECT_EQ (f.getNumFrames(), 100u);
    EXPECT_EQ (f.getNumChannels(), 1u);
    // The header values are available but no samples were loaded, so callers must check the
    // pointer.
    EXPECT_EQ (f.getChannelData (0, false), nullptr);

    // Starting exactly at the end is not an error: the read returns 0 but leaves no frames, so
    // success alone does not mean that there is audio.
    ASSERT_EQ (read (f, w.bytes(), 100, 0), 0);
    EXPECT_EQ (f.getNumFrames(), 0u);
    EXPECT_FALSE (f.isValid());
}

TEST (AudioFile, RefusesBadFilesWithTheirCodes)
{
    auto wave = [] (auto change) {
        Wave w;
        w.data = pcm16 (10, 1);
        change (w);
        return w.bytes();
    };
    Bytes truncated = wave ([] (Wave&) {});
    // Cuts into the 20 data bytes and leaves 15, while the header still announces 20.
    truncated.resize (truncated.size() - 5);
    Bytes lying = wave ([] (Wave&) {});
    lying[40] = 0xFF, lying[41] = 0xFF, lying[42] = 0xFF, lying[43] = 0x7F; // data size 2 GB
    Bytes notWave = wave ([] (Wave&) {});
    // Bytes 8 to 11 hold the form type, so the file still begins with RIFF.
    std::memcpy (notWave.data() + 8, "AVI ", 4);
    Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};

    // The codes sort the failures: -1 for input that is empty or starts with a zero byte, -2 for
    // missing, short or zero-sized contents, -6 for an unknown container and -7 for a sample
    // format that is not supported. The rows with zero channels or bits set a nonzero block align,
    // so the zero in their name is the one refused.
    struct Case
    {
        const char* what;
        Bytes bytes;
        int code;
    } cases[] = {
        {"neither RIFF nor FORM", text, -6},
        {"RIFF but not WAVE", notWave, -6},
        {"no data chunk", wave ([] (Wave& w) { w.withData = false; }), -2},
        {"truncated data", truncated, -2},
        {"size beyond the file", lying, -2},
        {"zero channels", wave ([] (Wave& w) { w.channels = 0; w.blockAlign = 2; }), -2},
        {"zero bits", wave ([] (Wave& w) { w.bits = 0; w.blockAlign = 1; }), -2},
        {"compressed format", wave ([] (Wave& w) { w.format = 2; }), -7},
        {"64-bit float", wave ([] (Wave& w) { w.extensible = true; w.subFormat = 3; w.bits = 64; }), -7},
        {"inconsistent block align", wave ([] (Wave& w) { w.blockAlign = 3; }), -7},
        {"empty", Bytes {}, -1},
        {"first byte zero", Bytes {0, 'I', 'F', 'F'}, -1},
    };
    for (const auto& c : cases)
    {
        AudioFile f;
        EXPECT_EQ (read (f, c.bytes), c.code) << c.what;
        EXPECT_FALSE (f.isValid()) << c.what;
    }
}

TEST (AudioFile, AFailedReadKeepsThePreviousSamples)
{
    Wave good;
    good.data = pcm16 (10, 1);
    // A copy that differs only in its format tag, so the refusal comes from the format. It must
    // happen before the old samples are given up.
    Wave bad = good;
    bad.format = 2;
    AudioFile f;
    ASSERT_EQ (read (f, good.bytes()), 0);
    ASSERT_EQ (read (f, bad.bytes()), -7);
    EXPECT_TRUE (f.isValid());
    EXPECT_EQ (f.getNumFrames(), 10u);
    EXPECT_NE (f.getChannelData (0, false), nullptr);
}

TEST (AudioFile, HoldsAndReleasesTheSamples)
{
    Wave w;
    w.data = pcm16 (10, 1);
    AudioFile f;
    ASSERT_EQ (read (f, w.bytes()), 0);
    const float* held = f.getChannelData (0, true);
    // Asking again while holding returns the same pointer. The holds do not add up: after two of
    // them, the single request below is enough to release the samples.
    EXPECT_EQ (f.getChannelData (0, true), held);
    EXPECT_EQ (f.getChannelData (3, true), nullptr); // a channel past the last releases the hold
    EXPECT_EQ (read (f, w.bytes()), 0);             // so this read does not wait
}

TEST (AudioFile, ReadsFilesByPath)
{
    Wave w;
    w.data = pcm16 (10, 1);
    const Bytes bytes = w.bytes();
    // The process number keeps test runs that share the temporary directory from writing the same
    // file.
    const std::string path = testing::TempDir() + std::to_string ((long) getpid()) + "-audio-file-test.wav";
    std::FILE* out = std::fopen (path.c_str(), "wb");
    ASSERT_NE (out, nullptr);
    std::fwrite (bytes.data(), 1, bytes.size(), out);
    // Closing flushes the buffered bytes; the reader opens the path by itself and would otherwise
    // find the file short.
    std::fclose (out);
    AudioFile f;
    // These checks do not end the test when they fail, so the temporary file is still removed.
    EXPECT_EQ (f.readFile (path.c_str(), 0, 0, false), 0);
    EXPECT_EQ (f.getNumFrames(), 10u);
    EXPECT_EQ (f.readFile ((path + ".missing").c_str(), 0, 0, false), -1);
    EXPECT_EQ (f.readFile ("", 0, 0, false), -1);
    std::remove (path.c_str());
}
