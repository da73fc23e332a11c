/*
 * Checks the overdrive engine against formulas for its gain, corners, clippers and tone network.
 * Parameters are set on the engine, a block hands them to its circuit, and the tests compare the
 * circuit's derived values or the processed signal with what the formulas give. Very small inputs
 * isolate the linear path, huge ones the clippers. The last test turns the knobs on one thread
 * while another processes, then compares the settled engine with one that was set quietly.
 */
#include "simulation/amp/ODModeler.h"

#include "simulation/amp/OverdriveTaper.h"
#include "tests/dsp-library/filters/FilterTestHelpers.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <thread>
#include <vector>

using Vantor::ODModeler;
using Vantor::ODModelerCircuit;

namespace
{
constexpr double pi = 3.141592653589793;
using Complex = std::complex<double>;

// Runs one (empty) block so the audio thread takes the settings.
void take (ODModeler& m)
{
    double x = 0.0;
    m.processMono (&x, &x, 0);
}

// The engine's small-signal transfer function from its derived coefficients:
// gain T(z) (dry + G HP(z) LP(z)).
Complex linearResponse (const ODModelerCircuit& c, double outputGain, double dry, double w)
{
    // The high-pass has its zero at z = 1 and blocks DC; the low-pass has unit gain there, a / (1
    // - (1 - a)) = 1. At DC only the dry path is therefore left, scaled by the tone network and
    // the output gain.
    const Complex z1 = std::polar (1.0, -w);
    const double R = c.getHighPassCoefficient(), a = c.getLowPassCoefficient();
    const Complex hp = R * (1.0 - z1) / (1.0 - R * z1);
    const Complex lp = a / (1.0 - (1.0 - a) * z1);
    const auto& t = c.getToneLevel();
    const Complex tone = VantorTest::digitalResponse (t.digitalDenominator, t.digitalNumerator, 2, w);
    return outputGain * tone * (dry + c.getDriveGain() * hp * lp);
}
} // namespace

TEST (ODModeler, ParametersAndDefaults)
{
    ODModeler m ("OD Modeler", 44100.0f);
    const char* names[]{"Status",    "Drive",      "Tone", "Level",       "LPF Factor",        "HPF Frequency",
                        "Dry Level", "Saturation", "Knee", "Output Gain", "Output Saturation", "Output Knee"};
    // Normalised values, in parameter order. They are compared exactly, so a default that goes
    // through a conversion and back would fail here.
    const float defaults[]{1, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.45f, 0.25f, 0.5f, 1, 0.25f};
    ASSERT_EQ (m.getNumParameters(), 12);
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (m.getParameter (i)->name, Vantor::String (names[i]));
        EXPECT_EQ (m.getParameterValue (i), defaults[i]);
    }
    EXPECT_FLOAT_EQ (m.getParameterPlainValue (ODModeler::HpfFrequency), 600.0f);
    // Output Saturation at its maximum acts as 2.995.
    EXPECT_DOUBLE_EQ (m.getCircuit().getOutputSaturation(), 2.995);
    // Read without a processed block: construction alone must leave the circuit matching the
    // defaults.
    EXPECT_NEAR (m.getCircuit().getHighPassCorner(), 600.0, 1e-9);
}

// Small enough for both clippers to stay out of the way, the engine is its linear path: the impulse
// response matches gain T(z) (dry + G HP(z) LP(z)) at every rate the chain runs at.
TEST (ODModeler, SmallSignalsTakeTheLinearPath)
{
    for (float rate : {44100.0f, 48000.0f, 96000.0f, 176400.0f, 192000.0f})
    {
        ODModeler m ("OD Modeler", rate);
        m.setDriveTaper (3);
        m.setParameter (ODModeler::Drive, 0.6f);
        m.setParameter (ODModeler::Tone, 0.3f);
        m.setParameter (ODModeler::Level, 0.8f);
        m.setParameterPlainValue (ODModeler::DryLevel, 0.7);
        m.setParameterPlainValue (ODModeler::OutputGain, 4.0);
        // The circuit must hold the settings before the impulse enters, since linearResponse below
        // reads its coefficients as the ones that shaped the whole response.
        take (m);

        const int n = 1 << 15;
        // Even at the full-drive gain of (51k + 500k) / 4.7k = 117 the impulse reaches only about
        // 1.2e-5, far below the clippers' thresholds. The measurement divides the amplitude out
        // again.
        const double amplitude = 1e-7;
        std::vector<double> ir ((size_t)n, 0.0);
        ir[0] = amplitude;
        m.processMono (ir.data(), ir.data(), n);
        for (double hz : {30.0, 200.0, 700.0, 2000.0, 6000.0, 15000.0})
        {
            const double w = 2 * pi * hz / rate;
            // One frequency of the Fourier transform of the impulse response. The sum stops after
            // 32768 samples, 171 ms at 192 kHz, so the response must have died away by then for
            // the 1e-6 tolerance to hold.
            Complex measured = 0.0;
            for (int k = 0; k < n; ++k)
                measured += ir[(size_t)k] / amplitude * std::polar (1.0, -w * k);
            const Complex expected = linearResponse (m.getCircuit(), std::pow (10.0, 4.0 / 20.0), 0.7, w);
            // The error is relative to the expected response, so frequencies the filters attenuate
            // are judged as strictly as the loud ones.
            EXPECT_LT (std::abs (measured - expected) / std::abs (expected), 1e-6) << rate << " at " << hz;
        }
    }
}

TEST (ODModeler, DriveSetsGainAndLowPassCorner)
{
    ODModeler m ("OD Modeler", 44100.0f);
    take (m);
    EXPECT_NEAR (m.getCircuit().getDriveGain(), 51.0e3 / 4.7e3, 1e-12);
    const double corner51k = m.getCircuit().getLowPassCorner();
    // The corner is the factor, 5.05 at its default, over 2 pi R C: with 51k and 51 pF that is
    // 5.05 * 61.19 kHz = 309 kHz. This lies far above half the sample rate, so the test compares
    // the corner in hertz and not an audible cutoff.
    EXPECT_NEAR (corner51k, 5.05 / (2 * pi * 51.0e3 * 51.0e-12), 1e-6 * corner51k);

    m.setSeriesResistance (330.0e3);
    m.applyAllParameters();
    take (m);
    EXPECT_NEAR (m.getCircuit().getDriveGain(), 70.2, 0.05);
    // Gain and corner share one resistance and move against each other: going from 51k to 330k
    // multiplies the gain by 6.47 and divides the corner by the same number, from 309 kHz to about
    // 47.8 kHz.
    EXPECT_NEAR (m.getCircuit().getLowPassCorner() / corner51k, 51.0 / 330.0, 1e-9);

    // Full drive through the S-curve taper adds the whole pot.
    m.setDriveTaper (3);
    m.setParameter (ODModeler::Drive, 1.0f);
    take (m);
    // The series 330k plus a 500k pot. The taper maps knob 1 to 1, so no part of the pot is lost.
    EXPECT_NEAR (m.getCircuit().getDriveResistance(), 830.0e3, 1e-6);

    // The corner does not depend on which of drive and factor turned last.
    ODModeler a ("a", 48000.0f), b ("b", 48000.0f);
    a.setParameter (ODModeler::Drive, 0.4f);
    a.setParameter (ODModeler::LpfFactor, 0.7f);
    b.setParameter (ODModeler::LpfFactor, 0.7f);
    b.setParameter (ODModeler::Drive, 0.4f);
    take (a);
    take (b);
    // Exact equality needs the coefficient to be derived from both final values together, not
    // adjusted step by step as each knob turns.
    EXPECT_EQ (a.getCircuit().getLowPassCoefficient(), b.getCircuit().getLowPassCoefficient());
}

TEST (ODModeler, SaturationsAreHeldInsideTheirRange)
{
    ODModeler m ("OD Modeler", 44100.0f);
    m.setParameter (ODModeler::Saturation, 0.0f);
    m.setParameter (ODModeler::OutputSaturation, 0.0f);
    take (m);
    // The normalised ends would reach the edges of the range; the circuit holds the values at
    // 0.005 and 2.995 instead.
    EXPECT_EQ (m.getCircuit().getSaturation(), 0.005);
    EXPECT_EQ (m.getCircuit().getOutputSaturation(), 0.005);
    m.setParameter (ODModeler::Saturation, 1.0f);
    take (m);
    EXPECT_EQ (m.getCircuit().getSaturation(), 2.995);
}

TEST (ODModeler, ClippersAreContinuousAndTendToTheirSaturation)
{
    for (double s : {0.22, 1.0, 2.5})
        for (double k : {0.25, 0.85})
        {
            // The clipper is the identity up to s * k and bends beyond it: s = 0.22 and k = 0.85
            // give a threshold of 0.187. The checks just outside the threshold catch a jump where
            // the two pieces meet.
            const double t = s * k;
            EXPECT_NEAR (ODModelerCircuit::inputClip (t + 1e-12, s, k), t, 1e-9);
            EXPECT_NEAR (ODModelerCircuit::inputClip (-t - 1e-12, s, k), -t, 1e-9);
            EXPECT_EQ (ODModelerCircuit::inputClip (0.99 * t, s, k), 0.99 * t);
            EXPECT_NEAR (ODModelerCircuit::inputClip (1e9, s, k), s, 1e-6 * s);
            EXPECT_NEAR (ODModelerCircuit::inputClip (-1e9, s, k), -s, 1e-6 * s);
            // Strictly below: the curve approaches the saturation but does not reach it, even at
            // 1e9.
            EXPECT_LT (ODModelerCircuit::inputClip (1e9, s, k), s);
        }
    // The output clipper is asymmetric. Its positive side bends at 0.5 towards 10 whatever these
    // arguments are, while its negative side follows them: it bends at -0.2 * 0.85 = -0.17 and
    // tends to -0.2.
    EXPECT_NEAR (ODModelerCircuit::outputClip (0.5 + 1e-12, 0.2, 0.85), 0.5, 1e-9);
    EXPECT_NEAR (ODModelerCircuit::outputClip (1e9, 0.2, 0.85), 10.0, 1e-6);
    EXPECT_NEAR (ODModelerCircuit::outputClip (-1e9, 0.2, 0.85), -0.2, 1e-6);
    EXPECT_NEAR (ODModelerCircuit::outputClip (-0.17 - 1e-12, 0.2, 0.85), -0.17, 1e-9);
    EXPECT_EQ (ODModelerCircuit::outputClip (0.49, 0.2, 0.85), 0.49);

    // Through the engine: a huge input stays between -s_o and 10.
    ODModeler m ("OD Modeler", 48000.0f);
    m.setParameterPlainValue (ODModeler::OutputSaturation, 0.8);
    m.setParameterPlainValue (ODModeler::OutputGain, 12.0);
    std::vector<double> x (4800);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = 1000.0 * std::sin (2 * pi * 110.0 * (double)i / 48000.0);
    m.processMono (x.data(), x.data(), (int)x.size());
    double lo = 0, hi = 0;
    for (double v : x)
        lo = std::fmin (lo, v), hi = std::fmax (hi, v);
    EXPECT_GT (lo, -0.8);
    EXPECT_LT (hi, 10.0);
    // Guards the two bounds above against passing trivially: the signal must really be driven far
    // into the positive side.
    EXPECT_GT (hi, 5.0);
}

TEST (ODModeler, RateChangesKeepTheCornersInHertz)
{
    ODModeler m ("OD Modeler", 44100.0f);
    m.setParameterPlainValue (ODModeler::HpfFrequency, 700.0);
    m.setParameter (ODModeler::Drive, 0.3f);
    take (m);
    const double lowPass = m.getCircuit().getLowPassCorner();
    for (float rate : {96000.0f, 176400.0f, 192000.0f, 48000.0f})
    {
        m.setSampleRate (rate);
        // Read straight after setSampleRate with no block between, so the rate change must
        // rederive the coefficients itself. The tolerance for the low-pass is relative because its
        // corner can be hundreds of kilohertz.
        EXPECT_NEAR (m.getCircuit().getHighPassCorner(), 700.0, 1e-9) << rate;
        EXPECT_NEAR (m.getCircuit().getLowPassCorner(), lowPass, 1e-9 * lowPass) << rate;
        EXPECT_EQ (m.getCircuit().getToneLevel().getSampleRate(), rate);
    }
}

TEST (ODModeler, KnobsTurnedOnAnotherThreadWhileProcessing)
{
    ODModeler m ("OD Modeler", 48000.0f);
    std::atomic<bool> done{false};
    std::thread writer (
        [&]
        {
            // A fixed seed and wrapping unsigned arithmetic give the same sequence of settings on
            // each run; only the interleaving with the audio loop varies. The first step yields
            // 1022226848, which sets parameter 1 + 5 = 6 to 536 / 999 = 0.54. Status, parameter 0,
            // is left alone.
            unsigned s = 5u;
            for (int k = 0; k < 20000; ++k)
            {
                s = s * 1664525u + 1013904223u;
                m.setParameter (1 + (int)(s % 11u), (float)((s >> 9) % 1000u) / 999.0f);
            }
            // Ends on known values, whatever the random phase left behind, so the result can be
            // compared with a reference. The flag must come after them: the audio loop stops on
            // it.
            for (int i = 1; i < 12; ++i)
                m.setParameter (i, 0.4f);
            done = true;
        });
    std::vector<double> x (256);
    bool finite = true;
    for (int b = 0; !done; ++b)
    {
        // The phase counts on across blocks, so the input itself has no jumps at their edges.
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = 0.5 * std::sin (0.02 * (double)(b * 256 + (int)i));
        m.processMono (x.data(), x.data(), 256);
        for (double v : x)
            finite = finite && std::isfinite (v) && v < 10.0;
    }
    writer.join();
    EXPECT_TRUE (finite);

    ODModeler reference ("OD Modeler", 48000.0f);
    for (int i = 1; i < 12; ++i)
        reference.setParameter (i, 0.4f);
    // The last settings may have arrived after the final block of the loop, so one more block is
    // needed before the circuits are compared. The writer has been joined, so nothing changes them
    // any more.
    take (m);
    take (reference);
    EXPECT_EQ (m.getCircuit().getDriveGain(), reference.getCircuit().getDriveGain());
    EXPECT_EQ (m.getCircuit().getLowPassCoefficient(), reference.getCircuit().getLowPassCoefficient());
    EXPECT_EQ (m.getCircuit().getToneLevel().digitalNumerator[1],
               reference.getCircuit().getToneLevel().digitalNumerator[1]);
}
