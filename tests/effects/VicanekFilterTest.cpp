/*
 * Checks Vantor's second-order filter record against expected magnitudes, against the design in
 * VantorLib, and against itself run another way. Tests take a record from fresh() or design(),
 * then compare coefficients, evaluate the response through magnitudeAt() without running a sample,
 * or feed noise() through the block calls. A record holds both settings and running state, so a
 * copy goes on by itself from where the original stood; several tests use this to run two paths
 * from one start.
 */
#include "effects/VicanekFilter.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using Filter = Vantor::VicanekFilter<double>;

namespace
{
constexpr double pi = 3.141592653589793;

// The settings are plain fields, so calculateCoefficients() has to come last: until it runs, the
// coefficients are still those of the fresh record.
Filter design (float rate, float hz, float q, float g, int type, float outputGain = 1.0f)
{
    Filter f = Filter::fresh (rate);
    f.frequency = hz;
    f.Q = q;
    f.gain = g;
    f.outputGain = outputGain;
    f.type = type;
    f.calculateCoefficients();
    return f;
}

double magnitudeAt (const Filter& f, double hz)
{
    // One sample of delay as a point on the unit circle. At 0 Hz it is 1, so the result reduces to
    // |b0 + b1 + b2| / |1 + a1 + a2|; at half the rate it is -1.
    const std::complex<double> z1 = std::polar (1.0, -2.0 * pi * hz / f.sampleRate);
    return std::abs ((f.b0 + (f.b1 + f.b2 * z1) * z1) / (1.0 + (f.a1 + f.a2 * z1) * z1));
}

std::vector<double> noise (int n)
{
    // The fixed seed makes each call return the same sequence, a shorter one being the start of a
    // longer one. The unsigned product wraps by definition; dropping 8 of 32 bits leaves 24, so
    // the values lie in [-0.5, 0.5).
    std::vector<double> v ((size_t)n);
    unsigned s = 12345u;
    for (auto& x : v)
        x = ((s = s * 1664525u + 1013904223u) >> 8) / double (1u << 24) - 0.5;
    return v;
}
} // namespace

TEST (VicanekFilter, FreshRecordIsTransparentPeaking)
{
    const Filter f = Filter::fresh (48000.0f);
    EXPECT_EQ (f.type, Filter::Peaking);
    EXPECT_EQ (f.Q, 0.70710677f);
    // A numerator equal to the denominator gives a response of 1 at any frequency, so the test
    // need not know where the fresh record is tuned.
    EXPECT_NEAR (f.b0, 1.0, 1e-12);
    EXPECT_NEAR (f.b1, f.a1, 1e-12);
    EXPECT_NEAR (f.b2, f.a2, 1e-12);
    EXPECT_EQ (f.x1 + f.x2 + f.y1 + f.y2, 0.0);
}

TEST (VicanekFilter, MagnitudesOfEachTypeAtEveryRate)
{
    struct Case
    {
        int type;
        float hz, q, gain;
        double at, expected, tolerance; // at < 0: fraction of the rate
    };
    // At its corner a second-order low-pass or high-pass has a magnitude equal to Q, hence 0.7071
    // at 1000 Hz. The shelves are held tightly at 0 Hz and loosely at Nyquist.
    const Case cases[]{
        {Filter::LowPass, 1000, 0.7071f, 1, 0, 1.0, 1e-9},
        {Filter::LowPass, 1000, 0.7071f, 1, 1000, 0.7071, 2e-4},
        {Filter::HighPass, 1000, 0.7071f, 1, 0, 0.0, 1e-9},
        {Filter::HighPass, 1000, 0.7071f, 1, 1000, 0.7071, 2e-4},
        {Filter::BandPass, 1000, 2, 1, 1000, 1.0, 1e-6},
        {Filter::Peaking, 1000, 1, 2, 1000, 2.0, 1e-5},
        {Filter::Peaking, 1000, 1, 2, 0, 1.0, 1e-9},
        {Filter::PeakingSymmetric, 1000, 1, 0.5f, 1000, 0.5, 1e-5},
        {Filter::HighShelf, 1000, 0.7071f, 2, 0, 1.0, 1e-12},
        {Filter::HighShelf, 1000, 0.7071f, 2, -0.5, 2.0, 0.06},
        {Filter::LowShelf, 1000, 0.7071f, 2, 0, 2.0, 1e-12},
        {Filter::LowShelf, 1000, 0.7071f, 2, -0.5, 1.0, 0.03},
    };
    for (float rate : {44100.0f, 48000.0f, 96000.0f, 176400.0f, 192000.0f})
        for (const auto& c : cases)
        {
            const Filter f = design (rate, c.hz, c.q, c.gain, c.type);
            // A value of -0.5 becomes half the rate, 22050 Hz at 44.1 kHz, so one row follows
            // Nyquist through the rates.
            const double at = c.at < 0 ? -c.at * rate : c.at;
            EXPECT_NEAR (magnitudeAt (f, at), c.expected, c.tolerance) << "type " << c.type << " at " << rate;
        }
    // Near Nyquist the 1 kHz low-pass is down to about 0.003.
    EXPECT_NEAR (magnitudeAt (design (44100.0f, 1000, 0.7071f, 1, Filter::LowPass), 22000.0), 0.003, 0.001);
}

// A cut of the mirrored peaking keeps its zeros at Q, so its poles are those of damping 1 / (2 Q G).
TEST (VicanekFilter, MirroredCutMovesThePoles)
{
    const Filter cut = design (44100.0f, 800, 1.5f, 0.5f, Filter::PeakingSymmetric);
    // The damping is 1 / (2 * 1.5 * 0.5) = 0.667, that of a low-pass with Q 0.75. The low-pass is
    // only a reference for a1 and a2; its numerator is not compared.
    const Filter poles = design (44100.0f, 800, 1.5f * 0.5f, 1, Filter::LowPass);
    EXPECT_DOUBLE_EQ (cut.a1, poles.a1);
    EXPECT_DOUBLE_EQ (cut.a2, poles.a2);
    // A boost leaves the poles at Q itself, so the reference takes 1.5 unchanged.
    const Filter boost = design (44100.0f, 800, 1.5f, 2.0f, Filter::PeakingSymmetric);
    const Filter boostPoles = design (44100.0f, 800, 1.5f, 1, Filter::LowPass);
    EXPECT_EQ (boost.a1, boostPoles.a1);
    EXPECT_EQ (boost.a2, boostPoles.a2);
}

TEST (VicanekFilter, FrequencyIsCappedAtSevenTenthsOfTheRate)
{
    for (int type = 0; type <= 6; ++type)
    {
        // The cap is 30870 Hz here, so 40000 Hz must give the same design. EXPECT_EQ fails on NaN,
        // so these settings must also yield real numbers.
        const Filter above = design (44100.0f, 40000, 0.9f, 1.5f, type);
        const Filter cap = design (44100.0f, 0.7f * 44100.0f, 0.9f, 1.5f, type);
        EXPECT_EQ (above.b0, cap.b0) << type;
        EXPECT_EQ (above.a1, cap.a1) << type;
        EXPECT_EQ (above.b2, cap.b2) << type;
    }
    // 22 kHz at 48 kHz lies below the cap and is designed as asked.
    EXPECT_NE (design (48000.0f, 22000, 0.07f, 1.7f, 3).a1, design (48000.0f, 0.7f * 48000.0f, 0.07f, 1.7f, 3).a1);
}

// The design is the library's, under two different rules: the library's low-pass clamps its
// radicands, this one does not. Both agree wherever the radicands are positive.
TEST (VicanekFilter, SharesTheLibraryDesignUnderItsOwnRules)
{
    // Type 4 is not compared here. Equality is exact, so even a reordering of the arithmetic on
    // one side can fail this test.
    for (int type : {0, 1, 2, 3, 5, 6})
        for (float hz : {60.0f, 1000.0f, 12000.0f})
        {
            const Filter f = design (48000.0f, hz, 0.8f, 1.7f, type, 1.3f);
            auto lib = VantorLib::VicanekFilter<double>::make (48000.0f, hz, 0.8f, 1.7f, type);
            // The output gain is not an argument of make(), so it is set afterwards and the
            // coefficients are computed again.
            lib.outputGain = 1.3f;
            lib.computeCoefficients();
            EXPECT_EQ (f.a1, lib.a1);
            EXPECT_EQ (f.a2, lib.a2);
            EXPECT_EQ (f.b0, lib.b0);
            EXPECT_EQ (f.b1, lib.b1);
            EXPECT_EQ (f.b2, lib.b2);
        }

    // Above Nyquist a low-Q low-pass has a negative radicand: the library clamps it, this one does not.
    const Filter unclamped = design (44100.0f, 0.69f * 44100.0f, 0.3f, 1, Filter::LowPass);
    // The corner is 30429 Hz: above Nyquist at 22050 Hz yet below the cap of 30870 Hz, so the cap
    // does not hide the difference.
    const auto clamped = VantorLib::VicanekFilter<double>::make (44100.0f, 0.69f * 44100.0f, 0.3f, 1, 0);
    EXPECT_TRUE (std::isnan (unclamped.b0));
    EXPECT_TRUE (std::isfinite (clamped.b0));

    // The low-passes the system designs (Q sqrt(2)/2, any corner up to the cap) never reach it.
    for (float rate : {44100.0f, 48000.0f, 96000.0f, 176400.0f, 192000.0f})
        for (float r = 0.0005f; r <= 0.7f; r += 0.0005f)
            ASSERT_TRUE (std::isfinite (design (rate, r * rate, 0.70710677f, 1, Filter::LowPass).b0)) << r;

    // Types above 6 are not this filter's: the coefficients stay.
    Filter f = design (48000.0f, 500, 1, 2, Filter::Peaking);
    const double b0 = f.b0;
    f.type = 7;
    f.calculateCoefficients();
    EXPECT_EQ (f.b0, b0);
}

TEST (VicanekFilter, MixPassesTheInputWhileTheStateFollows)
{
    const auto in = noise (64);
    Filter wet = design (44100.0f, 700, 0.7f, 3, Filter::Peaking);
    // Copied before either has run, so the two differ in mix alone.
    Filter dry = wet;
    dry.mix = 0.0f;
    std::vector<double> a (64), b (64);
    wet.processBlock (in.data(), a.data(), 32);
    dry.processBlock (in.data(), b.data(), 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (b[(size_t)i], in[(size_t)i]);
    // Exact equality from here on shows that the recursion also ran at mix 0: had the state stood
    // still for 32 samples, the outputs would now differ.
    dry.mix = 1.0f;
    wet.processBlock (in.data() + 32, a.data() + 32, 32);
    dry.processBlock (in.data() + 32, b.data() + 32, 32);
    for (int i = 32; i < 64; ++i)
        EXPECT_EQ (b[(size_t)i], a[(size_t)i]);
}

TEST (VicanekFilter, OutputGainInPlaceFloatAndEmptyBlocks)
{
    const auto in = noise (100);
    Filter one = design (48000.0f, 3000, 0.6f, 0.4f, Filter::Peaking);
    Filter two = design (48000.0f, 3000, 0.6f, 0.4f, Filter::Peaking, 2.0f);
    // The copies are taken before the first block because processing changes the state; single
    // stays unused until the float part.
    Filter inPlace = one, single = one;
    std::vector<double> a (100), b (100), c = in;
    EXPECT_NO_ALLOCATION (one.processBlock (in.data(), a.data(), 100));
    two.processBlock (in.data(), b.data(), 100);
    inPlace.processBlock (c.data(), c.data(), 100);
    for (size_t i = 0; i < 100; ++i)
    {
        EXPECT_NEAR (b[i], 2.0 * a[i], 1e-12);
        EXPECT_EQ (c[i], a[i]);
    }

    std::vector<float> fin (100), fout (100);
    for (size_t i = 0; i < 100; ++i)
        fin[i] = (float)in[i];
    Filter wide = single;
    EXPECT_NO_ALLOCATION (single.processFloatBlock (fin.data(), fout.data(), 100));
    for (size_t i = 0; i < 100; ++i)
    {
        double y;
        const double x = fin[i];
        // Blocks of one double sample are the reference. An exact match means the float form keeps
        // its state in double across the block and narrows only the output.
        wide.processBlock (&x, &y, 1);
        EXPECT_EQ (fout[i], (float)y);
    }

    const Filter before = one;
    one.processBlock (in.data(), a.data(), 0);
    EXPECT_EQ (one.x1, before.x1);
    EXPECT_EQ (one.y1, before.y1);
}

TEST (VicanekFilter, CascadeOfFreshRecordsPassesTheSignal)
{
    auto cascade = Vantor::createVicanekFilters (3, 96000.0f);
    ASSERT_EQ (cascade.size(), 3);
    EXPECT_EQ (cascade.getReference (2).sampleRate, 96000.0f);
    const auto in = noise (50);
    std::vector<double> out (50);
    EXPECT_NO_ALLOCATION (Vantor::processVicanekCascade (cascade, in.data(), out.data(), 50));
    for (size_t i = 0; i < 50; ++i)
        EXPECT_NEAR (out[i], in[i], 1e-12);
}

// The fused form runs each section exactly as its own block pass does (float narrowed between the
// sections), in place too, and leaves every section's state as the passes would.
TEST (VicanekFilter, FusedSectionsEqualTheSectionsOneByOne)
{
    const auto x = noise (1000);
    const std::vector<float> xf (x.begin(), x.end());
    Filter serial[3] = {design (48000.0f, 120.0f, 0.8f, 2.0f, Filter::Peaking),
                        design (48000.0f, 20.0f, 0.7f, 1.0f, Filter::HighPass),
                        design (48000.0f, 9000.0f, 0.6f, 1.0f, Filter::LowPass)};
    serial[1].mix = 0.75f;
    // Copied after mix is set and before anything runs, so both sides share settings and start.
    Filter fused[3] = {serial[0], serial[1], serial[2]};
    Filter* sections[3] = {&fused[0], &fused[1], &fused[2]};

    std::vector<double> a (x.size()), b = x;
    // The split at 600 makes the state survive a block border, while the other two serial sections
    // take all 1000 samples at once.
    serial[0].processBlock (x.data(), a.data(), 600);
    serial[0].processBlock (x.data() + 600, a.data() + 600, 400);
    for (int k = 1; k < 3; ++k)
        serial[k].processBlock (a.data(), a.data(), (int)a.size());
    Vantor::processVicanekSections<3> (sections, b.data(), b.data(), 600);
    Vantor::processVicanekSections<3> (sections, b.data() + 600, b.data() + 600, 400);
    EXPECT_EQ (a, b);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ (fused[k].y1, serial[k].y1) << k;
        EXPECT_EQ (fused[k].x2, serial[k].x2) << k;
    }

    std::vector<float> af (xf.size()), bf (xf.size());
    serial[1].processFloatBlock (xf.data(), af.data(), (int)af.size());
    serial[2].processFloatBlock (af.data(), af.data(), (int)af.size());
    // Starting at sections + 1 skips the peaking section. Both sides go on from the equal state
    // the double passes left, so no reset is needed.
    Vantor::processVicanekSections<2> (sections + 1, xf.data(), bf.data(), (int)bf.size());
    EXPECT_EQ (af, bf);
}

// Only peaking sections with unit gains and full mix count as transparent; following a block leaves
// the state a transparent section would have, so that its next design goes on without a jump.
TEST (VicanekFilter, TransparentSectionsAndTheirFollowedState)
{
    EXPECT_TRUE (Filter::fresh (48000.0f).isTransparent());
    EXPECT_FALSE (design (48000.0f, 800.0f, 1.0f, 2.0f, Filter::Peaking).isTransparent());
    EXPECT_FALSE (design (48000.0f, 800.0f, 1.0f, 1.0f, Filter::Peaking, 2.0f).isTransparent());
    EXPECT_FALSE (design (48000.0f, 800.0f, 1.0f, 1.0f, Filter::LowPass).isTransparent());
    Filter halfMix = Filter::fresh (48000.0f);
    halfMix.mix = 0.5f;
    EXPECT_FALSE (halfMix.isTransparent());

    const auto x = noise (300);
    Filter run = Filter::fresh (48000.0f), followed = Filter::fresh (48000.0f);
    std::vector<double> y (x.size());
    // The last block holds one sample, so x2 has to be carried over from the block before: x[298]
    // is no longer in the data passed.
    run.processBlock (x.data(), y.data(), 299);
    followed.followTransparent (x.data(), 299);
    run.processBlock (x.data() + 299, y.data() + 299, 1);
    followed.followTransparent (x.data() + 299, 1);
    EXPECT_EQ (followed.x1, x[299]);
    EXPECT_EQ (followed.x2, x[298]);
    EXPECT_NEAR (followed.y1, run.y1, 1e-12);
    EXPECT_NEAR (followed.y2, run.y2, 1e-12);
}
