/*
 * Drives a complete amplifier model and checks it from its parts up to rendered audio: resistances
 * handed from stage to stage, rest states, power stage tables, parameter routing, bypass, rate
 * changes, fades and threading. Knob values for the power stage take effect when a render call
 * runs, even one of zero samples, so several tests call renderMono with null pointers before
 * reading a value back. Tests that only read use one shared model, while tests that change state
 * build their own. The closing macro hands the same model to the common property tests.
 */
#include "dsp-library/models/peavey5150II/Peavey5150II.h"

#include "dsp-library/fronts/Peavey5150II.h"

#include "tests/dsp-library/models/AmpModelProperties.h"
#include "tests/dsp-library/models/peavey5150II/LeadNetworkChecks.h"
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace VantorLib;
using namespace VantorTest;

namespace
{
// Four times 44.1 kHz.
constexpr float oversampledRate = 176400.0f;

// A guitar-like test signal: a decaying two-note chord with a pick transient, around 0.3 V peaks.
std::vector<double> phrase (int n, double rate, double level = 0.3)
{
    std::vector<double> x ((size_t)n);
    for (int i = 0; i < n; ++i)
    {
        const double t = i / rate;
        // The envelope restarts every half second: it falls from 1 to exp(-1.5), about 0.22, and
        // then jumps back to 1 as the next pick.
        const double env = std::exp (-3.0 * std::fmod (t, 0.5));
        x[(size_t)i] = level * env * (std::sin (2.0 * M_PI * 82.4 * t) + 0.6 * std::sin (2.0 * M_PI * 123.5 * t));
    }
    return x;
}

std::vector<double> render (Peavey5150II& m, const std::vector<double>& in)
{
    std::vector<double> out (in.size());
    m.processMono (in.data(), out.data(), (int)in.size());
    return out;
}

// Built on first use and kept for the whole run. The const applies to the pointer and not to the
// model behind it, so callers themselves must take care to leave the model unchanged.
const std::unique_ptr<Peavey5150II>& shared()
{
    static const auto model = std::make_unique<Peavey5150II> (44100.0f);
    return model;
}
} // namespace

TEST (Peavey5150II, StagesReportTheirOutputResistances)
{
    const auto& m = *shared();
    expectDigits (m.getStage1Reference().getOutputResistance(), 48165.1, 6, "stage 1");
    expectDigits (m.getStage2Reference().getOutputResistance(), 38461.5, 6, "stage 2");
    expectDigits (m.getStage3().getOutputResistance(), 97416.4, 6, "stage 3");
    expectDigits (m.getStage4Reference().getOutputResistance(), 48672.6, 6, "stage 4");
    expectDigits (m.getStage5().getOutputResistance(), 121561.2, 7, "stage 5");
    expectDigits (m.getStage6().getOutputResistance(), 12975.6, 6, "stage 6");
    expectDigits (m.getPhaseInverter().getOutputResistance(), 654.1, 4, "phase inverter");
    expectDigits (m.getStage7().getOutputResistance(), 57591.8, 6, "stage 7");

    // Each network is built from the stage that drives it.
    expectRelative (m.getInterstage23().sourceResistance, 500000.0 / 13.0, 1e-12, "2-3");
    expectRelative (m.getInterstage34().sourceResistance, 97416.4345763728, 1e-12, "3-4");
    expectRelative (m.getInterstage45().sourceResistance, 48672.566371681416, 1e-12, "4-5");
    expectRelative (m.getInterstage56().sourceResistance, 121561.19070282056, 1e-12, "5-6");
    expectRelative (m.getFXLoop().sourceResistance, 654.128835219043, 1e-12, "FX loop");
    // From here the comparison is exact, because the same double has to arrive unchanged. The
    // checks above compare with decimal literals or quotients and allow 1e-12.
    EXPECT_EQ (m.getInputFilter().sourceResistance, 5000.0);
    EXPECT_EQ (m.getInterstage12().getFilter().sourceResistance, m.getStage1Reference().getOutputResistance());
    EXPECT_EQ (m.getTonestack().getFilter().sourceResistance, m.getStage6().getOutputResistance());
    EXPECT_EQ (m.getPowerAmpFilter().getFilter().sourceResistance, m.getStage7().getOutputResistance());
}

TEST (Peavey5150II, SolvedStagesStartAtTheirRestPoints)
{
    // Stages 1, 2 and 4 are the ones solved sample by sample. Each row of rest values is ordered
    // grid, plate, cathode, load, as the four comparisons below read it.
    const DynamicTriodeStage* stages[3] = {&shared()->getStage1(), &shared()->getStage2(), &shared()->getStage4()};
    const double* rests[3] = {Peavey5150II::stage1Rest, Peavey5150II::stage2Rest, Peavey5150II::stage4Rest};
    for (int i = 0; i < 3; ++i)
    {
        const auto& s = stages[i]->getState();
        EXPECT_EQ (s.grid, rests[i][0]);
        EXPECT_EQ (s.plate, rests[i][1]);
        EXPECT_EQ (s.cathode, rests[i][2]);
        EXPECT_EQ (s.load, rests[i][3]);

        // Fed with zero, a copy stays at rest within the solver's tolerance.
        DynamicTriodeStage copy = *stages[i];
        // The samples go through a copy held by value, so the shared model keeps its exact rest
        // state for other tests.
        for (int n = 0; n < 1000; ++n)
            copy.processSample (0.0);
        EXPECT_NEAR (copy.getState().plate, rests[i][1], 1e-5);
        EXPECT_NEAR (copy.getState().cathode, rests[i][2], 1e-5);
    }
    // The rest states satisfy the circuit: plate current through the plate resistor sets the cathode.
    expectDigits ((340.0 - Peavey5150II::stage1Rest[1]) / 210000.0, 8.1178e-4, 5, "stage 1 plate current");
}

TEST (Peavey5150II, PowerStageTablesAndRestBias)
{
    Peavey5150II m (44100.0f);
    auto& power = m.getPowerStage();
    EXPECT_EQ (power.getPentodeTypeIndex(), 1);
    EXPECT_EQ (power.getBiasMain(), -45.0);
    // Rest must give exactly 0 although the two plate curves of type 1 read 331.392 and 314.989 V
    // at -45 V, so none of that standing voltage or its imbalance may leak into the output.
    EXPECT_EQ (power.processSample (0.0), 0.0);

    struct Range
    {
        double low, high;
        int count;
    };
    // The counts follow from a 0.1 V step with both ends included: from -223 to 139 is 362 V,
    // hence 3620 steps and 3621 points.
    const Range screenPush[3] = {{-223.0, 139.0, 3621}, {-275.0, 139.0, 4141}, {-394.0, 139.0, 5331}};
    const Range screenPull[3] = {{-244.0, 125.0, 3691}, {-299.0, 125.0, 4241}, {-430.0, 125.0, 5551}};
    // Plate voltage at -57 V, -45 V, 0 V and the last x; push then pull per type.
    const double rows[6][4] = {{466.564, 399.657, 10.5955, 3.47362}, {457.272, 373.375, 11.681, 3.92325},
                               {430.793, 331.392, 9.5953, 3.44199},  {415.263, 314.989, 11.1912, 3.93},
                               {302.582, 118.904, 5.8808, 2.43026},  {273.648, 103.251, 6.53548, 2.72317}};
    for (int type = 0; type < 3; ++type)
    {
        SCOPED_TRACE (type);
        auto* v = power.getVariant (type);
        // ASSERT rather than EXPECT, because the pointer is dereferenced below and a null one has
        // to end the test here. The curve pointers are treated the same way.
        ASSERT_NE (v, nullptr);
        for (int half = 0; half < 2; ++half)
        {
            const auto* stage = half == 0 ? v->getPushStage() : v->getPullStage();
            const Range r = half == 0 ? screenPush[type] : screenPull[type];
            const auto* transfer = stage->getTransferCurve();
            ASSERT_NE (transfer, nullptr);
            ASSERT_NE (stage->getSecondaryCurve(), nullptr);
            ASSERT_TRUE (stage->hasGridCurrent());
            EXPECT_EQ (transfer->getInterpolator().getCount(), r.count);
            EXPECT_EQ (transfer->getInterpolator().getX()[0], r.low);
            // The low end is compared exactly, while the high end gets 1e-9 of room because 0.1
            // has no exact binary form.
            EXPECT_NEAR (transfer->getInterpolator().getX()[r.count - 1], r.high, 1e-9);
            const auto* grid = stage->getGridCurrentCurve();
            // At 0.1 V a step, 1410 points from -1.9 end at 139.0 and 1272 points from -2.1 end at
            // 125.0, which are the top ends of the push and pull ranges above.
            EXPECT_EQ (grid->getInterpolator().getCount(), half == 0 ? 1410 : 1272);
            EXPECT_NEAR (grid->getInterpolator().getX()[0], half == 0 ? -1.9 : -2.1, 1e-9);
            EXPECT_EQ (grid->getInterpolator().getY()[0], 0.0);
            expectDigits (grid->getInterpolator().getY()[grid->getInterpolator().getCount() - 1],
                          half == 0 ? 0.0406 : 0.0322, 3, "grid current at the top");
            const auto& screen = stage->getSecondaryCurve()->getInterpolator();
            EXPECT_EQ (screen.getY()[0], 0.0);
            // 0.13 ... 0.15 A (push) and 0.11 ... 0.13 A (pull) at the top, to two decimals.
            EXPECT_GE (screen.getY()[r.count - 1], half == 0 ? 0.125 : 0.105);
            // The bounds are the stated values widened by half of their last decimal: 0.13 - 0.005
            // = 0.125 and 0.15 + 0.005 = 0.155 for push.
            EXPECT_LT (screen.getY()[r.count - 1], half == 0 ? 0.155 : 0.135);
            expectDigits (transfer->getInterpolator().getY()[0], 480.0, 6, "cut-off");
            // Two rows per type, push first: type 2 pull reads row 2 * 2 + 1 = 5.
            const double* row = rows[2 * type + half];
            expectDigits (transfer->evaluate (-57.0), row[0], 6, "-57 V");
            expectDigits (transfer->evaluate (-45.0), row[1], 6, "-45 V");
            expectDigits (transfer->evaluate (0.0), row[2], 6, "0 V");
            expectDigits (transfer->getInterpolator().getY()[r.count - 1], row[3], 6, "last x");
        }
    }

    // Types 3..6 exist without curves; type 2 rests at -57 V.
    EXPECT_NE (power.getVariant (3), nullptr);
    EXPECT_EQ (power.getVariant (3)->getPushStage()->getTransferCurve(), nullptr);
    m.setParameter (12, 1.0f);
    // Zero samples are enough to apply the pending type, and with a count of 0 the null buffers
    // are never read or written.
    m.renderMono (nullptr, nullptr, 0);
    EXPECT_EQ (power.getPentodeTypeIndex(), 2);
    // The reset puts the stage at the rest point of type 2, so the next zero sample gives exactly
    // 0. The bias change below goes without a reset on purpose of the check: its step has to be
    // visible first and then decay.
    power.reset();
    EXPECT_EQ (power.processSample (0.0), 0.0);

    // A bias change moves the rest point; the 10 Hz high-pass lets the step decay by itself.
    m.setParameter (9, 1.0f);
    m.renderMono (nullptr, nullptr, 0);
    EXPECT_EQ (power.getBiasMain(), -30.0);
    const double first = power.processSample (0.0);
    double later = first;
    // One second is about 63 time constants of a first-order 10 Hz high-pass (16 ms each). The
    // thousandfold drop asked for below takes only about 7.
    for (int i = 0; i < 44100; ++i)
        later = power.processSample (0.0);
    EXPECT_GT (std::abs (first), 1.0);
    EXPECT_LT (std::abs (later), 1e-3 * std::abs (first));
}

TEST (Peavey5150II, ParametersReachTheirTargets)
{
    Peavey5150II m (44100.0f);
    EXPECT_EQ (m.numParameters, 13);
    EXPECT_STREQ (m.parameters[1].name, "Lead Gain");
    EXPECT_EQ (m.parameters[0].defaultValue, 1.0f);
    // The defaults publish nothing.
    EXPECT_FALSE (m.getInterstage12().isChangePending());
    EXPECT_FALSE (m.getTonestack().isChangePending());
    EXPECT_FALSE (m.getPowerAmpFilter().isChangePending());
    // 441 samples are 10 ms at 44.1 kHz.
    EXPECT_EQ (m.getInterstage12().getFadeLength(), 441);

    // Pentode type: below 1/3, from 1/3, from 2/3; out-of-range values leave it.
    const struct
    {
        float value;
        int type;
    } types[] = {{0.0f, 0}, {0.5f, 1}, {0.7f, 2}, {1.5f, 2}, {0.2f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
                 {1.0f, 2}, {-0.5f, 2}};
    // The rows run in order on one model, so an ignored value must show the type of the row before
    // it. NaN follows 0.2 and reads 0; -0.5 follows 1.0 and reads 2, where clamping it to 0 would
    // have read 0.
    for (const auto& t : types)
    {
        m.setParameter (12, t.value);
        m.renderMono (nullptr, nullptr, 0);
        EXPECT_EQ (m.getPowerStage().getPentodeTypeIndex(), t.type) << t.value;
    }
    // Parameter 9 runs the main bias from -60 V at 0 to -30 V at 1. Parameters 10 and 11 are
    // offsets for push and pull: 10 at its top end, -10 at its bottom end.
    m.setParameter (9, 0.0f);
    m.setParameter (10, 1.0f);
    m.setParameter (11, 0.0f);
    m.renderMono (nullptr, nullptr, 0);
    EXPECT_EQ (m.getPowerStage().getBiasMain(), -60.0);
    EXPECT_EQ (m.getPowerStage().getBiasPush(), 10.0);
    EXPECT_EQ (m.getPowerStage().getBiasPull(), -10.0);

    // Knobs reach their networks; a repeated value publishes nothing.
    m.setParameter (1, 0.8f);
    EXPECT_EQ (m.getInterstage12().getFilter().parameterValues[0], 0.8f);
    EXPECT_TRUE (m.getInterstage12().isChangePending());
    // Model parameters 2 to 6 land on tone stack parameters 0 to 4. Each gets a different value,
    // so a swapped pair would show: parameter 4 has to arrive as 0.4 at index 2.
    for (int i = 2; i <= 6; ++i)
        m.setParameter (i, 0.1f * (float)i);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ (m.getTonestack().getFilter().parameterValues[k], 0.1f * (float)(k + 2));
    m.setParameter (8, 0.9f);
    EXPECT_EQ (m.getPowerAmpFilter().getFilter().parameterValues[1], 0.9f);
    std::vector<double> x (64, 0.0), y (64);
    // Processing a block takes up the published change and clears the flag. Without this the
    // repeated 0.9 below could not be told from the first one, since the flag would still be set.
    m.processMono (x.data(), y.data(), 64);
    EXPECT_FALSE (m.getPowerAmpFilter().isChangePending());
    m.setParameter (8, 0.9f);
    EXPECT_FALSE (m.getPowerAmpFilter().isChangePending());

    // Out of range: nothing.
    m.setParameter (13, 0.0f);
    m.setParameter (-1, 0.0f);
    // Indices 13 and -1 lie just outside 0 to 12. Mode 10 is the active state, so neither write
    // ended up on the status parameter, which would have given 11 for a value of 0.
    EXPECT_EQ (m.mode, 10);
}

TEST (Peavey5150II, StatusBypassesWithoutTouchingTheChain)
{
    Peavey5150II m (44100.0f);
    const auto in = phrase (512, 44100.0);
    // The switch point is 0.5, itself counted as on: 0.49 bypasses and 0.5 does not.
    m.setParameter (0, 0.49f);
    EXPECT_EQ (m.mode, 11);
    EXPECT_EQ (render (m, in), in);
    m.setParameter (0, 0.5f);
    EXPECT_EQ (m.mode, 10);

    Peavey5150II fresh (44100.0f);
    // The bypassed block must leave no trace in filters or stages, so the model has to match one
    // that has never processed anything, bit for bit.
    EXPECT_EQ (render (m, in), render (fresh, in));
}

TEST (Peavey5150II, SampleRateChangesRescaleFadesAndRepublish)
{
    Peavey5150II m (44100.0f);
    m.setSampleRate (22050.0f);
    EXPECT_EQ (m.getInterstage12().getFadeLength(), 221);
    m.setSampleRate (44100.0f);
    // The length is rescaled from its current rounded value, not from the starting one: 441 * 0.5
    // = 220.5 rounds to 221, and 221 * 2 gives 442 instead of 441.
    EXPECT_EQ (m.getTonestack().getFadeLength(), 442);
    EXPECT_TRUE (m.getPowerAmpFilter().isChangePending());

    // Unusable rates never reach a division.
    for (float bad : {0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        // A refused rate leaves the previous one in force, so each pass must still read 44100.
        m.setSampleRate (bad);
        EXPECT_EQ (m.getInputFilter().getSampleRate(), 44100.0f);
    }
    const auto out = render (m, phrase (4096, 44100.0));
    for (double v : out)
        ASSERT_TRUE (std::isfinite (v));

    // The constructor has no earlier rate to keep, so a rate of 0 falls back to 44100.
    Peavey5150II zero (0.0f);
    EXPECT_EQ (zero.sampleRate, 44100.0f);
    for (double v : render (zero, phrase (1024, 44100.0)))
        ASSERT_TRUE (std::isfinite (v));
}

TEST (Peavey5150II, BlocksInPlaceAndSplitAgreeBitForBit)
{
    const auto in = phrase (6000, oversampledRate, 1.0);
    Peavey5150II whole (oversampledRate), split (oversampledRate), inPlace (oversampledRate);
    const auto expected = render (whole, in);

    // Filled with 7.0 so that a sample the split run fails to write shows up in the comparison.
    std::vector<double> out (in.size(), 7.0);
    // A fixed seed gives the same block lengths on every run, so a failure can be repeated.
    std::mt19937 random (5);
    for (size_t start = 0; start < in.size();)
    {
        // The draw can be 0, which mixes empty blocks into the stream: start stays where it is and
        // the loop draws again.
        const size_t n = std::min (in.size() - start, (size_t)(random() % 300));
        split.processMono (in.data() + start, out.data() + start, (int)n);
        start += n;
    }
    EXPECT_EQ (out, expected);

    std::vector<double> buffer = in;
    // Input and output share one buffer, so the model must be done with an input sample before
    // writing over it.
    inPlace.processMono (buffer.data(), buffer.data(), (int)buffer.size());
    EXPECT_EQ (buffer, expected);

    // n = 0 leaves the output untouched.
    double untouched = 3.0;
    whole.processMono (in.data(), &untouched, 0);
    EXPECT_EQ (untouched, 3.0);

    // After a reset the same input gives the same bits.
    whole.reset();
    EXPECT_EQ (render (whole, in), expected);
}

TEST (Peavey5150II, KnobChangesFadeWithoutClicks)
{
    // A steady tone; the gain and tone knobs jump end to end mid-signal. The largest sample-to-sample
    // step stays within what the signal itself makes.
    const int n = 44100;
    std::vector<double> in ((size_t)n);
    for (int i = 0; i < n; ++i)
        in[(size_t)i] = 0.1 * std::sin (2.0 * M_PI * 220.0 * i / 44100.0);
    Peavey5150II m (44100.0f);
    std::vector<double> out ((size_t)n);
    double steady = 0.0, changing = 0.0;
    for (int start = 0; start < n; start += 256)
    {
        // 44100 is not a multiple of 256, so the last block has only 68 samples.
        const int count = std::min (256, n - start);
        // The knobs jump every eighth block, that is every 2048 samples or 46 ms, which leaves a
        // 441-sample fade time to end. The first jump is at sample 22528, where 22528 / 2048 = 11
        // is odd and v is 0.
        if (start >= n / 2 && (start / 256) % 8 == 0)
        {
            const float v = (start / 2048) % 2 == 0 ? 1.0f : 0.0f;
            m.setParameter (1, v);
            m.setParameter (5, v);
            m.setParameter (7, 1.0f - v);
        }
        m.processMono (in.data() + start, out.data() + start, count);
    }
    // The first quarter is left out so that the start-up transient does not raise the steady
    // figure and loosen the bound.
    for (int i = n / 4 + 1; i < n; ++i)
    {
        // The conditional below is itself the target of the assignment: it picks which of the two
        // maxima is updated, the one before or the one after the middle of the signal.
        const double jump = std::abs (out[(size_t)i] - out[(size_t)i - 1]);
        (i < n / 2 ? steady : changing) = std::max (i < n / 2 ? steady : changing, jump);
    }
    // Rules out a silent output, for which the comparison of steps would mean nothing.
    EXPECT_GT (steady, 0.0);
    EXPECT_LT (changing, 4.0 * steady);
}

TEST (Peavey5150II, ProcessingAndChangesDoNotAllocate)
{
    Peavey5150II m (oversampledRate);
    const auto in = phrase (2048, oversampledRate);
    // The output is sized before the first counted call, so the counter sees only what the model
    // itself does.
    std::vector<double> out (in.size());
    EXPECT_NO_ALLOCATION (m.processMono (in.data(), out.data(), (int)in.size()));
    EXPECT_NO_ALLOCATION (for (int i = 0; i < 13; ++i) m.setParameter (i, 0.3f));
    EXPECT_NO_ALLOCATION (m.processMono (in.data(), out.data(), (int)in.size()));
    EXPECT_NO_ALLOCATION (m.setSampleRate (96000.0f));
    EXPECT_NO_ALLOCATION (m.processMono (in.data(), out.data(), (int)in.size()));
    EXPECT_NO_ALLOCATION (m.reset());
}

TEST (Peavey5150II, KnobsTurnedOnAnotherThreadWhileRendering)
{
    Peavey5150II m (oversampledRate);
    std::atomic<bool> stop{false};
    std::thread knobs (
        [&]
        {
            // The index runs from 1 to 12 and leaves out 0, so the model is never bypassed while
            // it renders. As 37 and 101 share no factor, the values step through all hundredths
            // from 0 to 1.
            for (int i = 0; !stop.load(); ++i)
                m.setParameter (1 + i % 12, (float)((i * 37) % 101) / 100.0f);
        });
    const auto in = phrase (512, oversampledRate, 1.0);
    std::vector<double> out (in.size());
    // Failures are collected here instead of asserted in the loop. A fatal assertion would return
    // with the thread still joinable, and destroying it in that state ends the program.
    bool finite = true;
    for (int block = 0; block < 200; ++block)
    {
        m.processMono (in.data(), out.data(), (int)in.size());
        for (double v : out)
            finite = finite && std::isfinite (v) && std::abs (v) < 10.0;
    }
    // The flag has to be set before the join, because the knob loop has no other way to end.
    stop = true;
    knobs.join();
    EXPECT_TRUE (finite);
}

TEST (Peavey5150II, FrontForwardsToTheModel)
{
    Vantor::Peavey5150II front (48000.0f);
    // The front lives in namespace Vantor and the model in VantorLib under the same name. The
    // unchecked cast relies on the front holding exactly this model type.
    auto& model = static_cast<Peavey5150II&> (front.getModel());
    front.setParameter (12, 0.0f);
    EXPECT_EQ (model.parameters[12].value, 0.0f);
    std::vector<double> in (256, 0.0), out (256);
    front.renderMono (in.data(), out.data(), 256);
    // The stored value changed as soon as it was set, but the type is read only after a render,
    // because that is when the power stage takes it up.
    EXPECT_EQ (model.getPowerStage().getPentodeTypeIndex(), 0);
    for (double v : out)
        EXPECT_LT (std::abs (v), 1e-3);
}

// The last list leaves out the status parameter 0 and the push and pull offsets 10 and 11.
VANTOR_AMP_MODEL_PROPERTIES (Peavey5150IIModel,
                             ampModelCase<Peavey5150II> ("Lead", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 12}));
