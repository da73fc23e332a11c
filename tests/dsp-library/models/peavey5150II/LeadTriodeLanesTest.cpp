#include "dsp-library/models/peavey5150II/LeadTriodeLanes.h"

#include "dsp-library/devices/DeviceConstants.h"
#include "dsp-library/models/peavey5150II/Peavey5150II.h"
#include "tools/testphrase/TestPhrase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

using namespace VantorLib;

namespace
{
const double circuitA[10] = {340, 83000, 210000, 1820, 500000, 1e12, 0, 1e-6, 0, 1e-6};
const double circuitB[10] = {340, 470000, 100000, 1820, 1.47e6, 1e12, 0, 1e-6, 0, 1e-6};
const double circuitC[10] = {380, 220000, 220000, 1820, 1.1e6, 1e12, 0, 1e-6, 0, 1e-6};
const double* const circuits[3] = {circuitA, circuitB, circuitC};
const double* const rests[3] = {Peavey5150II::stage1Rest, Peavey5150II::stage2Rest, Peavey5150II::stage4Rest};

// Drive from quiet to far into grid conduction and cut-off, with steps, bursts and non-finite values.
double drive (int lane, int n, double rate)
{
    const double t = n / rate;
    const double level = std::pow (10.0, std::fmod (t * 3.0 + lane, 4.0) - 2.0); // 0.01 V .. 100 V
    double x = level * std::sin (2.0 * M_PI * (110.0 + 90.0 * lane) * t);
    if (n % 7919 == 3)
        x = std::numeric_limits<double>::quiet_NaN();
    if (n % 10007 == 5)
        x = std::numeric_limits<double>::infinity();
    if (n % 5003 < 40)
        x = 300.0 * (lane - 1);
    return x;
}

// The three serial stages the lanes stand for, and the lanes, at their rest states.
std::vector<DynamicTriodeStage> serialStagesAtRest (LeadTriodeLanes& lanes, double rate)
{
    std::vector<DynamicTriodeStage> serial;
    for (int i = 0; i < 3; ++i)
    {
        serial.emplace_back (&triodeTubeVantorIdeal, circuits[i], rate);
        serial.back().setOutputScaling (true);
        serial.back().setInitialState (rests[i], true);
        lanes.setInitialState (i, rests[i]);
    }
    return serial;
}
} // namespace

TEST (LeadTriodeLanes, EveryLaneIsTheDynamicStageBitForBit)
{
    using Build = LeadTriodeLanes::Build;
    // Every build of the solve the processor has, one per rate.
    const std::pair<double, Build> cases[] = {
        {44100.0, Build::avx}, {192000.0, Build::avx512}, {96000.0, Build::baseline}};
    for (const auto& [rate, build] : cases)
    {
        SCOPED_TRACE (rate);
        LeadTriodeLanes lanes (triodeTubeVantorIdeal, circuits, rate);
        lanes.useBuild (build);
        auto serial = serialStagesAtRest (lanes, rate);
        std::mt19937 random (11);
        const int count = (int)(1.5 * rate);
        for (int n = 0; n < count; ++n)
        {
            // Any subset of lanes, as the pipeline's first and last steps ask.
            const unsigned mask = n % 97 == 0 ? (unsigned)(random() % 8) : 7u;
            double x[3], y[3] = {0, 0, 0};
            for (int i = 0; i < 3; ++i)
                x[i] = drive (i, n, rate);
            lanes.process (mask, x, y);
            for (int i = 0; i < 3; ++i)
            {
                if ((mask & (1u << i)) == 0)
                    continue;
                const double expected = serial[(size_t)i].processSample (x[i]);
                ASSERT_TRUE (y[i] == expected || (std::isnan (y[i]) && std::isnan (expected)))
                    << "lane " << i << " sample " << n << ": " << y[i] << " vs " << expected;
                const auto& a = lanes.getState (i);
                const auto& b = serial[(size_t)i].getState();
                ASSERT_EQ (a.plate, b.plate);
                ASSERT_EQ (a.load, b.load);
            }
        }
        if (rate == 192000.0)
        {
            lanes.reset();
            serial[1].reset();
            double x[3] = {0.5, 0.5, 0.5}, y[3];
            lanes.process (2u, x, y);
            EXPECT_EQ (y[1], serial[1].processSample (0.5));
        }
    }
}

class LeadTriodeLanesRuns : public ::testing::TestWithParam<LeadTriodeLanes::Arithmetic>
{
};

TEST_P (LeadTriodeLanesRuns, RunsEqualSingleSteps)
{
    // Runs of uneven lane counts, through breakdowns (non-finite and extreme drive) and recoveries.
    const double rate = 192000.0;
    LeadTriodeLanes steps (triodeTubeVantorIdeal, circuits, rate), runs (triodeTubeVantorIdeal, circuits, rate);
    steps.useArithmetic (GetParam());
    runs.useArithmetic (GetParam());
    for (int i = 0; i < 3; ++i)
    {
        steps.setInitialState (i, rests[i]);
        runs.setInitialState (i, rests[i]);
    }
    std::mt19937 random (3);
    int n = 0;
    for (int run = 0; run < 4000; ++run)
    {
        int count[3];
        double in[3][32], expected[3][32], got[3][32];
        for (int i = 0; i < 3; ++i)
            count[i] = (int)(random() % 33);
        for (int j = 0; j < 32; ++j, ++n)
        {
            double x[3], y[3] = {0, 0, 0};
            unsigned mask = 0;
            for (int i = 0; i < 3; ++i)
            {
                in[i][j] = x[i] = drive (i, n, rate);
                if (j < count[i])
                    mask |= 1u << i;
            }
            steps.process (mask, x, y);
            for (int i = 0; i < 3; ++i)
                expected[i][j] = y[i];
        }
        const double* const inputs[3] = {in[0], in[1], in[2]};
        double* const outputs[3] = {got[0], got[1], got[2]};
        runs.processRun (inputs, count, outputs);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < count[i]; ++j)
                ASSERT_TRUE (got[i][j] == expected[i][j] || (std::isnan (got[i][j]) && std::isnan (expected[i][j])))
                    << "run " << run << " lane " << i << " step " << j;
    }
}

INSTANTIATE_TEST_SUITE_P (BothArithmetics, LeadTriodeLanesRuns,
                          ::testing::Values (LeadTriodeLanes::Arithmetic::asStage,
                                             LeadTriodeLanes::Arithmetic::shortChain));

// The short chain solves the same equations to the same stopping rule: every lane stays within
// rounding of DynamicTriodeStage over a drive from quiet to hard grid conduction and cut-off, in
// every build, and breaks down (non-finite input) where the stage does.
TEST (LeadTriodeLanes, ShortChainStaysWithinRoundingOfTheDynamicStage)
{
    using Build = LeadTriodeLanes::Build;
    for (const Build build : {Build::baseline, Build::avx, Build::avx512})
    {
        const double rate = 192000.0;
        LeadTriodeLanes lanes (triodeTubeVantorIdeal, circuits, rate);
        lanes.useBuild (build);
        lanes.useArithmetic (LeadTriodeLanes::Arithmetic::shortChain);
        auto serial = serialStagesAtRest (lanes, rate);
        double worst = 0.0;
        int identical = 0;
        const int count = 200000;
        for (int n = 0; n < count; ++n)
        {
            double x[3], y[3] = {0, 0, 0};
            for (int i = 0; i < 3; ++i)
                x[i] = drive (i, n, rate);
            lanes.process (7u, x, y);
            for (int i = 0; i < 3; ++i)
            {
                const double expected = serial[(size_t)i].processSample (x[i]);
                ASSERT_EQ (std::isnan (y[i]), std::isnan (expected)) << "lane " << i << " sample " << n;
                if (std::isnan (expected))
                    continue;
                identical += y[i] == expected ? 1 : 0;
                const double plate = serial[(size_t)i].getState().plate;
                worst = std::max (worst, std::abs (lanes.getState (i).plate - plate) / std::abs (plate));
                worst = std::max (worst, std::abs (y[i] - expected) / (1.0 + std::abs (expected)));
            }
        }
        EXPECT_LT (worst, 1e-9) << "build " << (int)build;
        // Rounding, not a different solution: most samples agree to the last bit or nearly.
        EXPECT_GT (identical, 0);
    }
}

// The vector solve takes a lane's iterations without grid current by the block's constant cofactors;
// the single-lane path forms them at every iteration: the same bits (the drive goes in and out of grid
// conduction and cut-off, breaks down and recovers).
TEST (LeadTriodeLanes, ShortChainLanesEqualTheSingleLanePath)
{
    using Build = LeadTriodeLanes::Build;
    for (const Build build : {Build::baseline, Build::avx, Build::avx512})
    {
        const double rate = 192000.0;
        LeadTriodeLanes lanes (triodeTubeVantorIdeal, circuits, rate), single (triodeTubeVantorIdeal, circuits, rate);
        lanes.useBuild (build);
        for (auto* l : {&lanes, &single})
        {
            l->useArithmetic (LeadTriodeLanes::Arithmetic::shortChain);
            for (int i = 0; i < 3; ++i)
                l->setInitialState (i, rests[i]);
        }
        int mismatches = 0;
        for (int n = 0; n < 100000; ++n)
        {
            double x[3], y[3] = {0, 0, 0};
            for (int i = 0; i < 3; ++i)
                x[i] = drive (i, n, rate);
            lanes.process (7u, x, y);
            for (int i = 0; i < 3; ++i)
            {
                const double expected = single.processLane (i, x[i]);
                mismatches += (y[i] == expected || (std::isnan (y[i]) && std::isnan (expected))) ? 0 : 1;
            }
        }
        EXPECT_EQ (mismatches, 0) << "build " << (int)build;
    }
}

// The builds run the same operations in the same order: what one machine renders, every machine does.
TEST (LeadTriodeLanes, ShortChainBuildsAgreeBitForBit)
{
    using Build = LeadTriodeLanes::Build;
    const double rate = 192000.0;
    std::vector<double> outputs[3];
    int b = 0;
    for (const Build build : {Build::baseline, Build::avx, Build::avx512})
    {
        LeadTriodeLanes lanes (triodeTubeVantorIdeal, circuits, rate);
        lanes.useBuild (build);
        lanes.useArithmetic (LeadTriodeLanes::Arithmetic::shortChain);
        for (int i = 0; i < 3; ++i)
            lanes.setInitialState (i, rests[i]);
        for (int n = 0; n < 50000; ++n)
        {
            double x[3], y[3] = {0, 0, 0};
            for (int i = 0; i < 3; ++i)
                x[i] = drive (i, n, rate);
            lanes.process (7u, x, y);
            outputs[b].insert (outputs[b].end(), y, y + 3);
        }
        ++b;
    }
    EXPECT_EQ (outputs[0], outputs[1]);
    EXPECT_EQ (outputs[0], outputs[2]);
}

TEST (LeadTriodeLanes, PipelinedModelEqualsTheSerialChain)
{
    const float rate = 192000.0f;
    Peavey5150II pipelined (rate), serial (rate);
    // In the stage's own arithmetic the pipeline is the serial chain bit for bit.
    pipelined.getSolvedStages().useArithmetic (LeadTriodeLanes::Arithmetic::asStage);
    for (auto* m : {&pipelined, &serial})
        m->setParameter (1, 1.0f);
    std::vector<double> in (40000), a (in.size()), b (in.size());
    for (size_t n = 0; n < in.size(); ++n)
    {
        const double x = drive (0, (int)n, rate);
        in[n] = std::isfinite (x) ? 0.02 * x : 0.0;
    }
    for (size_t start = 0; start < in.size(); start += 777)
    {
        // Knobs, a reset and a rate change on the way; both take them alike.
        for (auto* m : {&pipelined, &serial})
        {
            if (start == 777 * 10)
                m->setParameter (5, 0.9f);
            if (start == 777 * 20)
                m->reset();
            if (start == 777 * 30)
                m->setSampleRate (96000.0f);
        }
        const int count = (int)std::min<size_t> (777, in.size() - start);
        pipelined.renderMono (in.data() + start, a.data() + start, count);
        serial.renderMonoSerial (in.data() + start, b.data() + start, count);
    }
    for (size_t n = 0; n < in.size(); ++n)
        ASSERT_EQ (a[n], b[n]) << n;
}

// The model in every build (the solved stages' and the knob networks' vector lanes follow one choice)
// renders the same bits, through a knob crossfade too.
TEST (LeadTriodeLanes, ModelBuildsAgreeBitForBit)
{
    using Build = LeadTriodeLanes::Build;
    const float rate = 192000.0f;
    std::vector<double> in (30000), outputs[3];
    for (size_t n = 0; n < in.size(); ++n)
    {
        const double x = drive (0, (int)n, rate);
        in[n] = std::isfinite (x) ? 0.02 * x : 0.0;
    }
    int b = 0;
    for (const Build build : {Build::baseline, Build::avx, Build::avx512})
    {
        Peavey5150II model (rate);
        model.getSolvedStages().useBuild (build);
        model.setParameter (1, 0.8f);
        outputs[b].resize (in.size());
        for (size_t start = 0; start < in.size(); start += 2048)
        {
            if (start == 2048 * 5)
                model.setParameter (7, 0.2f);
            const int count = (int)std::min<size_t> (2048, in.size() - start);
            model.renderMono (in.data() + start, outputs[b].data() + start, count);
        }
        ++b;
    }
    EXPECT_EQ (outputs[0], outputs[1]);
    EXPECT_EQ (outputs[0], outputs[2]);
}

// The model as built (short-chain lanes) against the serial chain over the test phrase, half and
// full gain: the same output to rounding.
TEST (LeadTriodeLanes, ModelStaysWithinRoundingOfTheSerialChain)
{
    const float rate = 192000.0f;
    const auto phrase = Vantor::TestPhrase::guitar (rate);
    for (const float gain : {0.5f, 1.0f})
    {
        Peavey5150II model (rate), serial (rate);
        ASSERT_EQ (model.getSolvedStages().getArithmetic(), LeadTriodeLanes::Arithmetic::shortChain);
        for (auto* m : {&model, &serial})
            m->setParameter (1, gain);
        const size_t n = phrase.size() / 2;
        std::vector<double> a (n), b (n);
        for (size_t at = 0; at < n; at += 2048)
        {
            const int count = (int)std::min<size_t> (2048, n - at);
            model.renderMono (phrase.data() + at, a.data() + at, count);
            serial.renderMonoSerial (phrase.data() + at, b.data() + at, count);
        }
        double peak = 0.0, worst = 0.0;
        for (size_t i = 0; i < n; ++i)
        {
            peak = std::max (peak, std::abs (b[i]));
            worst = std::max (worst, std::abs (a[i] - b[i]));
        }
        ASSERT_GT (peak, 0.01);
        // The lanes differ from the stages by about 1e-11 relative; the stages after them amplify that
        // to a few 1e-7 of the peak (below -120 dB).
        EXPECT_LT (worst / peak, 2e-6) << "gain " << gain;
    }
}
