/*
 * Compares the response that a processor blends from neighbouring grid points with sums worked out
 * by hand or with spectra. A position is set, the response is rebuilt explicitly or by processing
 * a block, and the result is read back from the processor. Further tests cover conversion to other
 * sample rates, rebuilding during audio without allocation, and the correction that turns the
 * grid's sound at a reference position into that of a cabinet. Spectra are taken by a slow direct
 * sum, independent of the processor's own code.
 */
#include "simulation/cabinet/RadialIR4DCabinetProcessor.h"

#include "simulation/cabinet/CabinetHandler.h"
#include "simulation/cabinet/Lorvex4.h"
#include "tests/effects/ProcessingBlockProperties.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using Vantor::RadialIR4DCabinetProcessor;
using Vantor::RadialIRSet;

namespace
{
const RadialIRSet& grid()
{
    return *CabinetHandler::getInstance().getIRHandler();
}

std::unique_ptr<RadialIR4DCabinetProcessor> makeRadial (float rate, int block = 512)
{
    auto p = std::make_unique<RadialIR4DCabinetProcessor> (&grid(), rate);
    // The block size is set before the processor is made active, so the tests get one that is
    // ready to play.
    p->setMaximumBlockSize (block);
    p->setState (Vantor::ProcessingMode::Active);
    return p;
}

// |H(f)| of a response at rate fs, by a direct transform.
double magnitudeAt (const float* h, int n, double f, double fs)
{
    // The sum is not divided by the length, so its size depends on how many samples there are as
    // well as on their height.
    std::complex<double> s = 0.0;
    for (int i = 0; i < n; ++i)
        s += (double)h[i] * std::polar (1.0, -2.0 * 3.14159265358979 * f * i / fs);
    return std::abs (s);
}
} // namespace

TEST (RadialIR4DCabinetProcessor, GridPointsAndWeightsGiveTheGridResponses)
{
    const RadialIRSet& set = grid();
    // One slot of the grid and its share in the blend. The weights of a case add up to 1.
    struct Corner
    {
        int ring, sector, z, w;
        float weight;
    };
    // The centre is ring 0 and the edge ring 6, so x = -0.4 lies at 0.4 x 6 = 2.4: ring 2 with 0.6
    // and ring 3 with 0.4, on the left side, sector 1. z = 0.25 falls halfway between the first
    // two of three distances, so each ring weight is halved again.
    struct Case
    {
        const char* what;
        float x, y, z, w;
        std::vector<Corner> corners;
    } cases[] = {
        {"right edge: R06", 1, 0, 0, 0, {{6, 0, 0, 0, 1.0f}}},
        {"centre, far, turned", 0, 0, 1, 1, {{0, 0, 2, 2, 1.0f}}},
        {"top edge: R06 and L06 alike", 0, 1, 0, 0, {{6, 0, 0, 0, 0.5f}, {6, 1, 0, 0, 0.5f}}},
        {"between rings and distances",
         -0.4f,
         0,
         0.25f,
         0,
         {{2, 1, 0, 0, 0.6f * 0.5f}, {3, 1, 0, 0, 0.4f * 0.5f}, {2, 1, 1, 0, 0.6f * 0.5f}, {3, 1, 1, 0, 0.4f * 0.5f}}},
    };
    for (const auto& c : cases)
    {
        // Running at the grid's own rate leaves out conversion, so the samples can be compared one
        // by one.
        auto p = makeRadial (set.sr);
        p->setPosition (c.x, c.y);
        p->setZ (c.z);
        p->setW (c.w);
        // Builds the response for the new position at once, without a block having to be
        // processed.
        p->rebuildResponse();
        ASSERT_EQ (p->getResponseLength(), set.ns) << c.what;
        double worst = 0.0;
        for (int n = 0; n < set.ns; ++n)
        {
            double expected = 0.0;
            for (const auto& k : c.corners)
                expected += k.weight * set.getSlot (k.ring, k.sector, k.z, k.w)[n];
            worst = std::max (worst, std::abs (expected - p->getResponse()[n]));
        }
        EXPECT_LT (worst, 2e-6) << c.what;
    }
}

TEST (RadialIR4DCabinetProcessor, ResamplesToTheProcessingRateKeepingTheResponse)
{
    const RadialIRSet& set = grid();
    auto reference = makeRadial (set.sr);
    reference->setPosition (0.3f, 0.2f);
    reference->rebuildResponse();
    // The reference in the grid's own rate, against which the converted responses are measured.
    const std::vector<float> original (reference->getResponse(), reference->getResponse() + set.ns);

    // The lengths are rounded up: 2048 x 48000 / 44100 = 2229.1 gives 2230, and 96000 Hz gives
    // 4458.2 and so 4459.
    for (const auto& [rate, length] :
         {std::pair{48000.0f, 2230}, std::pair{96000.0f, 4459}, std::pair{32000.0f, 1487}, std::pair{47999.0f, 2230}})
    {
        auto p = makeRadial (rate);
        p->setPosition (0.3f, 0.2f);
        p->rebuildResponse();
        ASSERT_EQ (p->getResponseLength(), length) << rate;
        // The convolver may hold fewer samples than the response, but not more.
        EXPECT_EQ (p->getStage().getLatestConvolver().getImpulseLength() <= length, true);
        // Same level, same spectrum below the grid's upper band edge.
        for (double f : {200.0, 1000.0, 3000.0})
        {
            if (f > 0.4 * rate)
                continue;
            // Equal sums at both rates mean that conversion also scales the samples: at 96000 Hz
            // there are about 2.18 times as many, so each has to be smaller by that factor to keep
            // the level.
            const double a = magnitudeAt (original.data(), set.ns, f, set.sr);
            const double b = magnitudeAt (p->getResponse(), length, f, rate);
            EXPECT_NEAR (20.0 * std::log10 (b / a), 0.0, 0.1) << rate << " Hz at " << f;
        }
    }
}

TEST (RadialIR4DCabinetProcessor, APositionSweepBuildsWithoutAllocating)
{
    for (float rate : {44100.0f, 48000.0f, 96000.0f})
    {
        auto p = makeRadial (rate, 256);
        std::vector<float> block (256, 0.25f);
        // Taken after setup, so that builds made there do not count.
        const int before = p->getBuildCount();
        {
            VantorTest::AllocationGuard guard;
            for (int step = 0; step < 40; ++step)
            {
                const float t = step / 39.0f;
                // A spiral from the centre to the edge: the radius is t, so the position stays
                // within the unit circle.
                p->setPosition (std::cos (6.0f * t) * t, std::sin (6.0f * t) * t);
                p->setZ (t);
                p->setW (1.0f - t);
                p->processMono (block.data(), block.data(), 256);
                if (step == 20)
                    p->reset();
            }
            EXPECT_EQ (guard.count(), 0) << rate;
        }
        // Three setters per step still lead to one build, made with the next block. The reset in
        // the middle adds none.
        EXPECT_EQ (p->getBuildCount() - before, 40) << rate;
    }
}

TEST (RadialIR4DCabinetProcessor, TheCorrectionIsMinimumPhaseWithTheCabinetsMagnitude)
{
    const RadialIRSet& set = grid();
    const auto& handler = CabinetHandler::getInstance();
    // Given the grid's own rate, so the correction is computed without conversion.
    Vantor::Lorvex4 engine (&set, set.sr);
    for (const char* key : {"Cab 1", "Cab 40", "Cab 90"})
    {
        const BuiltInIR* ir = handler.getBuiltInIRs().findEntry (key)->value;
        std::vector<float> correction ((std::size_t)set.ns);
        engine.computeCabinetIR (correction.data(), ir->samples, ir->numSamples, 0.3f, 0.5f, 0.0f, 0.0f);
        const float* stored = handler.getCabinetIR (key);
        // Exact equality is meant: the stored correction must come from the same calculation with
        // the same reference position, not merely lie close to it.
        for (int n = 0; n < set.ns; ++n)
            ASSERT_EQ (correction[(std::size_t)n], stored[n]) << key;

        // Of all responses with its magnitude a minimum-phase one gathers its energy soonest: at
        // every point at least as much as its time reverse has.
        double total = 0.0;
        for (float v : correction)
            total += (double)v * v;
        double early = 0.0, late = 0.0;
        for (int n = 0; n < set.ns; ++n)
        {
            early += (double)correction[(std::size_t)n] * correction[(std::size_t)n];
            late += (double)correction[(std::size_t) (set.ns - 1 - n)] * correction[(std::size_t) (set.ns - 1 - n)];
            // At the last sample both sums cover the whole response and differ by rounding alone,
            // so the check needs the small allowance relative to the total.
            ASSERT_GE (early, late - 1e-9 * total) << key << " at " << n;
        }

        // Played after the grid at the reference position it gives back the cabinet's magnitude.
        auto p = makeRadial (set.sr);
        // The same place as 0.3 and 0.5 above: the engine counts from 0 to 1, this processor from
        // -1 to 1, so 2 x 0.3 - 1 = -0.4 and 2 x 0.5 - 1 = 0.
        p->setPosition (-0.4f, 0.0f);
        p->setCorrectionResponse (stored, set.ns);
        // The correction has ns samples, so a longer cabinet response is judged by its first ns
        // samples.
        const int n = std::min (ir->numSamples, set.ns);
        for (double f : {150.0, 800.0, 2500.0, 6000.0})
        {
            const double want = magnitudeAt (ir->samples, n, f, set.sr);
            const double got = magnitudeAt (p->getResponse(), set.ns, f, set.sr);
            // Half a decibel allows a ratio of up to about 1.06 between the two magnitudes.
            EXPECT_NEAR (20.0 * std::log10 (got / want), 0.0, 0.5) << key << " at " << f;
        }
    }
}

// The moving case starts at x = -0.6 and goes right by 0.02 per step, passing from the left side
// to the right at step 30. The cast in its callback relies on the processor coming from the
// factory beside it.
VANTOR_PROCESSING_BLOCK_PROPERTIES (
    RadialIR4DCabinetProcessorProperties,
    ::testing::Values (
        VantorTest::BlockCase ("at44k", [] { return std::unique_ptr<Vantor::AudioProcessor> (makeRadial (44100.0f)); })
            .withSplitTolerance (2e-5),
        VantorTest::BlockCase ("at96kMoving",
                               []
                               {
                                   auto p = makeRadial (96000.0f);
                                   p->setPosition (0.5f, -0.5f);
                                   return std::unique_ptr<Vantor::AudioProcessor> (std::move (p));
                               })
            .withSplitTolerance (2e-5)
            .withParameterChanges (
                [] (Vantor::AudioProcessor& p, int step)
                { static_cast<RadialIR4DCabinetProcessor&> (p).setPosition (0.02f * step - 0.6f, 0.1f); })));
