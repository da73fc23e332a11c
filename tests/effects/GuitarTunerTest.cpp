/*
 * Feeds known tones to a guitar tuner and checks what it reports: detected frequency, nearest
 * note, position inside that note's band and a smoothed version of that position. Samples go in
 * block by block through processMono, and a reading is fetched separately with getReading, so
 * processing and display can run on different threads. Synthetic sines cover the note table,
 * calibration, mute and bypass, while rendered plucked strings are measured against a fundamental
 * calculated from the string model itself. The last part runs a reader thread beside processing
 * and hands tuner configurations to the shared block property suite.
 */
#include "effects/GuitarTuner.h"
#include "tests/effects/ProcessingBlockProperties.h"
#include "tools/testphrase/TestPhrase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Vantor::ChannelShape;
using Vantor::GuitarTuner;

// The phase is computed from the sample index and not accumulated, so no rounding error builds up
// over a long tone.
std::vector<double> sine (double hz, double rate, int length, double level = 0.5)
{
    std::vector<double> x (static_cast<std::size_t> (length));
    for (int i = 0; i < length; ++i)
        x[static_cast<std::size_t> (i)] = level * std::sin (2.0 * M_PI * hz * i / rate);
    return x;
}

// Runs the signal through in blocks, the last one shorter if the length is no multiple, and
// discards the output. The usual 8192 samples make 32 blocks of 256.
void feed (GuitarTuner& tuner, const std::vector<double>& x, int block = 256)
{
    std::vector<double> out (static_cast<std::size_t> (block));
    for (std::size_t at = 0; at < x.size(); at += static_cast<std::size_t> (block))
        tuner.processMono (x.data() + at, out.data(), static_cast<int> (std::min<std::size_t> (block, x.size() - at)));
}

// Returns a reference into the tuner's own table, so a later calibration can be seen through it.
const Vantor::Tuner<double>::TunerRange& note (const GuitarTuner& t, int i)
{
    return t.getTuner().notes.getReference (i);
}

TEST (GuitarTuner, BuildsTheNoteTableForTheDefaultReference)
{
    GuitarTuner tuner ("Guitar Tuner", 44100.0f);
    EXPECT_EQ (tuner.getCalibrationFrequency(), 440.0);
    ASSERT_EQ (tuner.getTuner().notes.size(), 88);
    // Entry i lies at 13.75 * 2^(i / 12) Hz. Entry 60 is five octaves up, 13.75 * 32 = 440, and
    // entry 87 is near 2093.
    EXPECT_EQ (double (note (tuner, 0).frequency), 13.75);
    EXPECT_EQ (double (note (tuner, 60).frequency), 440.0);
    EXPECT_NEAR (note (tuner, 87).frequency, 2093.0, 0.01);
    EXPECT_NEAR (note (tuner, 87).frequencyRange.upper, 2154.33, 0.01);
    // This is w / (w + 1) with w = 2 pi * 500 / 44100 = 0.07124, so the sensitivity starts at 500
    // Hz.
    EXPECT_NEAR (tuner.getSmoothingCoefficient(), 0.066501, 1e-6);
    // The octave number changes at C, not at A: A0# and B0 are followed by C1. 440 Hz is called A5
    // here, one higher than in the common scientific naming.
    const struct
    {
        int index;
        const char* name;
    } names[] = {{0, "A0"}, {1, "A0#"}, {2, "B0"},  {3, "C1"},  {4, "C1#"},
                 {7, "E1"}, {12, "A1"}, {31, "E3"}, {60, "A5"}, {87, "C8"}};
    for (const auto& n : names)
        EXPECT_STREQ (note (tuner, n.index).name.toUTF8(), n.name) << n.index;
    // A band reaches half a semitone to either side of its note. Neighbours must share exactly the
    // same bound, or a frequency between them would belong to no note or to two.
    for (int i = 0; i < 88; ++i)
    {
        EXPECT_NEAR (note (tuner, i).exponentRange.lower, (i - 0.5) / 12.0, 1e-15);
        if (i < 87)
        {
            EXPECT_EQ (note (tuner, i).frequencyRange.upper, note (tuner, i + 1).frequencyRange.lower);
        }
    }
}

TEST (GuitarTuner, BandsIncludeTheirLowerBoundOnly)
{
    GuitarTuner tuner ("Guitar Tuner", 44100.0f);
    const auto& band = note (tuner, 60).frequencyRange;
    EXPECT_TRUE (band.contains (band.lower));
    EXPECT_FALSE (band.contains (band.upper));
    EXPECT_TRUE (note (tuner, 61).frequencyRange.contains (band.upper));
    const float lower = static_cast<float> (band.lower);
    // Converting the double bound to float may round it below the band. Stepping up in that case
    // yields the first float inside, and one step down from there must fall into note 59.
    const float inside = lower >= band.lower ? lower : std::nextafter (lower, 1e9f);
    EXPECT_EQ (tuner.getNoteIndex (inside), 60);
    EXPECT_EQ (tuner.getNoteIndex (std::nextafter (inside, 0.0f)), 59);
    // Frequencies beyond either end of the table go to the first or last note.
    EXPECT_EQ (tuner.getNoteIndex (1.0f), 0);
    EXPECT_EQ (tuner.getNoteIndex (5000.0f), 87);
    EXPECT_EQ (tuner.getNoteInOctave (60), 0);
    EXPECT_EQ (tuner.getNoteInOctave (31), 7);
    // 88 is one past the last entry. The plain remainder would be 4, so the expected 0 shows that
    // an index outside the table is caught.
    EXPECT_EQ (tuner.getNoteInOctave (88), 0);
}

TEST (GuitarTuner, ReadsNoteAndBandPositionOfTheDetectedFrequency)
{
    GuitarTuner tuner ("Guitar Tuner", 44100.0f);
    GuitarTuner::Reading reading;
    tuner.getReading (reading);
    EXPECT_EQ (reading.frequency, 0.0);
    EXPECT_EQ (reading.deviation, 0.0);
    EXPECT_EQ (reading.noteIndex, 0);

    // In tune reads 0.5; the position is linear in frequency across the band.
    for (double cents : {0.0, 20.0, -35.0, 49.0})
    {
        // Clears the previous tone, so a reading cannot be left over from the last round.
        tuner.reset();
        const double hz = 440.0 * std::pow (2.0, cents / 1200.0);
        feed (tuner, sine (hz, 44100.0, 8192));
        tuner.getReading (reading);
        EXPECT_NEAR (reading.frequency, hz, hz * 1e-5) << cents;
        EXPECT_EQ (reading.noteIndex, 60) << cents;
        EXPECT_EQ (reading.noteInOctave, 0) << cents;
        const auto& band = note (tuner, 60).frequencyRange;
        // A note is the geometric centre of its band, slightly below the arithmetic one: 440
        // against 440.18 Hz. Scaling by that ratio makes an exact 440 read 0.5. For 20 cents,
        // 445.11 Hz scales to 445.30, and (445.30 - 427.47) / 25.42 gives about 0.701.
        const double expected = (hz * (band.lower + band.upper) / 2.0 / 440.0 - band.lower) / (band.upper - band.lower);
        EXPECT_NEAR (reading.deviation, expected, 1e-4) << cents;
        EXPECT_NEAR (reading.deviation, 0.5 + cents / 100.0, 0.01) << cents;
    }

    // The smoother steps towards the reading once per call.
    tuner.reset();
    feed (tuner, sine (440.0, 44100.0, 8192));
    // The deviation is taken once, before smoothing. The smoother starts from 0 after the reset,
    // so with d near 0.5 the first call gives about 0.033 and the second about 0.064. How often a
    // caller asks therefore decides how fast the value settles.
    const double a = tuner.getSmoothingCoefficient(), d = tuner.getDeviation();
    EXPECT_DOUBLE_EQ (tuner.getSmoothedDeviation(), a * d);
    EXPECT_DOUBLE_EQ (tuner.getSmoothedDeviation(), a * d + (1.0 - a) * a * d);
}

TEST (GuitarTuner, CalibrationShiftsTheTableAndParametersSetItsSpeed)
{
    GuitarTuner tuner ("Guitar Tuner", 44100.0f);
    tuner.setCalibrationFrequency (432.0);
    // The table follows the reference: 432 / 32 = 13.5.
    EXPECT_EQ (double (note (tuner, 0).frequency), 13.5);
    EXPECT_EQ (tuner.getCalibrationFrequency(), 432.0);
    // Setting the reference directly leaves the parameter at its old 440. Setting the parameter
    // afterwards replaces the direct value.
    EXPECT_FLOAT_EQ (tuner.getParameterPlainValue (GuitarTuner::CalibrationFrequency), 440.0f);
    tuner.setParameter (GuitarTuner::CalibrationFrequency, 0.5f);
    EXPECT_EQ (tuner.getCalibrationFrequency(), 400.0);

    tuner.setParameter (GuitarTuner::Sensitivity, 1.0f);
    const double w800 = 2.0 * M_PI * 800.0 / 44100.0;
    // Full sensitivity corresponds to 800 Hz: w is 0.11398 and the coefficient about 0.1023.
    EXPECT_NEAR (tuner.getSmoothingCoefficient(), w800 / (w800 + 1.0), 1e-12);

    // A new rate keeps the sensitivity in Hz.
    GuitarTuner other ("Guitar Tuner", 44100.0f);
    // The coefficient has to be recalculated for the new rate. The same 500 Hz gives about 0.0614
    // here against 0.0665 at 44100 Hz.
    other.setSampleRate (48000.0f);
    const double w = 2.0 * M_PI * 500.0 / 48000.0;
    EXPECT_NEAR (other.getSmoothingCoefficient(), w / (w + 1.0), 1e-7);
    feed (other, sine (440.0, 48000.0, 8192));
    GuitarTuner::Reading reading;
    other.getReading (reading);
    EXPECT_NEAR (reading.frequency, 440.0, 0.01);
}

TEST (GuitarTuner, MuteSilencesButKeepsReadingAndBypassFreezesTheReading)
{
    GuitarTuner tuner ("Guitar Tuner", 44100.0f);
    tuner.setMaximumBlockSize (256);
    tuner.setParameter (GuitarTuner::Mute, 1.0f);
    EXPECT_EQ (tuner.getState(), Vantor::ProcessingMode::Mute);
    const auto a3 = sine (220.0, 44100.0, 8192);
    std::vector<double> out (256);
    for (int k = 0; k < 32; ++k)
    {
        tuner.processMono (a3.data() + 256 * k, out.data(), 256);
        for (double v : out)
            ASSERT_EQ (v, 0.0);
    }
    GuitarTuner::Reading reading;
    tuner.getReading (reading);
    // 220 Hz is one octave, or 12 entries, below entry 60. Analysis therefore goes on although the
    // output is silent.
    EXPECT_EQ (reading.noteIndex, 48);

    tuner.setParameter (GuitarTuner::Status, 0.0f);
    // Mute is still on at this point, so bypass takes precedence over it.
    EXPECT_EQ (tuner.getState(), Vantor::ProcessingMode::Bypass);
    // 659 Hz would read as another note, and the signal is twice as long as the one that gave the
    // first reading. An unchanged frequency thus shows that bypassed blocks are not analysed.
    const auto e5 = sine (659.0, 44100.0, 16384);
    for (std::size_t at = 0; at < e5.size(); at += 256)
    {
        tuner.processMono (e5.data() + at, out.data(), 256);
        ASSERT_TRUE (std::equal (out.begin(), out.end(), e5.begin() + static_cast<std::ptrdiff_t> (at)));
    }
    GuitarTuner::Reading frozen;
    tuner.getReading (frozen);
    EXPECT_EQ (frozen.frequency, reading.frequency);

    tuner.setParameter (GuitarTuner::Status, 1.0f);
    tuner.setParameter (GuitarTuner::Mute, 0.0f);
    EXPECT_EQ (tuner.getState(), Vantor::ProcessingMode::Active);
}

// The fundamental of TestPhrase's string loop: where the loop's phase (delay line with linear
// interpolation, one-pole damping, dispersion all-pass) comes round to one full turn.
double loopFundamental (const Vantor::TestPhrase::Note& n, double rate)
{
    // The all-pass delays low frequencies by (1 - a) / (1 + a) = 1.12 / 0.88 = 1.27 samples. This
    // constant and the cutoff formula have to match the string renderer, or the expected pitch is
    // wrong.
    const double a = -0.12, allpassDelay = (1.0 - a) / (1.0 + a);
    const double cutoff = 700.0 + 5000.0 * n.brightness * n.brightness;
    const double c = 1.0 - std::exp (-2.0 * M_PI * cutoff / rate);
    // One period less the low-frequency delays of the two filters is left for the delay line. It
    // is split into a whole number rounded up and a fraction by which the interpolation reads
    // ahead.
    const double loopDelay = rate / n.frequency - allpassDelay - (1.0 - c) / c;
    const double d0 = std::ceil (loopDelay), frac = d0 - loopDelay;
    const auto phase = [&] (double w)
    {
        const std::complex<double> z1 = std::polar (1.0, -w);
        // The delay line's phase is added as a plain product and the arg terms separately, since
        // arg of the whole loop would wrap at half a turn and hide the full turn being sought.
        return -w * d0 + std::arg ((1.0 - frac) + frac / z1) + std::arg (c / (1.0 - (1.0 - c) * z1)) +
               std::arg ((a + z1) / (1.0 + a * z1));
    };
    double lo = 0.9 * 2.0 * M_PI * n.frequency / rate, hi = 1.1 * 2.0 * M_PI * n.frequency / rate;
    // Bisection within 10 percent of the nominal pitch. Phase falls as frequency rises, so a phase
    // still above minus one turn means the frequency is too low and the lower bound moves up. 200
    // halvings go beyond the precision of a double.
    for (int i = 0; i < 200; ++i)
    {
        const double mid = 0.5 * (lo + hi);
        (phase (mid) > -2.0 * M_PI ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi) * rate / (2.0 * M_PI);
}

// Plucked strings (Karplus-Strong with a little inharmonicity and decay, the test phrase's 5 Hz input
// coupling and -80 dBFS noise floor)
// across guitar and bass tunings: each string reads its note, and in steady state every reading lies
// within a cent of the string's own fundamental (from half a second to one and a half after the pluck).
TEST (GuitarTuner, PluckedStringsReadTheirNoteWithinACent)
{
    const struct
    {
        const char* string;
        double hz;
        const char* name;
    } strings[] = {{"guitar E", 82.4069, "E3"},      {"guitar A", 110.0, "A3"},
                   {"guitar D", 146.8324, "D4"},     {"guitar G", 195.9977, "G4"},
                   {"guitar B", 246.9417, "B4"},     {"guitar high E", 329.6276, "E5"},
                   {"bass E", 41.2034, "E2"},        {"bass A", 55.0, "A2"},
                   {"bass D", 73.4162, "D3"},        {"bass G", 97.9989, "G3"},
                   {"drop D guitar", 73.4162, "D3"}, {"drop C guitar", 65.4064, "C3"},
                   {"drop D bass", 36.7081, "D2"},   {"five-string low B", 30.8677, "B1"}};
    for (double rate : {44100.0, 48000.0})
        for (const auto& s : strings)
        {
            Vantor::TestPhrase::Note pluck{0.05, 3.0, s.hz, 1.0, 20.0, 1.0, 0.15};
            pluck.pluckShape = 0.0; // a noise-burst string
            std::vector<double> x (static_cast<std::size_t> (3.0 * rate));
            // Seeding from the pitch makes a run repeatable: 110 Hz gives 110000. The same
            // generator later supplies the noise, so the order of its calls affects the signal.
            Vantor::TestPhrase::Random random (static_cast<std::uint64_t> (s.hz * 1000.0));
            Vantor::TestPhrase::renderString (pluck, rate, random, x);
            // The interface's input coupling, as the test phrase has it: a 5 Hz high-pass.
            const double pole = std::exp (-2.0 * M_PI * 5.0 / rate);
            // The filter works in place, so the input sample has to be saved before it is
            // overwritten with the output.
            double previousIn = 0.0, previousOut = 0.0;
            for (double& v : x)
            {
                const double y = v - previousIn + pole * previousOut;
                previousIn = v;
                v = previousOut = y;
            }
            double peak = 0.0;
            for (double v : x)
                peak = std::max (peak, std::abs (v));
            // Noise is added after scaling the peak to 0.5, which keeps its level fixed whatever
            // the loudness of the rendered string.
            for (double& v : x)
                v = 0.5 * v / peak + 1e-4 * random.bipolar();
            const double expected = loopFundamental (pluck, rate);
            GuitarTuner tuner ("Guitar Tuner", static_cast<float> (rate));
            tuner.setMaximumBlockSize (256);
            std::vector<double> out (256);
            double worstCents = 0.0;
            GuitarTuner::Reading reading;
            for (std::size_t at = 0; at + 256 <= x.size(); at += 256)
            {
                tuner.processMono (x.data() + at, out.data(), 256);
                if (at < static_cast<std::size_t> (0.5 * rate) || at > static_cast<std::size_t> (1.5 * rate))
                    continue; // the attack; and late in a low string's ring a peak at twice the period may win
                // Skipped blocks do not reach this call, so the name check after the loop uses the
                // last reading inside the window and not one from the end of the ring.
                tuner.getReading (reading);
                // One cent at 82.4 Hz is just 0.048 Hz. A frequency of 0 would give an infinite
                // error and fail.
                worstCents = std::max (worstCents, std::abs (1200.0 * std::log2 (reading.frequency / expected)));
            }
            EXPECT_LT (worstCents, 1.0) << s.string << " at " << rate;
            EXPECT_STREQ (note (tuner, reading.noteIndex).name.toUTF8(), s.name) << s.string << " at " << rate;
        }
}

// The view reads, smooths and recalibrates while the audio thread analyses frames.
TEST (GuitarTuner, ViewThreadReadsWhileTheAudioThreadProcesses)
{
    GuitarTuner tuner ("Guitar Tuner", 44100.0f);
    tuner.setMaximumBlockSize (256);
    const auto x = sine (196.0, 44100.0, 44100);
    std::atomic<bool> stop{false};
    std::atomic<int> outOfRange{0};
    std::thread view (
        [&]
        {
            for (int k = 0; !stop.load(); ++k)
            {
                GuitarTuner::Reading r;
                tuner.getReading (r);
                const double s = tuner.getSmoothedDeviation();
                // Violations are counted in an atomic and judged after the join, and the bounds
                // must hold even while the table switches between 440 and 442 Hz.
                if (r.deviation < 0.0 || r.deviation > 1.0 || s < 0.0 || s > 1.0 || r.noteIndex < 0 || r.noteIndex > 87)
                    ++outOfRange;
                tuner.setCalibrationFrequency (k % 2 == 0 ? 440.0 : 442.0);
            }
        });
    std::vector<double> out (256);
    {
        // The guard's scope covers just the processing loop, so creating and joining the thread
        // lie outside it.
        VantorTest::AllocationGuard guard;
        for (int pass = 0; pass < 3; ++pass)
            for (std::size_t at = 0; at + 256 <= x.size(); at += 256)
                tuner.processMono (x.data() + at, out.data(), 256);
        EXPECT_EQ (guard.count(), 0);
    }
    stop = true;
    view.join();
    EXPECT_EQ (outOfRange.load(), 0);
    GuitarTuner::Reading r;
    tuner.getReading (r);
    // The detected frequency does not depend on the reference, so it is exact whichever
    // calibration the view set last.
    EXPECT_NEAR (r.frequency, 196.0, 0.01);
}

// Builds a new tuner per call. Mute is a parameter value, so 0.0 is off and 1.0 is on.
std::unique_ptr<Vantor::AudioProcessor> makeTuner (int shape, float mute)
{
    auto t = std::make_unique<GuitarTuner> ("Guitar Tuner", 48000.0f);
    t->setMaximumBlockSize (512);
    t->setShape (shape);
    t->setParameter (GuitarTuner::Mute, mute);
    return t;
}

// The cycles of 3, 5 and 7 steps share no factor, so a combination recurs only after 105 steps.
// Mute is on for one step in seven.
void stepParameters (Vantor::AudioProcessor& p, int step)
{
    auto& t = static_cast<GuitarTuner&> (p);
    t.setParameter (GuitarTuner::Sensitivity, static_cast<float> (step % 3) / 2.0f);
    t.setParameter (GuitarTuner::CalibrationFrequency, 0.55f + 0.01f * static_cast<float> (step % 5));
    t.setParameter (GuitarTuner::Mute, step % 7 == 6 ? 1.0f : 0.0f);
}

// The muted case has no parameter changes because stepParameters would switch mute off again at
// most steps.
VANTOR_PROCESSING_BLOCK_PROPERTIES (
    TunerProperties,
    ::testing::Values (VantorTest::BlockCase ("mono", [] { return makeTuner (ChannelShape::Mono, 0.0f); })
                           .withRest (0.0, 0.0, 8192)
                           .withParameterChanges (stepParameters),
                       VantorTest::BlockCase ("stereoFromDouble", [] { return makeTuner (ChannelShape::Stereo, 0.0f); })
                           .withDoubleEntries()
                           .withRest (0.0, 0.0, 8192)
                           .withParameterChanges (stepParameters),
                       VantorTest::BlockCase ("mutedStereo", [] { return makeTuner (ChannelShape::Stereo, 1.0f); })
                           .withRest (0.0, 0.0, 8192)));
} // namespace
