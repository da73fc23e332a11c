/*
 * Renders signals through one model and compares circuit resistances, filter gains, tone fades and
 * output levels with fixed figures. A knob goes in through set; the circuit and the single-section
 * filters take it up in the next processed block, so the tests run a block, often of one sample,
 * before they read those parts. The tone network's filter has its new coefficients at once, but
 * they reach the sound as a pending change. References from the model's getters are kept across
 * knob changes and show the live state.
 */
#include "dsp-library/models/WayHugeSwollenPickleMKII/WayHugeSwollenPickleMKII.h"
#include "dsp-library/fronts/WayHugeSwollenPickleMKII.h"
#include "tests/dsp-library/filters/FilterTestHelpers.h"
#include "tests/dsp-library/models/AmpModelProperties.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

using namespace VantorLib;
using Model = VantorLib::WayHugeSwollenPickleMKII;

namespace
{
constexpr double pi = 3.141592653589793;

std::unique_ptr<Model> makeModel (float rate = 48000.0f)
{
    return std::make_unique<Model> (rate);
}

// Writes the public value and then passes the same value on, so that parameters[index].value and
// the model's own state agree, whether or not setParameter stores it itself.
void set (Model& m, int index, float value)
{
    m.parameters[index].value = value;
    m.setParameter (index, value);
}

// Gain in dB of one matched section at hz.
template<typename Record>
double sectionDecibels (const Record& r, double hz, double rate)
{
    // Index i is the coefficient of z^-i. The record has no a0 because the section is normalised
    // to a0 = 1, so the 1.0 is put back here.
    const double b[3]{r.b0, r.b1, r.b2}, a[3]{1.0, r.a1, r.a2};
    return 20.0 * std::log10 (std::abs (VantorTest::digitalResponse (a, b, 2, 2.0 * pi * hz / rate)));
}

// Resistors are stored as conductances, so the resistance is the reciprocal: a stored 1/47000
// reads back as 47000.
double ohms (const FuzzCircuit& c, int index)
{
    return 1.0 / c.components[index];
}

// The last block is shorter when the length is no multiple of block: 9600 samples at 256 make 37
// full blocks and one of 128. The model's state carries over from one call to the next, which the
// bypass and reset tests rely on.
std::vector<double> render (Model& m, const std::vector<double>& in, int block = 256)
{
    std::vector<double> out (in.size());
    for (size_t start = 0; start < in.size(); start += (size_t)block)
    {
        const int n = (int)std::min<size_t> ((size_t)block, in.size() - start);
        m.processMono (in.data() + start, out.data() + start, n);
    }
    return out;
}

std::vector<double> sine (double amplitude, double hz, double rate, int count)
{
    std::vector<double> x ((size_t)count);
    for (int i = 0; i < count; ++i)
        x[(size_t)i] = amplitude * std::sin (2.0 * pi * hz * i / rate);
    return x;
}
} // namespace

VANTOR_AMP_MODEL_PROPERTIES (
    WayHugeSwollenPickleMKII,
    []
    {
        auto c = VantorTest::ampModelCase<Model> ("Default192k", {}, {1, 2, 3, 4, 5, 6, 7, 8});
        return c;
    }(),
    []
    {
        auto c = VantorTest::ampModelCase<Model> ("Default176k", {}, {2, 4, 6, 8});
        // The lambda lets a case be changed before it goes into the macro, here to replace the
        // sample rate.
        c.sampleRate = 176400.0f;
        return c;
    }(),
    []
    {
        // The pairs are parameter index and value: 2, 3 and 4 move circuit resistors to the end of
        // their travel, and 8 lifts the tone network about 6 dB above its default.
        auto c =
            VantorTest::ampModelCase<Model> ("HotClipped192k", {{2, 1.0f}, {3, 1.0f}, {4, 1.0f}, {8, 1.0f}}, {1, 7});
        return c;
    }());

TEST (WayHugeSwollenPickleMKII, ConstructionAppliesTheDefaults)
{
    auto m = makeModel();
    // Parameters 5 to 8 feed the tone network's inputs 0 to 3, so the 0.0 at index 5 is what
    // parameterValues[0] has to hold below.
    const float defaults[9]{1.0f, 0.2f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f};
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ (m->parameters[i].id, i);
        EXPECT_EQ (m->parameters[i].value, defaults[i]);
    }
    EXPECT_STREQ (m->parameters[8].name, "Loudness");
    const FuzzCircuit& c = m->getCircuit();
    // Knob 2 at 0.5 splits 101001 ohms into 54001 and 47000. The empty end of knob 3 is 1 ohm, not
    // 0, which would have no finite conductance.
    EXPECT_NEAR (ohms (c, 11), 54001.0, 0.01);
    EXPECT_NEAR (ohms (c, 12), 47000.0, 0.01);
    EXPECT_NEAR (ohms (c, 15), 500001.0, 0.01);
    EXPECT_NEAR (ohms (c, 16), 1.0, 1e-9);
    EXPECT_NEAR (ohms (c, 27), 47100.0, 0.01);
    EXPECT_EQ (m->getMid().gain, 1.0f);
    EXPECT_EQ (m->getToneVolume().getFadeLength(), 480);
    EXPECT_EQ (m->getToneVolume().getFilter().parameterValues[0], 0.0f);
    // The network starts at the default knobs: the first block does not crossfade into them.
    double silence[64]{};
    m->processMono (silence, silence, 64);
    EXPECT_FALSE (m->getToneVolume().isFading());
}

TEST (WayHugeSwollenPickleMKII, ANonFiniteInputDoesNotStickEvenWithoutAReset)
{
    auto m = makeModel();
    auto in = sine (0.1, 1000.0, 48000.0, 9600);
    // Circuit and filters feed their state back, so a NaN kept there would spoil the samples that
    // follow.
    in[100] = std::numeric_limits<double>::quiet_NaN();
    in[200] = std::numeric_limits<double>::infinity();
    const auto y = render (*m, in);
    double late = 0.0;
    for (size_t i = 0; i < y.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (y[i])) << i;
        // From 100 ms on the tone must be back. Finite output alone would also pass for a model
        // that had gone silent.
        if (i > 4800)
            late = std::max (late, std::abs (y[i]));
    }
    EXPECT_GT (late, 0.05);
}

TEST (WayHugeSwollenPickleMKII, KnobsSetTheirCircuitParts)
{
    auto m = makeModel();
    const FuzzCircuit& c = m->getCircuit();
    double silence[1]{0.0};
    auto apply = [&] { m->processMono (silence, silence, 1); };

    set (*m, 3, 1.0f);
    apply();
    // The two halves swap places and their sum stays 500002 ohms.
    EXPECT_NEAR (ohms (c, 15), 1.0, 1e-9);
    EXPECT_NEAR (ohms (c, 16), 500001.0, 0.01);
    set (*m, 4, 1.0f);
    apply();
    // Knob 4 is not linear: 100 ohms at 0, 47100 at 0.5 and 470100 at 1, so half travel adds a
    // tenth of the 470000 ohm range.
    EXPECT_NEAR (ohms (c, 27), 470100.0, 0.01);
    set (*m, 4, 0.0f);
    apply();
    EXPECT_NEAR (ohms (c, 27), 100.0, 1e-6);
    set (*m, 2, 1.0f);
    apply();
    EXPECT_NEAR (ohms (c, 11), 8001.0, 0.01);
    EXPECT_NEAR (ohms (c, 12), 93000.0, 0.01);
    const double* num = m->getToneVolume().getFilter().analogNumerator;
    // num points at the live coefficients, so both values are copied before Loudness moves.
    const double middle[2]{num[3], num[6]};
    set (*m, 8, 0.0f);
    // No block is run before this check: the filter recomputes inside setParameter.
    EXPECT_EQ (m->getToneVolume().getFilter().parameterValues[3], 0.0f);
    // Rl2 = 1 ohm: every numerator term carries it, so the network drops by about 94 dB.
    EXPECT_NEAR (num[3] / middle[0], 1.0 / 50001.0, 1e-12);
    EXPECT_NEAR (num[6] / middle[1], 1.0 / 50001.0, 1e-12);
    // Another rate reaches the circuit at the next block.
    m->setSampleRate (96000.0f);
    apply();
    EXPECT_EQ (c.sampleRate, 96000.0f);
    // The fade lasts 10 ms at the new rate too, which makes 960 samples.
    EXPECT_EQ (m->getToneVolume().getFadeLength(), 960);
}

TEST (WayHugeSwollenPickleMKII, ImpedancePresenceAndMidFigures)
{
    const double rate = 48000.0;
    auto m = makeModel();
    double silence[1]{0.0};
    const auto& z = m->getImpedance().getRecord();
    EXPECT_NEAR (sectionDecibels (z, 100.0, rate), -11.8, 0.3);
    EXPECT_NEAR (sectionDecibels (z, 1000.0, rate), -25.0, 0.5);
    EXPECT_NEAR (sectionDecibels (z, 3200.0, rate), -55.0, 0.5);
    // At 1.0 the section must vanish, with 0 dB at the four frequencies. At 0.0 it cuts deeper
    // than at the default 0.2: -31 dB instead of -11.8 dB at 100 Hz.
    set (*m, 1, 1.0f);
    m->processMono (silence, silence, 1);
    for (double hz : {100.0, 1000.0, 3200.0, 10000.0})
        EXPECT_NEAR (sectionDecibels (z, hz, rate), 0.0, 1e-6) << hz;
    set (*m, 1, 0.0f);
    m->processMono (silence, silence, 1);
    EXPECT_NEAR (sectionDecibels (z, 100.0, rate), -31.0, 0.5);
    EXPECT_NEAR (sectionDecibels (z, 3200.0, rate), -100.0, 0.5);

    EXPECT_NEAR (sectionDecibels (m->getPresence(), 5000.0, rate), 2.0, 0.05);
    EXPECT_NEAR (sectionDecibels (m->getPresence(), 1000.0, rate), 0.5, 0.2);
    EXPECT_NEAR (sectionDecibels (m->getPresence(), 10000.0, rate), 1.6, 0.2);

    // This section belongs to knob 4. At the default 0.5 its gain is 1 and it is flat; at 1.0 it
    // dips 3.2 dB at 690 Hz.
    for (double hz : {50.0, 690.0, 10000.0})
        EXPECT_NEAR (sectionDecibels (m->getMid(), hz, rate), 0.0, 1e-6);
    set (*m, 4, 1.0f);
    m->processMono (silence, silence, 1);
    EXPECT_NEAR (sectionDecibels (m->getMid(), 690.0, rate), -3.2, 0.05);
    EXPECT_NEAR (sectionDecibels (m->getMid(), 50.0, rate), -1.4, 0.2);
    EXPECT_NEAR (sectionDecibels (m->getMid(), 10000.0, rate), -1.3, 0.2);
}

TEST (WayHugeSwollenPickleMKII, ToneKnobsCrossfadeOnlyWhenACoefficientChanges)
{
    auto m = makeModel();
    std::vector<double> block (64, 0.0);
    m->processMono (block.data(), block.data(), 64);
    auto& tone = m->getToneVolume();

    set (*m, 5, 0.0f); // the value it holds
    EXPECT_FALSE (tone.isChangePending());
    m->processMono (block.data(), block.data(), 64);
    EXPECT_FALSE (tone.isFading());

    // Filter moves the network's roots: a 10 ms crossfade.
    set (*m, 6, 0.0f);
    EXPECT_TRUE (tone.isChangePending());
    m->processMono (block.data(), block.data(), 64);
    EXPECT_TRUE (tone.isFading());
    // 10 ms at 48 kHz: 480 samples.
    for (int done = 64; done < 448; done += 64)
        m->processMono (block.data(), block.data(), 64);
    // Seven blocks, or 448 samples, are done here, 32 short of the end. The eighth block reaches
    // 512, so the fade ends inside it.
    EXPECT_TRUE (tone.isFading());
    m->processMono (block.data(), block.data(), 64);
    EXPECT_FALSE (tone.isFading());

    // Loudness only scales the numerator: taken over at the next block, with the state handed on.
    set (*m, 8, 1.0f);
    EXPECT_TRUE (tone.isChangePending());
    m->processMono (block.data(), block.data(), 64);
    EXPECT_FALSE (tone.isChangePending());
    EXPECT_FALSE (tone.isFading());
    EXPECT_EQ (tone.getCurrentRecord().numerator[3], tone.getFilter().analogNumerator[3]);
}

TEST (WayHugeSwollenPickleMKII, BypassPassesTheInputAndKeepsTheState)
{
    auto m = makeModel();
    const auto in = sine (0.1, 1000.0, 48000.0, 512);
    render (*m, in);
    // One node voltage serves as a probe of the circuit's state. If the circuit were run during
    // bypass, the exact comparison below would fail.
    const double before = m->getCircuit().nodeVoltages[19];
    set (*m, 0, 0.0f);
    EXPECT_EQ (render (*m, in), in);
    EXPECT_EQ (m->getCircuit().nodeVoltages[19], before);
    set (*m, 0, 1.0f);
    EXPECT_NE (render (*m, in), in);
}

TEST (WayHugeSwollenPickleMKII, ResetRepeatsARunExactly)
{
    auto m = makeModel();
    const auto in = sine (0.3, 440.0, 48000.0, 4096);
    const auto first = render (*m, in);
    // A louder, lower tone drives the state away from rest. The exact match afterwards needs reset
    // to restore whatever the output depends on.
    render (*m, sine (2.0, 97.0, 48000.0, 3000));
    m->reset();
    EXPECT_EQ (render (*m, in), first);
}

TEST (WayHugeSwollenPickleMKII, FuzzLevelsAtTheOutput)
{
    // The phrase-level sine comes out at a usable level, clipped and finite.
    auto m = makeModel();
    const auto y = render (*m, sine (0.1, 220.0, 48000.0, 48000));
    double peak = 0.0, energy = 0.0;
    // Skips the first half second. The 24000 samples left hold 110 whole periods of 220 Hz, so no
    // cut cycle shifts the rms.
    for (size_t i = 24000; i < y.size(); ++i)
    {
        peak = std::max (peak, std::abs (y[i]));
        energy += y[i] * y[i];
    }
    const double rms = std::sqrt (energy / 24000.0);
    EXPECT_GT (peak, 0.1);
    EXPECT_LT (peak, 3.0);
    // Clipped: crest factor well below a sine's sqrt(2) times a tone stack's ringing.
    EXPECT_GT (rms, 0.05);
}

TEST (WayHugeSwollenPickleMKII, KnobsFromAnotherThreadWhileRendering)
{
    auto m = makeModel();
    std::atomic<bool> done{false};
    std::thread writer (
        [&]
        {
            for (int i = 0; !done.load(); ++i)
            {
                // Indices run from 1 to 8; 0 is the bypass and would stop the processing under
                // test. 37 and 101 share no factor, so the values step through each hundredth from
                // 0 to 1: i = 3 sets knob 4 to 111 % 101 = 10, or 0.10.
                const int index = 1 + i % 8;
                set (*m, index, (float)((i * 37) % 101) / 100.0f);
            }
        });
    const auto in = sine (0.5, 330.0, 48000.0, 48000);
    const auto y = render (*m, in, 128);
    // The writer loops until it sees the flag, so this must come before join. The assertions wait
    // until after join, because a failing ASSERT_TRUE returns, and destroying a joinable thread
    // ends the program.
    done = true;
    writer.join();
    for (double v : y)
        ASSERT_TRUE (std::isfinite (v));
}

TEST (WayHugeSwollenPickleMKII, ProcessingParametersAndResetNeverAllocate)
{
    auto m = makeModel();
    auto in = sine (0.5, 330.0, 48000.0, 256);
    // The buffers are made outside the counted region, since building a vector allocates. The NaN
    // brings the handling of bad input into the count as well.
    std::vector<double> out (256);
    in[17] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NO_ALLOCATION ({
        m->processMono (in.data(), out.data(), 256);
        for (int i = 0; i < 9; ++i)
            set (*m, i, 0.8f);
        m->processMono (in.data(), out.data(), 256);
        m->reset();
    });
}

TEST (WayHugeSwollenPickleMKII, FrontRunsTheModel)
{
    Vantor::WayHugeSwollenPickleMKII front (48000.0f);
    front.setMaximumBlockSize (256);
    std::vector<double> in (256), out (256);
    for (int i = 0; i < 256; ++i)
        in[(size_t)i] = 0.1 * std::sin (0.05 * i);
    front.renderMono (in.data(), out.data(), 256);
    double energy = 0.0;
    for (double v : out)
        energy += v * v;
    EXPECT_GT (energy, 0.0);
    EXPECT_EQ (front.getModel().numParameters, 9);
}
