/*
 * Checks a wrapper that raises the sample rate in stages of two, runs inner processors at the
 * higher rate and comes back down through matching stages. The design is tested first by
 * coefficients, latency and frequency response, where stageResponse gives the theory that measured
 * signals are held against. Then the whole path is run for delay, rate changes and stereo. At the
 * end the fast kernels are compared bit for bit with a plain recurrence, referenceSections.
 */
#include "effects/PolyphaseIIROversamplerWrapper.h"
#include "tests/effects/ProcessingBlockProperties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace
{
using Vantor::ChannelShape;
using Wrapper = Vantor::PolyphaseIIROversamplerWrapper<double, 1>;
using Resampler = Vantor::PolyphaseIIR2XResampler<double, 1>;

// The inner processor: a gain, or a soft clip, with a settable latency report.
class Inner final : public Vantor::SpecializedAudioProcessor<double>
{
public:
    // The 44100 Hz given here is just a start: the wrapper retunes its inner processors to its own
    // rate times the factor.
    explicit Inner (bool clip = false, float latency = 0.0f)
        : SpecializedAudioProcessor<double> (1, 1, 44100.0f), softClip (clip), reported (latency)
    {
    }
    // Counted in samples at the rate this processor runs at, so the wrapper has to divide it by
    // the factor.
    float getActiveLatency() override { return reported; }

protected:
    // Both modes work sample by sample without memory, so any delay in a test comes from the
    // resampling stages. The using declaration below keeps the base class overloads visible, which
    // this override would otherwise hide.
    void renderMono (const double* in, double* out, int n) override
    {
        for (int i = 0; i < n; ++i)
            out[i] = softClip ? std::tanh (3.0 * in[i]) : in[i];
    }
    using SpecializedAudioProcessor<double>::renderMono;

private:
    bool softClip;
    float reported;
};

std::unique_ptr<Wrapper> makeWrapper (int factor, int shape = ChannelShape::Mono, bool clip = false,
                                      float rate = 48000.0f, int block = 512)
{
    auto w = std::make_unique<Wrapper> (Wrapper::defaultPrototypes(), rate);
    // One processor per channel. In the mono shape just the first one runs: with two clipping ones
    // in place, the output at factor 1 equals that of a single Inner.
    w->addProcessor (new Inner (clip));
    w->addProcessor (new Inner (clip));
    w->setOversamplingFactor (static_cast<unsigned> (factor));
    w->setMaximumBlockSize (block);
    w->setShape (shape);
    return w;
}

// The wrapper keeps its filter state from block to block, so the result is one continuous signal.
// The last block may be shorter: 1000 samples in blocks of 512 go as 512 and 488.
std::vector<double> runMono (Wrapper& w, const std::vector<double>& in, int block)
{
    std::vector<double> out (in.size());
    for (std::size_t at = 0; at < in.size(); at += static_cast<std::size_t> (block))
    {
        const int n = static_cast<int> (std::min<std::size_t> (static_cast<std::size_t> (block), in.size() - at));
        w.processMono (in.data() + at, out.data() + at, n);
    }
    return out;
}

// H(e^jw) of a stage at its higher rate, halved: the response of the up-down path per stage.
std::complex<double> stageResponse (const Resampler& r, double w)
{
    // Coefficients alternate between the paths, even entries for path 0 and odd ones for path 1.
    // Each makes an all-pass section in z^-2, so the paths differ in phase alone: at w = 0 they
    // add up to 1, and at w = pi the extra delay of path 1 turns its sign and the sum is 0.
    const double* c = r.getCoefficients();
    const std::complex<double> z1 = std::polar (1.0, -w), z2 = z1 * z1;
    std::complex<double> a0 (1.0), a1 (1.0);
    for (int i = 0; i < r.getCoefficientsPerPath(); ++i)
    {
        a0 *= (c[2 * i] + z2) / (1.0 + c[2 * i] * z2);
        a1 *= (c[2 * i + 1] + z2) / (1.0 + c[2 * i + 1] * z2);
    }
    return 0.5 * (a0 + z1 * a1);
}

TEST (PolyphaseIIROversamplerWrapper, StageCoefficientsMatchTheDesignTable)
{
    const Wrapper w (Wrapper::defaultPrototypes(), 48000.0f);
    ASSERT_EQ (w.getStageCount(), 3);
    ASSERT_EQ (w.getMaxFactor(), 8);
    EXPECT_EQ (w.getOversamplingFactor(), 8);
    // Later stages get by with fewer coefficients, since their transition bands are wider.
    const int perPath[] = {8, 4, 2};
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ (w.getUpsampler (s).getCoefficientsPerPath(), perPath[s]);

    const double* last = w.getUpsampler (2).getCoefficients(); // pairs (path 0, path 1)
    const double expected[] = {0.120732, 0.390362, 0.663202, 0.890787};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR (last[i], expected[i], 1e-6) << i;
    const double* first = w.getUpsampler (0).getCoefficients();
    EXPECT_NEAR (first[0], 0.021275, 1e-6);
    EXPECT_NEAR (first[1], 0.081598, 1e-6);
    // Up and down stages must share identical coefficients, because the response and latency of
    // the round trip are worked out from one set.
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < 2 * perPath[s]; ++i)
            EXPECT_EQ (w.getUpsampler (s).getCoefficients()[i], w.getDownsampler (s).getCoefficients()[i]);
}

TEST (PolyphaseIIROversamplerWrapper, StageAndWrapperLatenciesAreTheStatedOnes)
{
    auto w = makeWrapper (8);
    const double stage[] = {5.2424, 3.2341, 1.9833};
    for (int s = 0; s < 3; ++s)
    {
        EXPECT_NEAR (w->getUpsampler (s).getLatency(), stage[s], 1e-4) << s;
        EXPECT_EQ (w->getUpsampler (s).getLatency(), w->getDownsampler (s).getLatency());
    }
    // A stage's latency is in samples at its lower rate for the way up and down together, and that
    // rate doubles from stage to stage. Factor 8 therefore gives 5.2424 + 3.2341 / 2 + 1.9833 / 4,
    // about 7.355 samples at the outer rate.
    const struct
    {
        int factor;
        double latency;
    } cases[] = {{1, 0.0}, {2, 5.2424}, {4, 6.8594}, {8, 7.3552}};
    for (const auto& c : cases)
    {
        w->setOversamplingFactor (static_cast<unsigned> (c.factor));
        EXPECT_NEAR (w->getLatency(), c.latency, 1e-4) << c.factor;
    }

    // The inner latency counts at the inner rate.
    Wrapper withInner (Wrapper::defaultPrototypes(), 48000.0f);
    withInner.addProcessor (new Inner (false, 12.0f));
    withInner.setOversamplingFactor (4);
    // The 12 samples reported inside pass at four times the outer rate and count as 3 outside. At
    // factor 1 no stage runs and all 12 remain.
    EXPECT_NEAR (withInner.getLatency(), 6.8594 + 3.0, 1e-4);
    withInner.setOversamplingFactor (1);
    EXPECT_FLOAT_EQ (withInner.getLatency(), 12.0f);
}

// Pass band up to (1/4 - t/2) and stop band from (1/4 + t/2) of the stage's higher rate.
TEST (PolyphaseIIROversamplerWrapper, StagesHaveFlatPassBandsAndDeepStopBands)
{
    const Wrapper w (Wrapper::defaultPrototypes(), 48000.0f);
    // Transition widths in cycles per sample at the higher rate: with 0.01 the pass band ends at
    // 0.245 and the stop band begins at 0.255. Points between the two are held to neither limit.
    const double transitions[] = {0.01, 0.025, 0.05};
    const double maximumRipple[] = {1e-12, 1e-7, 3e-5};
    const double minimumRejection[] = {139.0, 86.0, 53.0};
    for (int s = 0; s < 3; ++s)
    {
        double ripple = 0.0, rejection = 1e9;
        for (int i = 0; i <= 20000; ++i)
        {
            const double f = 0.5 * i / 20000.0; // cycles per sample at the higher rate
            // Where the response is exactly zero the logarithm gives minus infinity, and the
            // minimum taken below ignores it.
            const double db = 20.0 * std::log10 (std::abs (stageResponse (w.getUpsampler (s), 2.0 * M_PI * f)));
            if (f <= 0.25 - transitions[s] / 2)
                ripple = std::max (ripple, std::abs (db));
            if (f >= 0.25 + transitions[s] / 2)
                rejection = std::min (rejection, -db);
        }
        std::printf ("stage %d: pass-band ripple %.3g dB, stop-band rejection %.2f dB\n", s, ripple, rejection);
        EXPECT_LT (ripple, maximumRipple[s]) << s;
        EXPECT_GT (rejection, minimumRejection[s]) << s;
    }
}

// The processed image of a sine sits at the rejection the coefficients predict.
TEST (PolyphaseIIROversamplerWrapper, UpsampledSineCarriesItsImageAtThePredictedLevel)
{
    const Wrapper w (Wrapper::defaultPrototypes(), 48000.0f);
    const auto& up = w.getUpsampler (0);
    const int n = 1 << 15;
    const double f = 0.4; // of the lower rate; image at 0.6, i.e. 0.3 of the higher rate
    std::vector<double> in (static_cast<std::size_t> (n)), out (static_cast<std::size_t> (2 * n));
    for (int i = 0; i < n; ++i)
        in[i] = std::sin (2.0 * M_PI * f * i);
    // Room for two paths of eight sections, the largest stage here. The state starts from zero, as
    // for a signal that begins after silence.
    alignas (16) double inState[16] = {}, outState[16] = {};
    up.process (in.data(), out.data(), n, inState, outState);
    // One bin of a Fourier sum at frequency g, in cycles per sample at the higher rate. The window
    // keeps the strong tone from leaking into the much weaker image.
    const auto level = [&] (double g)
    {
        std::complex<double> sum (0.0);
        for (int i = n; i < 2 * n; ++i) // the settled half, Hann-windowed
            sum += out[i] * (0.5 - 0.5 * std::cos (2.0 * M_PI * (i - n) / n)) * std::polar (1.0, -2.0 * M_PI * g * i);
        return std::abs (sum);
    };
    // The tone at 0.4 of the lower rate sits at 0.2 of the higher one, and its image at 0.5 - 0.2
    // = 0.3. The pass-band gain at 0.2 is practically 1, so the ratio of the two is the stop-band
    // response at 0.3.
    const double measured = 20.0 * std::log10 (level (0.3) / level (0.2));
    const double predicted = 20.0 * std::log10 (std::abs (stageResponse (up, 2.0 * M_PI * 0.3)));
    EXPECT_NEAR (measured, predicted, 0.5);
}

// Up, identity, down gives the input delayed by the wrapper's latency, for content well inside the pass band.
TEST (PolyphaseIIROversamplerWrapper, RoundTripIsTheInputDelayedByTheLatency)
{
    const double rate = 48000.0;
    const double freqs[] = {82.0, 110.0, 440.0, 1250.0};
    for (int factor : {2, 4, 8})
    {
        auto w = makeWrapper (factor);
        const double latency = w->getLatency();
        // Written as a function of continuous time because the latency is not a whole number of
        // samples: the expected output is this signal read between samples. Adding f as a phase
        // keeps the partials from starting together.
        const auto signal = [&] (double t)
        {
            double v = 0.0;
            for (double f : freqs)
                v += 0.2 * std::sin (2.0 * M_PI * f * t / rate + f);
            return v;
        };
        std::vector<double> in (24000);
        for (std::size_t i = 0; i < in.size(); ++i)
            in[i] = signal (static_cast<double> (i));
        const auto out = runMono (*w, in, 480);
        double worst = 0.0;
        // The first 4000 samples are skipped so that the filters have settled.
        for (std::size_t i = 4000; i < in.size(); ++i)
            worst = std::max (worst, std::abs (out[i] - signal (static_cast<double> (i) - latency)));
        EXPECT_LT (worst, 5e-4) << factor;

        // A constant settles to itself.
        auto dc = makeWrapper (factor);
        const auto settled = runMono (*dc, std::vector<double> (4000, 0.75), 256);
        EXPECT_NEAR (settled.back(), 0.75, 1e-12) << factor;
    }
}

TEST (PolyphaseIIROversamplerWrapper, FactorOneRunsTheInnerProcessorAlone)
{
    auto w = makeWrapper (1, ChannelShape::Mono, true);
    Inner reference (true);
    reference.setMaximumBlockSize (512);
    std::vector<double> in (1000);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = 0.5 * std::sin (0.01 * static_cast<double> (i));
    // Exact equality holds because no filter runs at factor 1. The clip has no memory, so it does
    // not matter that the two sides cut the signal into different blocks.
    const auto out = runMono (*w, in, 512);
    std::vector<double> expected (in.size());
    reference.processMono (in.data(), expected.data(), 1000);
    EXPECT_EQ (out, expected);
}

TEST (PolyphaseIIROversamplerWrapper, FactorChangesRetuneTheInnerProcessors)
{
    auto w = makeWrapper (4);
    // The inner rate is 48000 * 4 and the inner block 512 * 4: the processors must be ready for
    // the longest block after upsampling.
    EXPECT_FLOAT_EQ (w->getProcessor (0)->getSampleRate(), 192000.0f);
    EXPECT_EQ (w->getProcessor (1)->getMaximumBlockSize(), 2048);
    // Asking for the same factor again must not multiply the rate a second time.
    w->setOversamplingFactor (4);
    EXPECT_FLOAT_EQ (w->getProcessor (0)->getSampleRate(), 192000.0f);
    w->setOversamplingFactor (2);
    EXPECT_EQ (w->getOversamplingFactor(), 2);
    EXPECT_FLOAT_EQ (w->getProcessor (1)->getSampleRate(), 96000.0f);
    EXPECT_EQ (w->getProcessor (0)->getMaximumBlockSize(), 1024);
    // The outer rate changes while the factor stays at 2, so the processors move to 88200 Hz.
    w->setSampleRate (44100.0f);
    EXPECT_FLOAT_EQ (w->getProcessor (0)->getSampleRate(), 88200.0f);

    // A factor the stages cannot make is raised to the next one they can, within 1 .. 8.
    const struct
    {
        unsigned asked;
        int realised;
    } factors[] = {{3, 4}, {6, 8}, {5, 8}, {16, 8}, {0, 1}, {1, 1}};
    for (const auto& f : factors)
    {
        // The inner rate has to follow the realised factor, not the one asked for: 3 becomes 4 and
        // gives 176400 Hz.
        w->setOversamplingFactor (f.asked);
        EXPECT_EQ (w->getOversamplingFactor(), f.realised) << f.asked;
        EXPECT_FLOAT_EQ (w->getProcessor (0)->getSampleRate(), 44100.0f * static_cast<float> (f.realised));
    }
}

TEST (PolyphaseIIROversamplerWrapper, FactorForSampleRateIsAPowerOfTwoNearFourTimes44100)
{
    // In every row the factor is the smallest power of two that brings the rate to at least 176400
    // Hz: 32000 * 4 falls short, so it takes 8, while 48000 * 4 is enough.
    const struct
    {
        double rate;
        int factor;
    } cases[] = {{22050, 8}, {32000, 8}, {44100, 4},  {48000, 4}, {64000, 4},
                 {88200, 2}, {96000, 2}, {176400, 1}, {192000, 1}};
    for (const auto& c : cases)
        EXPECT_EQ (Wrapper::factorForSampleRate (c.rate), c.factor) << c.rate;
}

TEST (PolyphaseIIROversamplerWrapper, StereoChannelsMatchTwoMonoRuns)
{
    auto stereo = makeWrapper (4, ChannelShape::Stereo, true);
    std::vector<double> left (3000), right (3000), outLeft (3000), outRight (3000);
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        // The channels differ in level and frequency, so a mix-up or a leak between them would
        // break the exact match with the mono runs.
        left[i] = 0.6 * std::sin (0.02 * static_cast<double> (i));
        right[i] = 0.4 * std::sin (0.13 * static_cast<double> (i));
    }
    for (std::size_t at = 0; at < left.size(); at += 300)
        stereo->processStereo (left.data() + at, right.data() + at, outLeft.data() + at, outRight.data() + at, 300);
    // The mono runs use the same blocks of 300 and the same clip, and each has its own wrapper and
    // thus its own filter state.
    auto monoLeft = makeWrapper (4, ChannelShape::Mono, true), monoRight = makeWrapper (4, ChannelShape::Mono, true);
    EXPECT_EQ (outLeft, runMono (*monoLeft, left, 300));
    EXPECT_EQ (outRight, runMono (*monoRight, right, 300));
}

// The four cases cover the factors 1, 2, 4 and 8 and both shapes. All of them clip, so the
// properties are tested on a path that is not linear.
VANTOR_PROCESSING_BLOCK_PROPERTIES (
    OversamplerProperties,
    ::testing::Values (
        VantorTest::BlockCase ("monoFactor8", [] { return makeWrapper (8, ChannelShape::Mono, true); })
            .withRest (0.0, 0.0, 4096),
        VantorTest::BlockCase ("monoFactor2", [] { return makeWrapper (2, ChannelShape::Mono, true); })
            .withRest (0.0, 0.0, 4096)
            .withDoubleEntries(),
        VantorTest::BlockCase ("stereoFactor4", [] { return makeWrapper (4, ChannelShape::Stereo, true); })
            .withRest (0.0, 0.0, 4096)
            .withDoubleEntries(),
        VantorTest::BlockCase ("stereoFactor1", [] { return makeWrapper (1, ChannelShape::Stereo, true); })
            .withRest (0.0, 0.0, 4096)));
} // namespace

namespace
{
// Rows that give only an attenuation get their count from it (even, so the two paths match).
TEST (PolyphaseIIROversamplerWrapper, CoefficientCountComesFromTheAttenuationWhenNoneIsGiven)
{
    const struct
    {
        double transition, attenuation;
        int perPath;
    } rows[] = {{0.05, 100.0, 4}, {0.1, 120.0, 4}, {0.02, 80.0, 4}, {0.2, 30.0, 2}, {0.01, 150.0, 10}};
    for (const auto& r : rows)
    {
        // The 0 in the third place means that no count is given. The result counts coefficients
        // per path, so the array below needs twice as many.
        const int n = Resampler::coefficientsFor ({r.transition, r.attenuation, 0});
        EXPECT_EQ (n, r.perPath) << r.attenuation;
        std::vector<double> c (static_cast<std::size_t> (2 * n));
        Resampler::design (n, r.transition, c.data());
        const Resampler stage (c.data(), n);
        double rejection = 1e9;
        for (int i = 0; i <= 4000; ++i)
        {
            // Sweeps the stop band from its edge to half the higher rate: for a transition of 0.1,
            // from 0.3 to 0.5. The edge belongs to the sweep, as the limit must hold there too.
            const double f = 0.25 + r.transition / 2 + (0.25 - r.transition / 2) * i / 4000.0;
            rejection = std::min (rejection, -20.0 * std::log10 (std::abs (stageResponse (stage, 2.0 * M_PI * f))));
        }
        EXPECT_GT (rejection, r.attenuation) << r.attenuation;
    }
}

// Each section over the whole block in turn, one path at a time, in plain doubles.
void referenceSections (const double* c, int n, std::vector<double>& path0, std::vector<double>& path1)
{
    // The output of one section replaces its input and feeds the next section of the same path.
    // The paths never mix here; the callers join them.
    for (int i = 0; i < n; ++i)
        for (int p = 0; p < 2; ++p)
        {
            auto& x = p == 0 ? path0 : path1;
            double uPrevious = 0.0, yPrevious = 0.0;
            for (double& u : x)
            {
                // An all-pass section with one multiplication. It steps once per sample of its
                // path, which is a delay of two at the higher rate, as in stageResponse. The order
                // of the operations matters because the results are compared bit for bit.
                const double y = (u - yPrevious) * c[2 * i + p] + uPrevious;
                // The input must be saved before u is overwritten with the output, as the next
                // step needs it.
                uPrevious = u;
                yPrevious = y;
                u = y;
            }
        }
}

// The kernels (unrolled and skewed for the usual counts, section by section for others) give exactly
// the values of the plain section-by-section recurrence, across any block split.
TEST (PolyphaseIIROversamplerWrapper, ResamplersMatchThePlainRecurrenceBitForBit)
{
    std::mt19937 random (8);
    std::uniform_real_distribution<double> d (-1.0, 1.0);
    std::vector<double> x (3000);
    for (auto& v : x)
        v = d (random);
    // Odd counts and counts not used by the default stages are included, to reach the general
    // kernel as well as the unrolled ones.
    for (int n = 1; n <= 10; ++n)
    {
        std::vector<double> c (static_cast<std::size_t> (2 * n));
        Resampler::design (n, 0.04, c.data());
        const Vantor::PolyphaseIIR2XUpsampler<double, 1> up (c.data(), n);
        const Vantor::PolyphaseIIR2XDownsampler<double, 1> down (c.data(), n);

        // Both paths start from the same input: the upsampler sends each sample through the two
        // and puts out path 0 first, then path 1.
        std::vector<double> p0 (x), p1 (x);
        referenceSections (up.getCoefficients(), n, p0, p1);
        std::vector<double> upOut (2 * x.size()), downOut (x.size() / 2);
        std::size_t at = 0;
        while (at < x.size())
        {
            // Blocks hold 0 to 39 samples. The state passed to each call carries the filters over
            // the cuts, so an empty block must leave it as it was.
            const std::size_t len = std::min<std::size_t> (x.size() - at, random() % 40);
            up.process (x.data() + at, upOut.data() + 2 * at, static_cast<int> (len), up.getInputState (0),
                        up.getOutputState (0));
            at += len;
        }
        for (std::size_t k = 0; k < x.size(); ++k)
        {
            ASSERT_EQ (upOut[2 * k], p0[k]) << n << " up " << k;
            ASSERT_EQ (upOut[2 * k + 1], p1[k]) << n << " up " << k;
        }

        std::vector<double> even (x.size() / 2), odd (x.size() / 2);
        // The downsampler deals its input out instead: even samples go to path 0 and odd ones to
        // path 1.
        for (std::size_t k = 0; k < even.size(); ++k)
        {
            even[k] = x[2 * k];
            odd[k] = x[2 * k + 1];
        }
        referenceSections (down.getCoefficients(), n, even, odd);
        for (at = 0; at < x.size();)
        {
            // The length counts input samples and must stay even, so that no pair is split between
            // calls; each pair gives one output sample.
            const std::size_t len = 2 * std::min<std::size_t> ((x.size() - at) / 2, random() % 20);
            down.process (x.data() + at, downOut.data() + at / 2, static_cast<int> (len), down.getInputState (0),
                          down.getOutputState (0));
            at += len;
        }
        // Path 1 lags by one sample at the higher rate, so output k joins even sample k with the
        // odd one before it, and output 0 has no such partner. The halving takes place on the way
        // down; the upsampler's outputs above are not scaled.
        for (std::size_t k = 0; k < downOut.size(); ++k)
            ASSERT_EQ (downOut[k], 0.5 * even[k] + (k == 0 ? 0.0 : 0.5 * odd[k - 1])) << n << " down " << k;
    }
}
} // namespace
