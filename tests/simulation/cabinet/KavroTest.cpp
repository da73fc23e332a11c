/*
 * Runs a convolution block end to end on WAVE files that the tests write into the temporary
 * directory. A list of float samples becomes a 16-bit file, and its path goes either to the static
 * loader, which returns the prepared response, or to the block through its path metadata. The
 * checks then cover length, level and sign of the response, the messages for refused files, and
 * how parameters arrive in the cabinet stage. At the end a loaded block goes through the shared
 * processing properties in two channel shapes.
 */
#include "simulation/cabinet/Kavro.h"

#include "tests/effects/ProcessingBlockProperties.h"
#include "tests/simulation/cabinet/AudioFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

using Kavro = Vantor::Kavro<float, 1, 1>;
using Vantor::String;
using Vantor::Variant;
using namespace VantorTest;

namespace
{
// Removes the process's files when it exits, so repeated runs leave nothing behind.
struct WrittenFiles
{
    std::vector<std::string> paths;
    ~WrittenFiles()
    {
        for (const auto& p : paths)
            std::remove (p.c_str());
    }
};

// CTest runs each test in a process of its own, side by side: every process writes files of its own.
std::string writeFile (const std::string& name, const Bytes& bytes)
{
    // Built on the first call and destroyed at normal process exit, which is when the files go. A
    // test may delete its own file earlier: the second removal then fails without effect.
    static WrittenFiles written;
    // The process number separates parallel tests, but within one process the name alone decides:
    // writing the same name twice replaces the first file.
    const std::string path = testing::TempDir() + std::to_string ((long) getpid()) + "-" + name;
    written.paths.push_back (path);
    std::FILE* f = std::fopen (path.c_str(), "wb");
    std::fwrite (bytes.data(), 1, bytes.size(), f);
    std::fclose (f);
    return path;
}

std::string writeWave (const std::string& name, const std::vector<float>& samples, int rate)
{
    Wave w;
    w.rate = rate;
    // Samples must lie within -1 to 1, or the 16-bit cast would change them. The step through the
    // signed type keeps the two's complement bits: -0.9 becomes -29490 and is stored as 36046.
    for (float v : samples)
        le (w.data, (std::uint16_t) (std::int16_t) std::lround (v * 32767.0f), 2);
    return writeFile (name, w.bytes());
}

// The sine is zero at sample 0, so h[0] is exactly first, and the tail stays below 0.3 in size. A
// first of 0.9 is therefore the maximum, and -0.9 is a minimum that comes before the tail's
// maximum near sample 8.
std::vector<float> decaying (int n, float first)
{
    std::vector<float> h ((std::size_t) n);
    for (int i = 0; i < n; ++i)
        h[(std::size_t) i] = (i == 0 ? first : 0.0f) + 0.3f * std::exp (-0.01f * (float) i) * std::sin (0.2f * (float) i);
    return h;
}

// Sum of the absolute sample values, the measure by which the loader levels a response.
double magnitudeSum (const std::vector<float>& h)
{
    double s = 0;
    for (float v : h)
        s += std::fabs ((double) v);
    return s;
}

Vantor::Result setPath (Kavro& k, const std::string& path)
{
    return k.setMetadata ("IRPath0", Variant (String (path.c_str())));
}
} // namespace

TEST (Kavro, LoadsConvertsAndLevelsAResponse)
{
    const auto path = writeWave ("kavro-48k.wav", decaying (1000, 0.9f), 48000);
    std::vector<float> h;
    ASSERT_TRUE (Kavro::loadResponse (path.c_str(), 44100.0f, h).success);
    // 1000 samples at 48000 Hz last as long as 918.75 at 44100 Hz, which gives 919 whole samples.
    EXPECT_EQ (h.size(), 919u);
    EXPECT_NEAR (magnitudeSum (h), 4.0, 1e-3);

    // The file already has the target rate, so conversion cannot explain a shorter result: 30000
    // samples come back as 20000 because of the length limit.
    const auto same = writeWave ("kavro-long.wav", decaying (30000, 0.9f), 44100);
    ASSERT_TRUE (Kavro::loadResponse (same.c_str(), 44100.0f, h).success);
    EXPECT_EQ (h.size(), 20000u);
    EXPECT_GT (h[0], 0.0f);
}

TEST (Kavro, TurnsOverAResponseWhoseMinimumComesFirst)
{
    std::vector<float> h;
    ASSERT_TRUE (Kavro::loadResponse (writeWave ("kavro-neg.wav", decaying (200, -0.9f), 44100).c_str(), 44100.0f, h).success);
    EXPECT_GT (h[0], 0.0f);
    std::vector<float> single (50, 0.0f);
    // One sample of -0.5 makes the magnitude sum 0.5, so levelling to 4 multiplies by 8 and gives
    // -4.
    single[3] = -0.5f;
    ASSERT_TRUE (Kavro::loadResponse (writeWave ("kavro-one.wav", single, 44100).c_str(), 44100.0f, h).success);
    EXPECT_NEAR (h[3], -4.0f, 1e-3f); // both the maximum and the minimum at sample 0: the sign stays
}

TEST (Kavro, RefusesFilesItCannotPlayWithTheirMessages)
{
    Kavro k ("Convolver1L", 44100.0f);
    // Named the way writeFile names its files but not written, so the path is sure to lead
    // nowhere.
    const std::string missing = testing::TempDir() + std::to_string ((long) getpid()) + "-kavro-missing.wav";
    const std::string text = writeFile ("kavro-text.wav", {'h', 'e', 'l', 'l', 'o'});
    Wave empty;
    const std::string emptyPath = writeFile ("kavro-empty.wav", empty.bytes());
    // All samples are zero, so the magnitude sum is zero and no factor could bring it to the level
    // of 4.
    const std::string silent = writeWave ("kavro-silent.wav", std::vector<float> (100, 0.0f), 44100);
    struct Case
    {
        std::string path, suffix;
    } cases[] = {{missing, " does not exist"},
                 {text, " is not a valid audio format"},
                 {emptyPath, " is empty"},
                 {silent, " holds no usable signal"}};
    for (const auto& c : cases)
    {
        // The same block takes all four paths in turn, so a refused path that was stored would
        // also show up in the cases after it.
        const auto result = setPath (k, c.path);
        EXPECT_FALSE (result.success) << c.path;
        EXPECT_EQ (result.message, String (("File: " + c.path + c.suffix).c_str()));
        EXPECT_EQ (k.getMetadataValue ("IRPath0").getString(), String ("")) << "a refused path is not stored";
    }
    EXPECT_TRUE (setPath (k, "").success);
    // The index is the digit after the prefix. A key with no digit, or with a letter in its place,
    // gives -1.
    EXPECT_EQ (Vantor::getIRPathKeyIndex ("IRPath0"), 0);
    EXPECT_EQ (Vantor::getIRPathKeyIndex ("IRPath"), -1);
    EXPECT_EQ (Vantor::getIRPathKeyIndex ("IRPathX"), -1);
}

TEST (Kavro, AFileThatFailsOnReloadKeepsTheResponsePlaying)
{
    const auto path = writeWave ("kavro-reload.wav", decaying (300, 0.9f), 44100);
    Kavro k ("Convolver1L", 44100.0f);
    k.setMaximumBlockSize (256);
    ASSERT_TRUE (setPath (k, path).success);
    // The file has to go after the successful load and before the rate change, so that the reload
    // is what fails.
    std::remove (path.c_str());
    k.setSampleRate (48000.0f); // reloads, fails, keeps the response
    const auto& convolver = k.getChannelPair().getCabinet (0).getLatestConvolver();
    // 300 samples were loaded. The bound is loose on purpose of the check: it asks that a response
    // of real length is still there, not for an exact count.
    EXPECT_GT (convolver.getImpulseLength(), 64);
}

TEST (Kavro, ParametersReachThePair)
{
    Kavro k ("Convolver1L", 44100.0f);
    auto& cab = k.getChannelPair().getCabinet (0);
    k.setParameter (Kavro::HpfFrequency, 0.0f);
    EXPECT_EQ (cab.getHighPass().mix, 1.0f); // applied by the next block
    // The input is silence because the output does not matter here; the block is run so that the
    // pending filter setting is taken over.
    std::vector<float> x (64, 0.0f), y (64);
    k.setMaximumBlockSize (64);
    k.processMono (x.data(), y.data(), 64);
    EXPECT_EQ (cab.getHighPass().mix, 0.0f);
    EXPECT_FLOAT_EQ (cab.getHighPass().frequency, 10.0f);
    // Zero is the special setting that takes the filter out of the signal (mix 0). The smallest
    // step above it brings the mix back to 1, again with the next block.
    k.setParameter (Kavro::HpfFrequency, 0.001f);
    k.processMono (x.data(), y.data(), 64);
    EXPECT_EQ (cab.getHighPass().mix, 1.0f);

    k.setParameter (Kavro::InputLevel, 1.0f);
    // Full level is +18 dB, a factor of 10^0.9 or about 7.94. Unlike the filter setting, it is in
    // place without a block being run.
    EXPECT_NEAR (cab.inputGain.load(), std::pow (10.0f, 0.9f), 1e-4f);
    k.setParameter (Kavro::Phase, 1.0f);
    // Phase has no field of its own in this check: it is carried as the sign of the input gain, so
    // code that reads the gain must expect negative values.
    EXPECT_LT (cab.inputGain.load(), 0.0f);

    k.setParameter (Kavro::Status, 0.0f);
    EXPECT_EQ (k.getChannelPair().getState(), Vantor::ProcessingMode::Mute);
    // Status is still 0 at this point, so Solo overrides the mute rather than clearing it.
    k.setParameter (Kavro::Solo, 1.0f);
    EXPECT_EQ (k.getChannelPair().getState(), Vantor::ProcessingMode::Active);
}

namespace
{
std::unique_ptr<Vantor::AudioProcessor> loadedKavro (int shape)
{
    // Static, so the file is written once and shared by the blocks made here. It is at 48000 Hz
    // while the block runs at 44100 Hz, which brings rate conversion into the property checks.
    static const auto path = writeWave ("kavro-props.wav", decaying (900, 0.9f), 48000);
    auto k = std::make_unique<Kavro> ("Convolver1L", 44100.0f);
    k->setMaximumBlockSize (512);
    k->setShape (shape);
    setPath (*k, path);
    k->setParameter (Kavro::Resonance, 0.5f);
    k->setParameter (Kavro::HpfFrequency, 0.2f);
    return k;
}
} // namespace

// The cases hold functions rather than finished blocks, so a block is built when the property
// suite asks for one.
VANTOR_PROCESSING_BLOCK_PROPERTIES (
    KavroProperties,
    ::testing::Values (VantorTest::BlockCase ("mono", [] { return loadedKavro (Vantor::ChannelShape::Mono); })
                           .withSplitTolerance (1e-5),
                       VantorTest::BlockCase ("dual", [] { return loadedKavro (Vantor::ChannelShape::Dual); })
                           .withSplitTolerance (1e-5)));
