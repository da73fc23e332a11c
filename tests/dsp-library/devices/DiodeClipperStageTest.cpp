#include "dsp-library/devices/DiodeClipperStage.h"
#include "dsp-library/devices/DeviceConstants.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <vector>

using namespace VantorLib;

namespace
{
// The boost pedal's clipper at its default drive.
DiodeClipperStage makeClipper (double rate = 48000.0)
{
    return DiodeClipperStage (&shockleyDiodePair, 47000.0, 4700.0, 1e-7, 5.6e-11, rate);
}

struct Excursion
{
    double peak, high, low; // settled peak of v, and of v - x above and below
};

Excursion run (DiodeClipperStage& s, double amplitude, double hz, double rate = 48000.0)
{
    Excursion e{0.0, 0.0, 0.0};
    const int settle = static_cast<int> (rate / 2), total = settle + static_cast<int> (rate / 10);
    for (int n = 0; n < total; ++n)
    {
        const double x = amplitude * std::sin (2.0 * M_PI * hz * n / rate);
        const double v = s.processSample (x);
        if (n >= settle)
        {
            e.peak = std::max (e.peak, std::abs (v));
            e.high = std::max (e.high, v - x);
            e.low = std::min (e.low, v - x);
        }
    }
    return e;
}
} // namespace

TEST (DiodeClipperStage, SilenceStaysSilent)
{
    auto s = makeClipper();
    for (int n = 0; n < 100; ++n)
        ASSERT_EQ (s.processSample (0.0), 0.0);
}

TEST (DiodeClipperStage, SmallSignalGainIsTheLinearNetwork)
{
    for (double hz : {200.0, 1000.0, 5000.0})
    {
        auto s = makeClipper();
        const double amplitude = 1e-4;
        const auto e = run (s, amplitude, hz);
        // 1 + Zf / Zg with Zf = r1 || c2 || the pair's small-signal conductance, Zg = r2 + c1.
        const std::complex<double> jw (0.0, 2.0 * M_PI * hz);
        const double* d = shockleyDiodePair.getParameters();
        const double pairConductance = 2.0 * (d[0] * d[1] + d[2]);
        const auto zf = 1.0 / (1.0 / 47000.0 + pairConductance + jw * 5.6e-11);
        const auto zg = 4700.0 + 1.0 / (jw * 1e-7);
        EXPECT_NEAR (e.peak / amplitude, std::abs (1.0 + zf / zg), 0.01 * std::abs (1.0 + zf / zg)) << hz;
    }
}

TEST (DiodeClipperStage, DiodesLimitTheExcursionAndTheAsymmetricPairLopsides)
{
    auto symmetric = makeClipper();
    const auto e = run (symmetric, 1.0, 1000.0);
    // Linear would swing about +-9 V across the feedback path.
    EXPECT_LT (e.high, 2.2);
    EXPECT_GT (e.high, 1.0);
    EXPECT_NEAR (e.high, -e.low, 0.05 * e.high);

    auto asymmetric = makeClipper();
    asymmetric.setSolverVariant (DiodeClipperStage::asymmetricPair);
    asymmetric.setSolverVariant (2); // ignored
    EXPECT_EQ (asymmetric.getSolverVariant(), DiodeClipperStage::asymmetricPair);
    const auto a = run (asymmetric, 1.0, 1000.0);
    EXPECT_GT (-a.low, 1.5 * a.high);
}

TEST (DiodeClipperStage, FailedSamplesRestartFromAClearedState)
{
    auto s = makeClipper();
    run (s, 1.0, 1000.0);
    EXPECT_EQ (s.processSample (std::numeric_limits<double>::quiet_NaN()), 0.0);
    EXPECT_EQ (s.processSample (0.0), 0.0);
    // Absurd inputs end within the iteration bound with finite output and state.
    for (double x : {1e6, -1e9, std::numeric_limits<double>::infinity(), 3.0})
        EXPECT_TRUE (std::isfinite (s.processSample (x))) << x;
    EXPECT_TRUE (std::isfinite (run (s, 0.5, 440.0).peak));
}

TEST (DiodeClipperStage, SettersRecomputeAndResetClears)
{
    auto s = makeClipper();
    s.setResistance1 (470000.0); // more drive: more gain before clipping
    s.setCapacitance2 (5.6e-12);
    s.setCapacitance1 (2e-7);
    const auto loud = run (s, 1e-4, 1000.0);
    EXPECT_GT (loud.peak / 1e-4, 50.0);
    s.reset();
    EXPECT_EQ (s.processSample (0.0), 0.0);
    s.setSampleRate (96000.0);
    EXPECT_NEAR (run (s, 1e-4, 1000.0, 96000.0).peak, loud.peak, 0.02 * loud.peak);
}

TEST (DiodeClipperStage, BlockProcessingInPlaceMatchesSamplesWithoutAllocating)
{
    auto a = makeClipper();
    auto b = makeClipper();
    std::vector<double> buffer (512);
    for (size_t n = 0; n < buffer.size(); ++n)
        buffer[n] = 0.8 * std::sin (0.05 * static_cast<double> (n));
    std::vector<double> expected (buffer.size());
    for (size_t n = 0; n < buffer.size(); ++n)
        expected[n] = b.processSample (buffer[n]);
    EXPECT_NO_ALLOCATION (a.processBlock (buffer.data(), buffer.data(), static_cast<int> (buffer.size())));
    EXPECT_EQ (buffer, expected);
}

namespace
{
// The same pair through the interface only, so the stage takes the pair's own call.
class ForwardingPair : public AntiparallelDiodesCurrentModel
{
public:
    const double* getParameters() const noexcept override { return shockleyDiodePair.getParameters(); }
    void symmetricCurrentAndDerivatives (double vA, double vB, double& i, double& dIdVa,
                                         double& dIdVb) const noexcept override
    {
        shockleyDiodePair.symmetricCurrentAndDerivatives (vA, vB, i, dIdVa, dIdVb);
    }
    void asymmetricCurrentAndDerivatives (double vA, double vB, double& i, double& dIdVa,
                                          double& dIdVb) const noexcept override
    {
        shockleyDiodePair.asymmetricCurrentAndDerivatives (vA, vB, i, dIdVa, dIdVb);
    }
};
} // namespace

TEST (DiodeClipperStage, InlineShockleyLawFollowsThePairsOwnCall)
{
    const ForwardingPair forwarding;
    for (double rate : {48000.0, 192000.0})
        for (double r1 : {47000.0, 1047000.0})
        {
            DiodeClipperStage fast (&shockleyDiodePair, r1, 4700.0, 8e-8, 1.26e-10, rate);
            DiodeClipperStage reference (&forwarding, r1, 4700.0, 8e-8, 1.26e-10, rate);
            double worst = 0.0, peak = 0.0;
            for (int n = 0; n < (int)(rate / 5); ++n)
            {
                // Loud and chirped, with a jump: deep clipping, fast slopes and a cold start.
                const double t = n / rate;
                const double x = (n < rate / 10 ? 2.0 : 0.05) * std::sin (2.0 * M_PI * (200.0 + 4000.0 * t) * t) +
                                 (n == (int)(rate / 20) ? 3.0 : 0.0);
                const double a = fast.processSample (x), b = reference.processSample (x);
                worst = std::max (worst, std::abs (a - b));
                peak = std::max (peak, std::abs (b));
            }
            EXPECT_GT (peak, 0.5);
            // Both stop within the same 1e-6 V tolerance; the rounding apart is far below it.
            EXPECT_LT (worst, 1e-12) << worst << " " << rate << " " << r1;
        }
}

// Blocks hold the state in locals and write it back at the end: every split, with failed samples
// inside a block and at its end, leaves the stage as the per-sample calls do, through either law.
TEST (DiodeClipperStage, BlocksLeaveTheStateOfThePerSampleCalls)
{
    const ForwardingPair forwarding;
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> in (700);
    for (size_t n = 0; n < in.size(); ++n)
        in[n] = 1.5 * std::sin (0.03 * static_cast<double> (n)) * (n % 97 == 0 ? 40.0 : 1.0);
    in[100] = std::numeric_limits<double>::quiet_NaN();
    in[350] = inf;
    in[351] = -1e9;
    in[447] = std::numeric_limits<double>::quiet_NaN(); // the last sample of a 64-sample block
    for (const AntiparallelDiodesCurrentModel* pair :
         {static_cast<const AntiparallelDiodesCurrentModel*> (&shockleyDiodePair),
          static_cast<const AntiparallelDiodesCurrentModel*> (&forwarding)})
        for (int variant : {0, 1})
            for (int split : {1, 7, 64, 700})
            {
                DiodeClipperStage blocks (pair, 147000.0, 4700.0, 9e-8, 9.1e-11, 176400.0);
                DiodeClipperStage samples (pair, 147000.0, 4700.0, 9e-8, 9.1e-11, 176400.0);
                blocks.setSolverVariant (variant);
                samples.setSolverVariant (variant);
                std::vector<double> got = in, expected (in.size());
                for (size_t at = 0; at < in.size(); at += (size_t)split)
                    blocks.processBlock (got.data() + at, got.data() + at,
                                         (int)std::min<size_t> ((size_t)split, in.size() - at));
                for (size_t n = 0; n < in.size(); ++n)
                    expected[n] = samples.processSample (in[n]);
                ASSERT_EQ (0, std::memcmp (got.data(), expected.data(), got.size() * sizeof (double)))
                    << variant << " " << split;
                // The end state: the next samples agree bit for bit.
                for (int n = 0; n < 200; ++n)
                {
                    const double x = 0.7 * std::sin (0.11 * n), u = blocks.processSample (x),
                                 w = samples.processSample (x);
                    ASSERT_EQ (0, std::memcmp (&u, &w, sizeof u)) << variant << " " << split << " " << n;
                }
            }
}
