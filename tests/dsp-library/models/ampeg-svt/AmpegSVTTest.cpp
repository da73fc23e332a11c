/*
 * Runs the complete amplifier model and checks its control mapping, its audio output and its
 * behaviour under threads. A parameter change rewrites the control settings at once, while the
 * audio side plays its own copy, which it brings up to date when the next block is processed;
 * several tests therefore run a short block before or after a change. Changes to the networks
 * between the stages are crossfaded, so tests that compare samples exactly have to mind when a
 * change arrives.
 */
#include "dsp-library/fronts/AmpegSVT.h"
#include "dsp-library/models/ampeg-svt/AmpegSVT.h"
#include "tests/dsp-library/models/AmpModelProperties.h"
#include "tests/dsp-library/models/ampeg-svt/AmpegSVTTestHelpers.h"
#include "tests/support/AllocationCounter.h"
#include "tools/testphrase/TestPhrase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <vector>

using namespace VantorLib;
using namespace AmpegSVTTest;

namespace
{
using Model = VantorLib::AmpegSVT;

// A plucked-bass-like test signal: decaying low notes with some harmonics, peaks near 0.5.
std::vector<double> bassSignal (int count, double rate)
{
    std::vector<double> x ((size_t)count);
    const double notes[] = {41.2, 55.0, 73.4, 98.0};
    for (int i = 0; i < count; ++i)
    {
        const double t = i / rate;
        // Each note lasts 0.25 s and the four repeat every second: t = 0.6 gives index 2, the 73.4
        // Hz note.
        const int note = (int)(t / 0.25) % 4;
        const double local = std::fmod (t, 0.25);
        const double f = notes[note];
        const double env = std::exp (-local * 6.0);
        // The partials' amplitudes add up to 1 + 0.3 + 0.1 = 1.4, so dividing by that keeps the
        // signal within 0.5.
        x[(size_t)i] =
            0.5 * env *
            (std::sin (twoPi * f * t) + 0.3 * std::sin (twoPi * 2 * f * t) + 0.1 * std::sin (twoPi * 3 * f * t)) / 1.4;
    }
    return x;
}

std::vector<double> render (Model& m, const std::vector<double>& in, int block = 256)
{
    std::vector<double> out (in.size());
    for (size_t i = 0; i < in.size(); i += (size_t)block)
    {
        const int n = (int)std::min<size_t> ((size_t)block, in.size() - i);
        m.processMono (in.data() + i, out.data() + i, n);
    }
    return out;
}

// The facade's protocol: the record first, then the model.
void set (Model& m, int index, float value)
{
    m.parameters[index].value = value;
    m.setParameter (index, value);
}

double rms (const std::vector<double>& x, size_t from = 0)
{
    double s = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        s += x[i] * x[i];
    // from must lie below the size, or the mean divides by zero.
    return std::sqrt (s / (double)(x.size() - from));
}

constexpr float rate = 176400.0f;
} // namespace

TEST (AmpegSVT, FreshModelHoldsTheDefaults)
{
    Model m (44100.0f);
    const auto& table = ModelParameterTable::ampegSVT;
    ASSERT_EQ (m.numParameters, 17);
    for (int i = 0; i < 17; ++i)
    {
        EXPECT_EQ (m.parameters[i].id, i);
        EXPECT_STREQ (m.parameters[i].name, table.entries[i].name);
        EXPECT_EQ (m.parameters[i].value, table.entries[i].defaultValue);
    }
    EXPECT_EQ (m.mode, Model::modeActive);

    const auto& s = m.getControlSettings();
    EXPECT_EQ (s.channel, 0);
    EXPECT_FALSE (s.modeOn);
    // The two drives are reciprocal, 2.0 * 0.5 = 1, and stay so with the mode on, at 5.0 * 0.2.
    EXPECT_EQ (s.gainStageDrive, 2.0);
    EXPECT_EQ (s.toneStackDrive, 0.5);
    EXPECT_EQ (s.modeTrim, 0.45);
    EXPECT_EQ (s.ultraHighTrim, 1.75);
    EXPECT_EQ (s.ultraLowTrim, 1.0);
    EXPECT_EQ (s.volume, 0.5);
    EXPECT_EQ (s.clipper.upperCeiling, 10.0);
    EXPECT_EQ (s.clipper.upperThreshold, 1.5);
    EXPECT_EQ (s.clipper.lowerThreshold, -1.5);
    EXPECT_EQ (s.ultraLow.gain, 1.0f);
    EXPECT_EQ (s.pentodeType, 1);
    EXPECT_EQ (m.getPowerStage().getPentodeTypeIndex(), 1);
    EXPECT_EQ (m.getPowerStage().getBiasMain(), -45.0);
    EXPECT_EQ (m.getPowerStage().getBiasPush(), 0.0);

    // The networks are built with the driving stages' output resistances.
    EXPECT_NEAR (m.getInputStage().getOutputResistance(), 2794.52, 0.005);
    EXPECT_NEAR (m.getGainStage().getOutputResistance(), 38238.299222592417, 1e-6);
    EXPECT_EQ (m.getInterstageFilter().getFilter().getSourceResistance(), m.getInputStage().getOutputResistance());
    EXPECT_EQ (m.getToneStack().getFilter().getSourceResistance(), m.getGainStage().getOutputResistance());
    const auto& inter = m.getInterstageFilter().getFilter();
    EXPECT_EQ (inter.parameterValues[0], 0.5f);
    EXPECT_EQ (inter.parameterValues[1], 0.0f);
    EXPECT_EQ (inter.parameterValues[2], 0.0f);
    EXPECT_EQ (m.getInputFilter().parameterValues[0], 0.0f);
    EXPECT_EQ (m.getPowerAmpFilter().parameterValues[0], 0.5f);
    // The crossfade lasts 10 ms, so its length follows the rate: 0.01 * 44100 = 441 samples.
    EXPECT_EQ (m.getInterstageFilter().getFadeLength(), 441);
}

TEST (AmpegSVT, PentodeTablesPlayThePrintedCurves)
{
    Model m (44100.0f);
    const double grid[] = {-100, -45, -20, 0, 20, 100, 462};
    const double transfer[] = {462.989, 388.176, 35.7936, 12.0074, 11.4357, 10.1441, 7.04598};
    const double secondary[] = {0, 0, 0.0148214, 0.0340051, 0.0355643, 0.0397908, 0.0569232};
    const double gridCurrent[] = {0, 0, 0, 5.81312e-7, 3.94641e-4, 2.01305e-3, 9.39504e-3};
    const auto* push = m.getPowerStage().getVariant (0)->getPushStage();
    for (int i = 0; i < 7; ++i)
    {
        // The reference figures carry about six significant digits, so the tolerance is relative,
        // at 6e-6 of each.
        EXPECT_NEAR (push->getTransferCurve()->evaluate (grid[i]), transfer[i], 6e-6 * transfer[i]) << grid[i];
        // The small absolute term keeps the bound above zero where the expected value is 0.
        EXPECT_NEAR (push->getSecondaryCurve()->evaluate (grid[i]), secondary[i], 6e-6 * secondary[i] + 1e-12)
            << grid[i];
        // The first three grid voltages lie below -2.1, where the grid current table starts, and
        // are left out.
        if (gridCurrent[i] > 0.0)
        {
            EXPECT_NEAR (push->getGridCurrentCurve()->evaluate (grid[i]), gridCurrent[i], 6e-6 * gridCurrent[i]);
        }
    }
    // Sizes and first grid voltages of every table.
    const struct
    {
        int type;
        bool pushHalf;
        int gridCount;
        double gridFirst;
        int count;
        double first;
    } tables[] = {{0, true, 4642, -2.1, 6931, -231}, {0, false, 4640, -1.9, 6741, -212},
                  {1, true, 4642, -2.1, 7461, -284}, {1, false, 4640, -1.9, 7231, -261},
                  {2, true, 4642, -2.1, 8701, -408}, {2, false, 4640, -1.9, 8351, -373}};
    for (const auto& t : tables)
    {
        const auto* v = m.getPowerStage().getVariant (t.type);
        const auto* stage = t.pushHalf ? v->getPushStage() : v->getPullStage();
        const auto& transferTable = stage->getTransferCurve()->getInterpolator();
        const auto& gridTable = stage->getGridCurrentCurve()->getInterpolator();
        // The counts fit a uniform 0.1 V grid with both ends included: -231 to 462 is 693 V, or
        // 6930 steps and 6931 points.
        EXPECT_EQ (transferTable.getCount(), t.count) << t.type << t.pushHalf;
        EXPECT_NEAR (transferTable.getX()[0], t.first, 1e-9);
        EXPECT_NEAR (transferTable.getX()[t.count - 1], 462.0, 1e-9);
        EXPECT_EQ (stage->getSecondaryCurve()->getInterpolator().getCount(), t.count);
        EXPECT_EQ (gridTable.getCount(), t.gridCount);
        EXPECT_NEAR (gridTable.getX()[0], t.gridFirst, 1e-9);
    }
    // Types 3 to 6 exist as variants but have no transfer curve in their push stage, so a null
    // pointer here is a valid state that callers must allow for.
    for (int type = 3; type < 7; ++type)
        EXPECT_EQ (m.getPowerStage().getVariant (type)->getPushStage()->getTransferCurve(), nullptr);
}

TEST (AmpegSVT, ParameterMappingTable)
{
    Model m (44100.0f);
    const auto& s = m.getControlSettings();

    set (m, 2, 0.5f); // Mode exactly 0.5 is on
    EXPECT_TRUE (s.modeOn);
    EXPECT_EQ (s.modeTrim, 1.0);
    EXPECT_EQ (s.gainStageDrive, 5.0);
    EXPECT_EQ (s.toneStackDrive, 0.2);
    EXPECT_EQ (m.getInputFilter().parameterValues[0], 0.5f);

    const struct
    {
        float value;
        double trim;
        float gain;
    } ultraLow[] = {{0.5f, 0.65, 1.0f},        {1.0f, 1.0, 1.4125376f}, {0.0f, 1.0, 1.0f},
                    {1.0f / 3.0f, 0.65, 1.0f}, {0.3333333f, 1.0, 1.0f}, {2.0f / 3.0f, 1.0, 1.4125376f}};
    // The three-way switch truncates three times the value: 1/3 is position 1 with the 0.65 trim,
    // 2/3 and 1.0 are position 2 with +3 dB, or 10^(3/20) = 1.41254. The interstage filter
    // receives the raw knob value, not the position.
    for (const auto& c : ultraLow)
    {
        set (m, 4, c.value);
        EXPECT_EQ (s.ultraLowTrim, c.trim) << c.value;
        EXPECT_EQ (s.ultraLow.gain, c.gain) << c.value;
        EXPECT_EQ (m.getInterstageFilter().getFilter().parameterValues[1], c.value);
    }

    set (m, 5, 0.5f);
    EXPECT_EQ (s.ultraHighTrim, 1.0);
    set (m, 5, 0.4999999f);
    EXPECT_EQ (s.ultraHighTrim, 1.75);

    const struct
    {
        float value;
        int type;
    } types[] = {{0.3f, 0},        {0.5f, 1},  {1.0f, 2},  {1.0f / 3.0f, 1},
                 {2.0f / 3.0f, 2}, {-0.2f, 0}, {-0.4f, 0}, {1.5f, 0}};
    // Out-of-range values fall back to type 0 rather than to the nearest end: 1.5 triples to 4.5
    // and gives 0, not 2.
    for (const auto& c : types)
    {
        set (m, 16, c.value);
        EXPECT_EQ (s.pentodeType, c.type) << c.value;
    }

    for (float v : {0.5f, 1.0f})
    {
        set (m, 1, v);
        EXPECT_EQ (s.channel, 1) << v;
    }
    set (m, 1, 0.4999f);
    EXPECT_EQ (s.channel, 0);

    set (m, 10, 0.25f);
    EXPECT_EQ (s.volume, 0.25);
    // Knob 11 moves the clipper's ceiling, 20 at the top against 10 in a fresh model; at zero
    // nothing passes, even for an input above the fresh threshold of 1.5.
    set (m, 11, 0.0f);
    EXPECT_EQ (s.clipper.processSample (3.0), 0.0);
    set (m, 11, 1.0f);
    EXPECT_EQ (s.clipper.upperCeiling, 20.0);

    for (int index : {6, 9})
    {
        set (m, index, 0.8f);
        EXPECT_EQ (m.getToneStack().getFilter().parameterValues[index == 6 ? 0 : 1], 0.8f);
    }
    set (m, 7, 0.1f);
    set (m, 8, 0.9f);
    EXPECT_EQ (m.getMidControl().getFilter().parameterValues[0], 0.1f);
    EXPECT_EQ (m.getMidControl().getFilter().parameterValues[1], 0.9f);

    set (m, 0, 0.5f); // same side: nothing
    EXPECT_EQ (m.mode, Model::modeActive);
    // Ordered comparisons with NaN are false, and the model has to land on the bypass side of the
    // switch.
    set (m, 0, std::nanf (""));
    EXPECT_EQ (m.mode, Model::modeBypass);

    const Model::Settings before = s;
    m.setParameter (17, 1.0f);
    m.setParameter (-1, 1.0f);
    // A bytewise comparison covers all the settings at once, so an index outside 0..16 must change
    // none of them.
    EXPECT_EQ (std::memcmp (&before, &s, sizeof (Model::Settings)), 0);

    // Biases reach the power stage with the next block.
    set (m, 0, 1.0f);
    set (m, 13, 1.0f);
    set (m, 14, 0.0f);
    set (m, 15, 1.0f);
    std::vector<double> buffer (8, 0.0);
    m.processMono (buffer.data(), buffer.data(), 8);
    EXPECT_EQ (m.getPowerStage().getBiasMain(), -30.0);
    EXPECT_EQ (m.getPowerStage().getBiasPush(), -10.0);
    EXPECT_EQ (m.getPowerStage().getBiasPull(), 10.0);
}

TEST (AmpegSVT, UnchangedKnobHandsNothingOver)
{
    Model m (44100.0f);
    std::vector<double> buffer (4, 0.0);
    // The first block takes over the defaults handed on at construction; without it a change could
    // still be pending and the check after the unchanged knob would prove nothing.
    m.processMono (buffer.data(), buffer.data(), 4);
    ASSERT_FALSE (m.getToneStack().isChangePending());
    set (m, 6, 0.5f);
    EXPECT_FALSE (m.getToneStack().isChangePending());
    set (m, 6, 0.6f);
    EXPECT_TRUE (m.getToneStack().isChangePending());
}

TEST (AmpegSVT, ChannelTwoScalesTheInputAndHoldsTheStages)
{
    Model a (rate), b (rate);
    const auto x = bassSignal (8192, rate);
    // Both models play the same first half, so they enter the second with identical state.
    std::vector<double> first (x.begin(), x.begin() + 4096), second (x.begin() + 4096, x.end());
    render (a, first);
    render (b, first);

    set (a, 1, 1.0f);
    std::vector<double> held = second;
    a.processMono (held.data(), held.data(), (int)held.size());
    // The factor applies in full from the first sample, so the channel switch takes no crossfade.
    for (size_t i = 0; i < held.size(); ++i)
        ASSERT_EQ (held[i], second[i] * 0.001);
    set (a, 1, 0.0f);

    // Back on channel 1 the model resumes exactly where it stopped.
    EXPECT_EQ (render (a, second), render (b, second));
}

TEST (AmpegSVT, EmptyBlocksAndBypass)
{
    Model m (rate);
    double sentinel[2] = {7.0, 7.0};
    m.processMono (sentinel, sentinel, 0);
    // Zero and negative lengths must leave the buffer as it was.
    m.processMono (sentinel, sentinel, -5);
    EXPECT_EQ (sentinel[0], 7.0);

    set (m, 0, 0.0f);
    const auto x = bassSignal (1000, rate);
    std::vector<double> y (x.size());
    m.processMono (x.data(), y.data(), (int)x.size());
    EXPECT_EQ (x, y);
}

TEST (AmpegSVT, PeakingFiltersHaveTheirGainsAtTheirFrequencies)
{
    Model m (rate);
    set (m, 4, 1.0f); // ultra low position 2: +3 dB at 50 Hz
    const auto& s = m.getControlSettings();
    const struct
    {
        const VicanekFilter<double>* filter;
        double hz, gain;
    } cases[] = {
        {&s.voicing[0], 400.0, 2.1877615}, {&s.voicing[1], 1775.0, 0.35481337}, {&s.ultraLow, 50.0, 1.4125376}};
    // The gains are +6.8 dB, -9 dB and +3 dB as linear factors, for example 10^(6.8/20) = 2.18776.
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.filter->sampleRate, rate);
        const double a[3] = {1.0, c.filter->a1, c.filter->a2};
        const double b[3] = {c.filter->b0, c.filter->b1, c.filter->b2};
        EXPECT_NEAR (std::abs (VantorTest::digitalResponse (a, b, 2, twoPi * c.hz / rate)), c.gain, 1e-6 * c.gain)
            << c.hz;
        // A peaking filter leaves DC alone, so the response there has to be 1 whatever its gain at
        // the peak.
        EXPECT_NEAR (std::abs (VantorTest::digitalResponse (a, b, 2, 0.0)), 1.0, 1e-9) << c.hz;
    }
}

TEST (AmpegSVT, ChangesReachTheAudioSideOnlyAtTheNextBlock)
{
    Model m (rate);
    std::vector<double> block (16, 0.0);
    m.processMono (block.data(), block.data(), 16);
    set (m, 10, 0.2f);
    set (m, 12, 0.9f);
    EXPECT_EQ (m.getPlayingSettings().volume, 0.5);
    // A copy of the number, not a reference, so it still holds the old value after the next block.
    const double before = m.getPlayingSettings().powerNumerator[0];
    EXPECT_NE (m.getControlSettings().powerNumerator[0], before);
    m.processMono (block.data(), block.data(), 16);
    // The knob is a float, so the expected value is 0.2f widened to double, which differs from
    // 0.2.
    EXPECT_EQ (m.getPlayingSettings().volume, (double)0.2f);
    EXPECT_EQ (m.getPlayingSettings().powerNumerator[0], m.getControlSettings().powerNumerator[0]);
}

TEST (AmpegSVT, SampleRateChangesRedesignAndBadRatesAreIgnored)
{
    Model m (44100.0f);
    std::vector<double> block (64, 0.0);
    m.processMono (block.data(), block.data(), 64);
    // The public field is the record and is written first, as in set(); the call after it brings
    // about the redesign.
    m.sampleRate = rate;
    m.setSampleRate (rate);
    const auto& s = m.getControlSettings();
    EXPECT_EQ (s.ultraLow.sampleRate, rate);
    EXPECT_EQ (s.voicing[1].sampleRate, rate);
    EXPECT_EQ (m.getInterstageFilter().getFadeLength(), 1764);
    EXPECT_EQ (m.getToneStack().getFilter().getSampleRate(), rate);
    m.processMono (block.data(), block.data(), 64);
    // 64 samples are far fewer than the 1764 of a crossfade, so not fading here means that the new
    // rate was taken over without one.
    EXPECT_FALSE (m.getToneStack().isFading());
    EXPECT_EQ (m.getInputFilter().getSampleRate(), rate);
    EXPECT_EQ (m.getPowerAmpFilter().getSampleRate(), rate);

    const Model::Settings before = s;
    for (float bad : {0.0f, -48000.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        m.setSampleRate (bad);
        EXPECT_EQ (std::memcmp (&before, &s, sizeof (Model::Settings)), 0) << bad;
        EXPECT_EQ (m.getWorkingRate(), rate);
    }
    // The constructor has no earlier rate to keep, so it falls back to 44100 instead.
    Model zero (0.0f);
    EXPECT_EQ (zero.getWorkingRate(), 44100.0f);
    const auto x = bassSignal (2048, 44100.0);
    for (double v : render (zero, x))
        ASSERT_TRUE (std::isfinite (v));
}

TEST (AmpegSVT, BassPhraseComesOutLoudCleanOfClicksAndWithoutDc)
{
    // The render tool's numbers, held: RMS about -13 dBFS at the defaults, the largest sample step
    // no more than a few times the 99.9th percentile step (a click stands far out), DC near zero.
    Model m (rate);
    const auto x = Vantor::TestPhrase::bass (rate);
    const auto y = render (m, x, 2048);
    // Skips the first half second, so that start-up settling does not count in the level, the
    // steps or the mean. It also keeps i - 1 valid in the loops below.
    const size_t from = (size_t)rate / 2;
    const double level = 20.0 * std::log10 (rms (y, from));
    EXPECT_GT (level, -18.0);
    EXPECT_LT (level, -8.0);
    std::vector<double> steps;
    double sum = 0.0;
    for (size_t i = from; i < y.size(); ++i)
    {
        steps.push_back (std::fabs (y[i] - y[i - 1]));
        sum += y[i];
    }
    // A click stands out of the output's steps further than the phrase's own plucks stand out of its.
    auto outstanding = [] (std::vector<double> d) {
        const double largest = *std::max_element (d.begin(), d.end());
        // Puts the 99.9th percentile at its sorted index without a full sort, index 9990 of 10000
        // for example. It reorders d, so the lambda has to work on its own copy.
        std::nth_element (d.begin(), d.begin() + (long)(0.999 * d.size()), d.end());
        return largest / d[(size_t)(0.999 * d.size())];
    };
    std::vector<double> drySteps;
    for (size_t i = from; i < x.size(); ++i)
        drySteps.push_back (std::fabs (x[i] - x[i - 1]));
    // The allowance follows the dry phrase: a dry ratio of 3 gives a limit of 4.5, and the limit
    // does not drop below 4.
    EXPECT_LT (outstanding (steps), std::max (4.0, 1.5 * outstanding (drySteps)));
    EXPECT_LT (std::fabs (sum / (double)(y.size() - from)), 1e-4);
}

TEST (AmpegSVT, BlockSizeDoesNotChangeTheResult)
{
    const auto x = bassSignal (6000, rate);
    Model a (rate), b (rate), c (rate);
    const auto one = render (a, x, (int)x.size());
    const auto single = render (b, x, 1);
    std::vector<double> random (x.size());
    std::mt19937 rng (5);
    for (size_t i = 0; i < x.size();)
    {
        // Block lengths run from 1 to 700, and the fixed seed gives the same sequence in each run.
        const int n = std::min<int> ((int)(x.size() - i), 1 + (int)(rng() % 700));
        c.processMono (x.data() + i, random.data() + i, n);
        i += (size_t)n;
    }
    // Exact equality holds only if neither state nor rounding depends on where a block ends.
    EXPECT_EQ (one, single);
    EXPECT_EQ (one, random);
}

TEST (AmpegSVT, StageByStageBlocksEqualTheSampleChain)
{
    // Changes two blocks apart, so each crossfade (10 ms) has ended before the next one: a change
    // arriving during a crossfade waits for its end, which a block sees only at its next start.
    Model a (rate), b (rate);
    // 2048 samples exceed the 1764 of a crossfade at this rate, so one that starts with a block
    // also ends within it.
    const int block = 2048;
    const auto x = bassSignal (16 * block, rate);
    std::vector<double> ya (x.size()), yb (x.size());
    const float settings[][2] = {{3, 0.9f}, {4, 1.0f}, {2, 1.0f}, {6, 0.2f}, {8, 0.0f}, {12, 0.7f}, {11, 0.1f}};
    for (size_t at = 0, k = 0; at < x.size(); at += block, ++k)
    {
        // Changes fall on even blocks only: the seven settings take blocks 0 to 12, and the blocks
        // between them play with knobs at rest.
        if (k % 2 == 0 && k / 2 < std::size (settings))
        {
            set (a, (int)settings[k / 2][0], settings[k / 2][1]);
            set (b, (int)settings[k / 2][0], settings[k / 2][1]);
        }
        a.processMono (x.data() + at, ya.data() + at, block);
        b.renderMonoBySample (x.data() + at, yb.data() + at, block);
    }
    EXPECT_EQ (ya, yb);
}

TEST (AmpegSVT, ResetIsBitIdenticalAndAbsurdInputStaysFinite)
{
    Model m (rate);
    const auto x = bassSignal (4000, rate);
    render (m, x); // past the start-up hand-over of the knob defaults
    m.reset();
    const auto first = render (m, x);
    std::vector<double> wild (x.size());
    // Every 97th sample is NaN and the others are full swings of plus or minus 10, at least twenty
    // times the size of the normal signal.
    for (size_t i = 0; i < x.size(); ++i)
        wild[i] = (i % 97 == 0) ? std::numeric_limits<double>::quiet_NaN() : 10.0 * std::copysign (1.0, x[i]);
    for (double v : render (m, wild))
        ASSERT_TRUE (std::isfinite (v));
    // Reset has to clear whatever the wild input left in the stages, or the repeat would differ
    // from first.
    m.reset();
    EXPECT_EQ (render (m, x), first);
}

TEST (AmpegSVT, RenderResetAndParameterChangesDoNotAllocate)
{
    Model m (rate);
    const auto x = bassSignal (2048, rate);
    std::vector<double> y (x.size());
    EXPECT_NO_ALLOCATION (m.processMono (x.data(), y.data(), (int)x.size()));
    EXPECT_NO_ALLOCATION (m.reset());
    // Index 0 passes through bypass at 0.0 and 0.37 and ends at 0.5, which is active again.
    for (int index = 0; index < 17; ++index)
        for (float v : {0.0f, 0.37f, 1.0f, 0.5f})
            EXPECT_NO_ALLOCATION (set (m, index, v));
    // Even a rate change with its redesign has to work within storage that already exists.
    EXPECT_NO_ALLOCATION (m.setSampleRate (96000.0f));
    EXPECT_NO_ALLOCATION (m.processMono (x.data(), y.data(), (int)x.size()));
    for (double v : y)
        ASSERT_TRUE (std::isfinite (v));
}

TEST (AmpegSVT, ParameterChangesFromAnotherThreadDuringRendering)
{
    Model m (rate);
    const auto x = bassSignal (512, rate);
    std::vector<double> y (x.size());
    std::atomic<bool> stop{false};
    // Two producers (a GUI and a host automation thread, say) and the audio thread.
    auto producer = [&] (unsigned seed)
    {
        std::mt19937 rng (seed);
        while (!stop.load())
        {
            // Index 0 is left out, so rendering is not bypassed while the threads run.
            const int index = 1 + (int)(rng() % 16);
            // Goes to setParameter directly, without the record that set() writes and that the two
            // threads would otherwise share.
            m.setParameter (index, (float)(rng() % 1001) / 1000.0f);
        }
    };
    std::thread control (producer, 11u), automation (producer, 12u);
    for (int block = 0; block < 400; ++block)
    {
        m.processMono (x.data(), y.data(), (int)x.size());
        for (double v : y)
            ASSERT_TRUE (std::isfinite (v));
    }
    stop.store (true);
    control.join();
    automation.join();
    // With both producers joined, one more block takes over the last settings they published. Only
    // then can the playing and the control copy be expected to match byte for byte.
    m.processMono (x.data(), y.data(), (int)x.size());
    EXPECT_EQ (std::memcmp (&m.getPlayingSettings(), &m.getControlSettings(), sizeof (Model::Settings)), 0);
}

TEST (AmpegSVT, FrontOwnsAndDrivesTheModel)
{
    Vantor::AmpegSVT front (44100.0f);
    front.setSampleRate (rate);
    // The front keeps the model's public record in step as well as calling the model, so the rate
    // and the knob can be read back there.
    EXPECT_EQ (front.getModel().sampleRate, rate);
    front.setParameter (10, 0.25f);
    EXPECT_EQ (front.getModel().parameters[10].value, 0.25f);
    const auto x = bassSignal (1024, rate);
    std::vector<double> y (x.size());
    front.processMono (x.data(), y.data(), (int)x.size());
    EXPECT_GT (rms (y), 0.0);
}

// Swept: the continuous knobs and the switches whose change the networks carry; "Ch1 Mode" and
// "Ch1 Ultra Low" also switch fixed trims (0.45, 0.65), a level step by design.
VANTOR_AMP_MODEL_PROPERTIES (
    AmpegSVT, VantorTest::ampModelCase<VantorLib::AmpegSVT> ("Ch1", {}, {3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
    VantorTest::ampModelCase<VantorLib::AmpegSVT> ("Ch1ModeUltra", {{2, 1.0f}, {4, 1.0f}, {5, 1.0f}}, {3, 6, 9, 12}),
    VantorTest::ampModelCase<VantorLib::AmpegSVT> ("Channel2", {{1, 1.0f}}, {}));
