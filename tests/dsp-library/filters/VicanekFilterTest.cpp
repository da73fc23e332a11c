/*
 * Checks the filter record through its coefficients, its frequency response and its sample output.
 * After changing variant, type or outputGain the tests call computeCoefficients, whereas mix is
 * simply set and acts on the next block. Coefficients and the histories x1, x2, y1, y2 live in the
 * record itself, so a copy carries on from the same state and can serve as a reference. The
 * cascade and the shared design and filter functions are compared with runs of single records.
 */
#include "dsp-library/filters/VicanekFilter.h"
#include "tests/dsp-library/filters/FilterTestHelpers.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace VantorTest;
using Filter = VantorLib::VicanekFilter<double>;

namespace
{
constexpr double pi = 3.141592653589793;

// The leading 1.0 is a0, so the record's other coefficients are taken as already divided by it.
double magnitudeAt (const Filter& f, double hz)
{
    const double a[]{1.0, f.a1, f.a2}, b[]{f.b0, f.b1, f.b2};
    return std::abs (digitalResponse (a, b, 2, 2.0 * pi * hz / f.sampleRate));
}

// Exact comparison, meant for records that went through the same arithmetic; a NaN in either makes
// it false.
bool sameCoefficients (const Filter& x, const Filter& y)
{
    return x.a1 == y.a1 && x.a2 == y.a2 && x.b0 == y.b0 && x.b1 == y.b1 && x.b2 == y.b2;
}
} // namespace

TEST (VicanekFilter, MagnitudesOfEachType)
{
    struct Case
    {
        int type;
        float frequency, gain;
        double hz, expected, tolerance;
    };
    const double nyquist = 22050.0;
    // With Q 0.7071 types 0 and 1 read 0.7071 at their frequency, since the magnitude there equals
    // Q. For gain 4, types 7 and 8 pass through sqrt(4) = 2 at the given frequency, while types 5
    // and 6 set to 200 Hz reach 2 only near 628 Hz.
    const Case cases[]{
        {0, 1000, 1, 0, 1.0, 1e-9},
        {0, 1000, 1, 1000, 0.7071, 1e-4},
        {1, 1000, 1, 0, 0.0, 1e-9},
        {1, 1000, 1, 1000, 0.7071, 1e-4},
        {1, 1000, 1, nyquist, 0.999996, 1e-6},
        {2, 1000, 1, 0, 0.0, 1e-9},
        {2, 1000, 1, 1000, 1.0, 1e-6},
        {3, 1000, 4, 0, 1.0, 1e-9},
        {3, 1000, 4, 1000, 4.0, 1e-5},
        {5, 1000, 4, 0, 1.0, 1e-12},
        // the cookbook shelf gain passes through a single-precision decibel value
        {7, 1000, 4, 0, 1.0, 1e-9},
        {7, 1000, 4, 1000, 2.0, 1e-6},
        {7, 1000, 4, nyquist, 4.0, 1e-6},
        {8, 1000, 4, 0, 4.0, 1e-6},
        {8, 1000, 4, 1000, 2.0, 1e-6},
        {8, 1000, 4, nyquist, 1.0, 1e-9},
        {5, 1000, 4, 1000, 1.17, 0.005},
        {5, 1000, 4, nyquist, 3.86, 0.005},
        {6, 1000, 4, 0, 4.0, 1e-12},
        {6, 1000, 4, 1000, 3.42, 0.005},
        {6, 1000, 4, nyquist, 1.04, 0.005},
        {5, 200, 4, 628, 2.0, 0.02},
        {6, 200, 4, 628, 2.0, 0.02},
    };
    for (const auto& c : cases)
    {
        const Filter f = Filter::make (44100.0f, c.frequency, 0.7071f, c.gain, c.type);
        EXPECT_NEAR (magnitudeAt (f, c.hz), c.expected, c.tolerance) << "type " << c.type << " at " << c.hz << " Hz";
    }
}

// The matched design meets the analogue prototype's magnitude (unwarped axis) at DC and at f0.
TEST (VicanekFilter, MatchesAnalogPrototypeAtDcAndCentre)
{
    for (float rate : {44100.0f, 48000.0f, 96000.0f})
        for (float hz : {100.0f, 1000.0f, 5000.0f})
            for (float q : {0.5f, 0.7071f, 3.0f})
                for (int type : {0, 1, 2, 3})
                {
                    const float g = type == 3 ? 2.5f : 1.0f;
                    const Filter f = Filter::make (rate, hz, q, g, type);
                    // Radians per sample, so the prototype is evaluated at the same w as the
                    // digital filter, with no tangent warping.
                    const double w0 = 2.0 * pi * hz / rate;
                    // The gain is split between zeros and poles: at w0 only the middle terms
                    // remain, and sqrt(g) / q over 1 / (q * sqrt(g)) is g, here 2.5.
                    const double poleTerm = type == 3 ? w0 / (q * std::sqrt (g)) : w0 / q;
                    const double den[]{w0 * w0, poleTerm, 1.0};
                    std::vector<double> num;
                    switch (type)
                    {
                    case 0:
                        num = {w0 * w0, 0, 0};
                        break;
                    case 1:
                        num = {0, 0, 1};
                        break;
                    case 2:
                        num = {0, w0 / q, 0};
                        break;
                    default:
                        num = {w0 * w0, w0 * std::sqrt (g) / q, 1};
                        break;
                    }
                    // At 1e-9, in effect DC, types 1 and 2 expect nearly 0, so the tolerance below
                    // has an absolute floor instead of being purely relative.
                    for (double w : {1e-9, w0})
                    {
                        const double expected = std::abs (analogResponse (den, num.data(), 2, w));
                        const double a[]{1.0, f.a1, f.a2}, b[]{f.b0, f.b1, f.b2};
                        const double actual = std::abs (digitalResponse (a, b, 2, w));
                        EXPECT_NEAR (actual, expected, 1e-6 * std::max (1.0, expected))
                            << "type " << type << " " << hz << " Hz Q " << q << " fs " << rate << " w " << w;
                    }
                }
}

TEST (VicanekFilter, PeakingWithUnitGainIsTransparent)
{
    for (int type : {3, 4})
    {
        const Filter f = Filter::make (48000.0f, 700.0f, 1.3f, 1.0f, type);
        // A numerator equal to the denominator cancels to a gain of 1 at every frequency.
        EXPECT_NEAR (f.b0, 1.0, 1e-12);
        EXPECT_NEAR (f.b1, f.a1, 1e-12);
        EXPECT_NEAR (f.b2, f.a2, 1e-12);
    }
}

TEST (VicanekFilter, MirroredPeakingMovesOnlyTheZerosForBoosts)
{
    // For gains of 1 and above type 4 keeps the poles of the flat filter, so a1 and a2 do not
    // depend on g. A cut moves them, yet still reaches its 0.25 at the centre.
    const Filter flat = Filter::make (44100.0f, 1000.0f, 0.7071f, 1.0f, 4);
    for (float g : {1.0f, 2.0f, 8.0f})
    {
        const Filter boost = Filter::make (44100.0f, 1000.0f, 0.7071f, g, 4);
        EXPECT_NEAR (boost.a1, flat.a1, 1e-12);
        EXPECT_NEAR (boost.a2, flat.a2, 1e-12);
    }
    const Filter cut = Filter::make (44100.0f, 1000.0f, 0.7071f, 0.25f, 4);
    EXPECT_GT (std::fabs (cut.a2 - flat.a2), 1e-3);
    EXPECT_NEAR (magnitudeAt (cut, 1000.0), 0.25, 1e-5);
}

TEST (VicanekFilter, FrequencyClamps)
{
    // 0.7 * 44100 is 30870 Hz, so a request for 40000 Hz must give the same coefficients as the
    // limit itself.
    for (int type = 0; type <= 6; ++type)
        EXPECT_TRUE (sameCoefficients (Filter::make (44100.0f, 40000.0f, 0.8f, 2.0f, type),
                                       Filter::make (44100.0f, 0.7f * 44100.0f, 0.8f, 2.0f, type)))
            << type;
    // Types 7 and 8 stop at 22000 Hz; a limit of 0.7 * 96000 = 67200 Hz would let 30000 Hz
    // through.
    for (int type : {7, 8})
        EXPECT_TRUE (sameCoefficients (Filter::make (96000.0f, 30000.0f, 0.8f, 2.0f, type),
                                       Filter::make (96000.0f, 22000.0f, 0.8f, 2.0f, type)))
            << type;
}

TEST (VicanekFilter, CriticalDampingTakesTheCosineBranch)
{
    const Filter f = Filter::make (44100.0f, 1000.0f, 0.5f, 1.0f, 0);
    // The quotient is formed in float and then widened; a double division would differ by more
    // than EXPECT_DOUBLE_EQ allows.
    const double w0 = 2.0 * pi * static_cast<double> (1000.0f / 44100.0f);
    // At Q 0.5 the two poles coincide, so the cosine factor in a1 is cos(0) = 1.
    EXPECT_DOUBLE_EQ (f.a1, -2.0 * std::exp (-w0));
    const Filter overdamped = Filter::make (44100.0f, 1000.0f, 0.3f, 1.0f, 0);
    EXPECT_GT (overdamped.a1 * overdamped.a1 - 4.0 * overdamped.a2, 0.0) << "two real poles";
}

TEST (VicanekFilter, VariantNumeratorsKeepTheirDcBehaviour)
{
    for (int type : {0, 1, 2})
    {
        Filter f = Filter::make (44100.0f, 2000.0f, 0.9f, 1.0f, type);
        f.variant = true;
        f.computeCoefficients();
        const double dc = magnitudeAt (f, 0.0);
        EXPECT_NEAR (dc, type == 0 ? 1.0 : 0.0, 1e-12) << type;
        EXPECT_FALSE (sameCoefficients (f, Filter::make (44100.0f, 2000.0f, 0.9f, 1.0f, type)));
    }
}

TEST (VicanekFilter, MixBlendsWithTheDryInputWhileTheRecursionRuns)
{
    Filter reference = Filter::make (44100.0f, 3000.0f, 2.0f, 3.0f, 3);
    Filter f = reference;
    std::vector<double> in (64), out (64), expected (64);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = std::sin (0.3 * (double)i) + ((i % 7) == 0 ? 0.5 : 0.0);

    // With mix 0 the output is the input bit for bit, but the histories must still advance:
    // otherwise the second half, at mix 1, would not match the reference, which filtered all 64
    // samples.
    f.mix = 0.0f;
    f.processBlock (in.data(), out.data(), 32);
    reference.processBlock (in.data(), expected.data(), 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (out[i], in[i]);
    f.mix = 1.0f;
    f.processBlock (in.data() + 32, out.data() + 32, 32);
    reference.processBlock (in.data() + 32, expected.data() + 32, 32);
    for (int i = 32; i < 64; ++i)
        EXPECT_EQ (out[i], expected[i]);

    Filter silent = Filter::make (44100.0f, 3000.0f, 2.0f, 3.0f, 3);
    silent.outputGain = 0.0f;
    // outputGain is folded into the coefficients, so it needs a recomputation to take effect.
    silent.computeCoefficients();
    silent.processBlock (in.data(), out.data(), 64);
    for (double v : out)
        EXPECT_EQ (v, 0.0);
}

TEST (VicanekFilter, InPlaceEqualsSeparateBuffersAndEmptyBlocksDoNothing)
{
    Filter a = Filter::make (48000.0f, 400.0f, 0.7f, 0.5f, 4), b = a;
    std::vector<double> in{1, 0, 0, -0.5, 0.25, 0, 0, 0}, out (in.size()), inPlace = in;
    a.processBlock (in.data(), out.data(), (int)in.size());
    EXPECT_NO_ALLOCATION (b.processBlock (inPlace.data(), inPlace.data(), (int)inPlace.size()));
    EXPECT_EQ (out, inPlace);

    const Filter before = a;
    double untouched = 5.0;
    // Counts of zero and below leave both the output and the histories alone.
    a.processBlock (in.data(), &untouched, 0);
    a.processBlock (in.data(), &untouched, -3);
    EXPECT_EQ (untouched, 5.0);
    EXPECT_EQ (a.y1, before.y1);
    EXPECT_EQ (a.x2, before.x2);

    // Clears the histories only; the coefficients survive, so no redesign is needed afterwards.
    a.reset();
    EXPECT_EQ (a.x1 + a.x2 + a.y1 + a.y2, 0.0);
    EXPECT_TRUE (sameCoefficients (a, before));
}

TEST (VicanekFilter, UnknownTypeKeepsTheCoefficients)
{
    Filter f = Filter::make (44100.0f, 1000.0f, 0.7f, 2.0f, 3);
    const Filter before = f;
    f.type = 9;
    f.outputGain = 3.0f;
    // An unknown type leaves outputGain unapplied as well. The second call would expose a gain
    // multiplied onto the old coefficients: 3 times after one call, 9 after two.
    f.computeCoefficients();
    f.computeCoefficients();
    EXPECT_TRUE (sameCoefficients (f, before));
}

TEST (VicanekFilter, CascadeRunsRecordsOneAfterAnother)
{
    VantorLib::Array<Filter> cascade;
    cascade.add (Filter::make (44100.0f, 120.0f, 0.8f, 2.0f, 3));
    cascade.add (Filter::make (44100.0f, 2500.0f, 1.5f, 0.5f, 4));
    cascade.getReference (1).mix = 0.5f;
    // Copies taken after mix is set, so second also blends at 0.5.
    Filter first = cascade.getReference (0), second = cascade.getReference (1);

    std::vector<double> in (40), out (40), expected (40);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = (i % 5 == 0) ? 1.0 : -0.1 * (double)i;
    EXPECT_NO_ALLOCATION (VantorLib::processVicanekCascade (cascade, in.data(), out.data(), (int)in.size()));
    first.processBlock (in.data(), expected.data(), (int)in.size());
    // The second stage reads and overwrites the first one's output, the order the cascade must
    // follow.
    second.processBlock (expected.data(), expected.data(), (int)in.size());
    EXPECT_EQ (out, expected);
    EXPECT_EQ (cascade.getReference (1).y1, second.y1) << "state kept inside the array";

    VantorLib::Array<Filter> single;
    single.add (Filter::make (48000.0f, 800.0f, 0.7f, 3.0f, 3));
    Filter alone = single.getReference (0);
    std::vector<double> viaCascade (40), viaRecord (40);
    VantorLib::processVicanekCascade (single, in.data(), viaCascade.data(), 40);
    alone.processBlock (in.data(), viaRecord.data(), 40);
    EXPECT_EQ (viaCascade, viaRecord);

    const double y1 = cascade.getReference (0).y1;
    VantorLib::processVicanekCascade (cascade, in.data(), out.data(), 0);
    EXPECT_EQ (cascade.getReference (0).y1, y1);

    VantorLib::Array<Filter> empty;
    // With no records the input is copied through to the output.
    VantorLib::processVicanekCascade (empty, in.data(), out.data(), 40);
    EXPECT_EQ (out, in);
}

// The design and the step serve another record layout (no a0, no variant) with float samples.
TEST (VicanekFilter, SharedDesignAndStepServeOtherRecords)
{
    // Coefficients and histories are double although the samples are float; mix is the blend
    // setting that the record brings along.
    struct PlainRecord
    {
        float mix = 1.0f;
        double a1 = 0, a2 = 0, b0 = 0, b1 = 0, b2 = 0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    } plain;
    Filter::Coefficients c;
    ASSERT_TRUE (Filter::design (48000.0f, 900.0f, 0.9f, 2.0f, 1.0f, 3, false, c));
    plain.a1 = c.a1, plain.a2 = c.a2, plain.b0 = c.b0, plain.b1 = c.b1, plain.b2 = c.b2;

    Filter f = Filter::make (48000.0f, 900.0f, 0.9f, 2.0f, 3);
    std::vector<float> in{1.0f, 0.0f, -0.5f, 0.25f, 0.0f, 0.0f};
    std::vector<float> out (in.size());
    std::vector<double> inD (in.begin(), in.end()), expected (in.size());
    Filter::filter (plain, in.data(), out.data(), (int)in.size());
    f.processBlock (inD.data(), expected.data(), (int)in.size());
    // Exact equality requires the float run to keep its recursion in double and to round only the
    // output; inD is widened from the same floats without loss, so both runs see equal samples.
    for (size_t i = 0; i < in.size(); ++i)
        EXPECT_EQ (out[i], (float)expected[i]);
}
