/*
 * Drives an overdrive pedal and the ODModeler engine it owns. Settings made on the pedal become
 * presets of the engine's parameters, and a processed block carries them into the circuit whose
 * derived gain, corners and tone network the tests read back. Plain parameter values can therefore
 * be checked straight after setParameter, while circuit values are read after a block or a rate
 * change. Further tests cover the bypass, the harmonics that Drive adds and the levels of rendered
 * phrases, and the shared block properties run at five rates.
 */
#include "simulation/amp/GorvathODModel.h"

#include "tools/render/overdrive/OverdriveRender.h"

#include "simulation/amp/OverdriveTaper.h"
#include "tests/effects/ProcessingBlockProperties.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <vector>

using Vantor::GorvathODModel;
using Vantor::ODModeler;

namespace
{
// Processes zero frames, which is enough for pending settings to reach the circuit without moving
// any signal through its filters. Call it between setParameter and a read of getCircuit().
void take (GorvathODModel& p)
{
    double x = 0.0;
    p.processMono (&x, &x, 0);
}

std::unique_ptr<Vantor::AudioProcessor> makePedal (float rate, float drive, bool allSwitches)
{
    auto p = std::make_unique<GorvathODModel> ("OD", rate);
    p->setMaximumBlockSize (512);
    p->setParameter (GorvathODModel::Drive, drive);
    // The loop walks the index range from Mode to Fat, so the switches must stay consecutive in
    // the enumeration.
    if (allSwitches)
        for (int i = GorvathODModel::Mode; i <= GorvathODModel::Fat; ++i)
            p->setParameter (i, 1.0f);
    return p;
}

void turnKnobs (Vantor::AudioProcessor& p, int step)
{
    // The downcast is unchecked, so this callback may be attached only to cases built by
    // makePedal.
    auto& pedal = static_cast<GorvathODModel&> (p);
    // The index runs over 1 to 7 and leaves out 0, the on/off parameter, so the pedal stays in
    // circuit. The factor 37 shares no divisor with 100, so the values visit all hundredths before
    // they repeat: step 3 sets parameter 4 to 11 / 99 = 0.11.
    pedal.setParameter (1 + step % 7, (float)((step * 37) % 100) / 99.0f);
}
} // namespace

// The pedal at every rate its chain runs at, with its switches off and on and its knobs turning.
VANTOR_PROCESSING_BLOCK_PROPERTIES (
    GorvathODModelProperties,
    ::testing::Values (
        VantorTest::BlockCase ("at44k", [] { return makePedal (44100.0f, 0.5f, false); }).withDoubleEntries(),
        VantorTest::BlockCase ("at48k", [] { return makePedal (48000.0f, 1.0f, true); }),
        VantorTest::BlockCase ("at96k", [] { return makePedal (96000.0f, 0.2f, true); }).withDoubleEntries(),
        VantorTest::BlockCase ("at176k", [] { return makePedal (176400.0f, 0.7f, false); })
            .withDoubleEntries()
            .withInput (4.0f, 6000)
            .withParameterChanges (turnKnobs),
        VantorTest::BlockCase ("at192k", [] { return makePedal (192000.0f, 0.9f, true); })
            .withParameterChanges (turnKnobs)));

TEST (GorvathODModel, KnobsAndSwitchesPresetTheEngine)
{
    GorvathODModel pedal ("OD", 44100.0f);
    ODModeler& e = pedal.getEngine();
    EXPECT_EQ (e.getName(), Vantor::String ("OD Modeler"));
    ASSERT_EQ (pedal.getNumParameters(), 8);
    const char* names[]{"Drive", "Tone", "Level", "Mode", "More Gain", "Clipping", "Fat"};
    const float defaults[]{0, 0.5f, 0.5f, 0, 0, 0, 0};
    for (int i = 1; i < 8; ++i)
    {
        EXPECT_EQ (pedal.getParameter (i)->name, Vantor::String (names[i - 1]));
        EXPECT_EQ (pedal.getParameterValue (i), defaults[i - 1]);
    }
    // Parameter 0 is the on/off switch. Its default of 0.5 lies exactly on the threshold and
    // counts as on, so a new pedal processes.
    EXPECT_EQ (pedal.getParameterValue (0), 0.5f);

    // The construction presets.
    EXPECT_FLOAT_EQ (e.getParameterPlainValue (ODModeler::HpfFrequency), 700.0f);
    EXPECT_FLOAT_EQ (e.getParameterPlainValue (ODModeler::LpfFactor), 1.85f);
    EXPECT_FLOAT_EQ (e.getParameterPlainValue (ODModeler::DryLevel), 1.0f);
    EXPECT_FLOAT_EQ (e.getParameterPlainValue (ODModeler::Saturation), 0.25f);
    // The knees are compared as normalised values, unlike the saturations around them, which are
    // compared as plain values.
    EXPECT_FLOAT_EQ (e.getParameterValue (ODModeler::Knee), 0.85f);
    EXPECT_FLOAT_EQ (e.getParameterPlainValue (ODModeler::OutputGain), 0.0f);
    EXPECT_FLOAT_EQ (e.getParameterPlainValue (ODModeler::OutputSaturation), 0.2f);
    EXPECT_FLOAT_EQ (e.getParameterValue (ODModeler::OutputKnee), 0.85f);
    take (pedal);
    // With Drive at 0 just the series resistance sets the gain: 51k / 4.7k = 10.85.
    EXPECT_NEAR (e.getCircuit().getDriveGain(), 10.85, 0.01);

    // A switch set to exactly 0.5 counts as on.
    pedal.setParameter (GorvathODModel::Mode, 0.5f);
    EXPECT_FLOAT_EQ (e.getParameterPlainValue (ODModeler::OutputSaturation), 0.8f);
    pedal.setParameter (GorvathODModel::Clipping, 0.7f);
    EXPECT_FLOAT_EQ (e.getParameterPlainValue (ODModeler::LpfFactor), 6.0f);
    EXPECT_FLOAT_EQ (e.getParameterPlainValue (ODModeler::Saturation), 0.45f);
    // Switching Clipping back writes 0.22, not the 0.25 set at construction, so the saturation
    // depends on whether the switch has been moved.
    pedal.setParameter (GorvathODModel::Clipping, 0.2f);
    EXPECT_FLOAT_EQ (e.getParameterPlainValue (ODModeler::Saturation), 0.22f);
    EXPECT_FLOAT_EQ (e.getParameterValue (ODModeler::Knee), 0.85f);
    pedal.setParameter (GorvathODModel::Fat, 1.0f);
    EXPECT_FLOAT_EQ (e.getParameterPlainValue (ODModeler::HpfFrequency), 200.0f);
    pedal.setParameter (GorvathODModel::MoreGain, 1.0f);
    take (pedal);
    // More Gain raises the series resistance: 330k / 4.7k = 70.2, still with Drive at 0.
    EXPECT_NEAR (e.getCircuit().getDriveGain(), 70.2, 0.05);
    EXPECT_NEAR (e.getCircuit().getHighPassCorner(), 200.0, 1e-9);
    pedal.setParameter (GorvathODModel::MoreGain, 0.0f);
    take (pedal);
    EXPECT_NEAR (e.getCircuit().getDriveGain(), 10.85, 0.01);

    // Drive, tone and level pass their normalised values; the pedal's tapers bend them.
    pedal.setParameter (GorvathODModel::Level, 0.5f);
    take (pedal);
    // Kind 1 bends the middle of the knob down to 0.5 / (5.5 - 4.5 * 0.5) = 0.154. The constant
    // numerator term scales with the level alone, so it shows the taper without the tone knob
    // interfering.
    const double v = Vantor::overdriveTaper (0.5f, 1);
    EXPECT_DOUBLE_EQ (e.getCircuit().getToneLevel().analogNumerator[0], 1.02e19 * v);
}

TEST (GorvathODModel, OffPassesTheSignalAndTheRateReachesTheEngine)
{
    GorvathODModel pedal ("OD", 44100.0f);
    pedal.setMaximumBlockSize (256);
    std::vector<double> in (256), out (256);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = 0.3 * std::sin (0.03 * (double)i);
    pedal.setParameter (GorvathODModel::OnOff, 0.4f);
    pedal.processMono (in.data(), out.data(), 256);
    // Exact equality: the bypass must hand the samples through unchanged, with no gain or filter
    // applied.
    EXPECT_EQ (out, in);
    pedal.setParameter (GorvathODModel::OnOff, 0.5f);
    pedal.processMono (in.data(), out.data(), 256);
    EXPECT_NE (out, in);

    // No block is processed after the rate change, so setSampleRate itself must recompute the
    // circuit. The corner stays at 700 Hz because it is kept in hertz, not as a coefficient.
    pedal.setSampleRate (176400.0f);
    EXPECT_EQ (pedal.getEngine().getSampleRate(), 176400.0f);
    EXPECT_NEAR (pedal.getEngine().getCircuit().getHighPassCorner(), 700.0, 1e-9);
}

// The test phrase through each render setting at the 4x chain rate: finite, levelled like a pedal
// (peaks between -30 and -3 dBFS), no DC, no clicks.
TEST (GorvathODModel, RenderOfTheTestPhraseListensWell)
{
    namespace R = Vantor::OverdriveRender;
    for (const auto& setting : R::settings())
    {
        const auto n = R::measure (R::render (setting, 192000.0, 3.0), 192000.0);
        EXPECT_TRUE (n.finite) << setting.name;
        EXPECT_GT (n.peakDb, -30.0) << setting.name;
        EXPECT_LT (n.peakDb, -3.0) << setting.name;
        EXPECT_GT (n.rmsDb, -40.0) << setting.name;
        EXPECT_LT (std::fabs (n.dc), 2e-3) << setting.name;
        EXPECT_LT (n.stepRatio, 4.0) << setting.name;
    }
}

// Drive turns a quiet sine into harmonics: at drive 0 the clipper stays linear (no third harmonic),
// at full drive the gain pushes it into clipping.
TEST (GorvathODModel, DriveAddsHarmonics)
{
    const double rate = 176400.0, f0 = 220.0;
    auto thirdToFirst = [&] (float drive)
    {
        // Each measurement gets a fresh pedal, so no filter state carries over from one drive
        // setting to the other.
        GorvathODModel pedal ("OD", (float)rate);
        pedal.setMaximumBlockSize (4096);
        pedal.setParameter (GorvathODModel::Drive, drive);
        pedal.setParameter (GorvathODModel::Level, 1.0f);
        std::vector<double> x ((size_t)rate);
        // The peak of 0.01 times the gain of 10.85 gives at most 0.11 at drive 0, below the input
        // clipper's threshold of 0.25 * 0.85 = 0.21. Raising the amplitude much would make the
        // clean case clip too.
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = 0.01 * std::sin (2 * 3.141592653589793 * f0 * (double)i / rate);
        for (size_t at = 0; at < x.size(); at += 4096)
            pedal.processMono (x.data() + at, x.data() + at, (int)std::min<size_t> (4096, x.size() - at));
        auto amplitude = [&] (double hz)
        {
            // Correlates the second half of the second with one frequency, leaving out the
            // settling at the start. That half second holds 110 whole periods of 220 Hz and 330 of
            // 660 Hz, so the fundamental does not leak into the third harmonic. The sum is not
            // normalised because only a ratio is used.
            std::complex<double> acc = 0.0;
            for (size_t i = x.size() / 2; i < x.size(); ++i)
                acc += x[i] * std::polar (1.0, -2 * 3.141592653589793 * hz * (double)i / rate);
            return std::abs (acc);
        };
        return amplitude (3 * f0) / amplitude (f0);
    };
    const double clean = thirdToFirst (0.0), driven = thirdToFirst (1.0);
    EXPECT_LT (clean, 1e-6);
    EXPECT_GT (driven, 1e-3);
}
