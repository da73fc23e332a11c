// Properties every triode stage kind shares, over the circuits the amplifier models build.
#include "dsp-library/devices/DeviceConstants.h"
#include "dsp-library/triode/CathodeFollowerBypassedCathodeInputStage.h"
#include "dsp-library/triode/CathodeFollowerUnbypassedCathodeInputStage.h"
#include "dsp-library/triode/CathodyneStage.h"
#include "dsp-library/triode/DynamicTriodeStage.h"
#include "dsp-library/triode/FullyBypassedCathodeTriodeStage.h"
#include "dsp-library/triode/HalfBypassedCathodeTriodeStage.h"
#include "dsp-library/triode/UnbypassedCathodeTriodeStage.h"
#include "dsp-library/triode/UnbypassedCathodeWithLoadToGridFeedbackTriodeStage.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace VantorLib;

namespace
{
// Shared by the stage constructors and sine(), so the test tone keeps its 220 Hz in the stages as
// built.
constexpr double rate = 88200.0;

// One interface over the stage kinds (they share no base class).
class Probe
{
public:
    virtual ~Probe() = default;
    virtual double process (double x) noexcept = 0;
    virtual void reset() noexcept = 0;
    virtual void setSampleRate (double r) noexcept = 0;
    // Zero suits the stages whose output settles to 0 V without input; a stage with a residual
    // rest voltage overrides it.
    virtual double restOutput() const noexcept { return 0.0; }
};

// Forwards each call to a concrete stage it owns. The binding is by name at compile time, so a new
// stage kind needs just processSample, reset and setSampleRate with matching signatures.
template<typename Stage>
class StageProbe : public Probe
{
public:
    explicit StageProbe (std::unique_ptr<Stage> s) : stage (std::move (s)) {}
    double process (double x) noexcept override { return stage->processSample (x); }
    void reset() noexcept override { stage->reset(); }
    void setSampleRate (double r) noexcept override { stage->setSampleRate (r); }

protected:
    std::unique_ptr<Stage> stage;
};

class DynamicProbe : public StageProbe<DynamicTriodeStage>
{
public:
    using StageProbe::StageProbe;
    // Repeats the stage's own output scaling, so the value can be compared directly with what
    // process() returns at rest.
    double restOutput() const noexcept override { return stage->getOutputScale() * stage->getRestState().load; }
};

// Arguments are taken by value, so a circuit array decays to a pointer. The arrays below have
// static lifetime, which keeps those pointers valid however long a stage lives.
template<typename Stage, typename... Args>
std::unique_ptr<Probe> probe (Args... args)
{
    return std::make_unique<StageProbe<Stage>> (std::make_unique<Stage> (args...));
}

const double highGainFirst[10] = {309, 73000, 180000, 1800, 500000, 1e12, 2.2e-11, 2.2e-8, 0, 4.7e-6};
const double leadThird[12] = {309, 60000, 100000, 3000, 470000, 1e12, 0, 2.2e-8, 0, 2.2e-6, 1500, 1500};
const double bassGain[9] = {367, 300000, 47000, 1500, 500000, 1e12, 0, 1e-6, 0};
const double leadSeventh[9] = {380, 1000, 68000, 3300, 2e6, 1e12, 0, 1e-6, 0};
const double leadSixth[10] = {380, 500000, 100000, 2200, 500000, 1e12, 0, 1e-6, 0, 1e6};
// In the cathodyne arrays index 6 loads the cathode, and 7 and 8 load the plate and the junction.
const double leadInverter[13] = {380, 10000, 1e6, 100, 1000, 100000, 50000, 1e12, 1e12, 0, 0, 0, 0};
const double bassInverter[13] = {267, 100000, 1e6, 100, 1000, 47000, 100000, 1e7, 1e7, 0, 1e-6, 0, 0};
// Follower circuits hold two stages of ten values each. The second row repeats the supply, and its
// second value equals the plate resistor of the first row (220000 here), since that plate drives
// the follower's grid. Change such a pair together.
const double bassInput[20] = {367, 50000,  220000, 3300,  1e7,  1e12,   0, 0, 0, 0,
                              367, 220000, 0,      47000, 1e12, 100000, 0, 0, 0, 0};
const double leadFollower[20] = {323, 470000, 100000, 820,    999999999, 1e12,  0, 0, 0, 0,
                                 323, 100000, 0,      100000, 1e12,      45000, 0, 0, 0, 0};
const double highGainInput[20] = {367, 470000, 120000, 680,    1e7,  1e12,  0, 0, 0, 2.2e-6,
                                  367, 120000, 0,      120000, 1e12, 45000, 0, 0, 0, 0};
const double leadA[10] = {340, 83000, 210000, 1820, 500000, 1e12, 0, 1e-6, 0, 1e-6};
// Solved for leadA alone; editing that circuit makes these voltages wrong.
const double leadARest[4] = {-2.1610607560241108e-19, 169.52678119765918, 1.4774345629585617, -1.346950705048084e-09};

// Built by hand because this stage needs calls after construction. Without the settled state it
// would start at its default plate voltage, and the drift towards the real one would show up as
// output during silence.
std::unique_ptr<Probe> dynamicLeadFirst()
{
    auto stage = std::make_unique<DynamicTriodeStage> (&triodeTubeVantorIdeal, leadA, rate);
    stage->setOutputScaling (true);
    stage->setInitialState (leadARest, true);
    return std::make_unique<DynamicProbe> (std::move (stage));
}

struct StageKind
{
    const char* name;
    // A factory and not a finished stage: test parameters must be copyable, which a unique_ptr is
    // not, and every test needs a stage with no history.
    std::function<std::unique_ptr<Probe>()> make;
    double silenceTolerance; // V; the integrating stages settle their cathode on the tabulated curve
};

// The number after the circuit, where there is one, picks the output node: 0 plate, 1 cathode, 2
// junction in the cathodyne. Adding a row here puts a new circuit through all the properties
// below.
const StageKind stageKinds[] = {
    {"FullyBypassed", [] { return probe<FullyBypassedCathodeTriodeStage> (&triodeTubeKoren, highGainFirst, rate); },
     1e-5},
    {"HalfBypassed", [] { return probe<HalfBypassedCathodeTriodeStage> (&triodeTubeKoren, leadThird, rate); }, 1e-5},
    {"UnbypassedPlate", [] { return probe<UnbypassedCathodeTriodeStage> (&triodeTubeKoren, bassGain, 0, rate); }, 1e-9},
    {"UnbypassedLowSource",
     [] { return probe<UnbypassedCathodeTriodeStage> (&triodeTubeVantor, leadSeventh, 0, rate); }, 1e-9},
    {"LoadToGridFeedback",
     [] { return probe<UnbypassedCathodeWithLoadToGridFeedbackTriodeStage> (&triodeTubeKoren, leadSixth, 0, rate); },
     1e-9},
    {"CathodyneCathode", [] { return probe<CathodyneStage> (&triodeTubeKoren, leadInverter, 1, rate); }, 1e-9},
    {"CathodynePlate", [] { return probe<CathodyneStage> (&triodeTubeKoren, bassInverter, 0, rate); }, 1e-9},
    {"CathodyneJunction", [] { return probe<CathodyneStage> (&triodeTubeKoren, bassInverter, 2, rate); }, 1e-9},
    {"CathodyneCathodeVantor", [] { return probe<CathodyneStage> (&triodeTubeVantor, bassInverter, 1, rate); }, 1e-9},
    {"FollowerUnbypassed",
     [] { return probe<CathodeFollowerUnbypassedCathodeInputStage> (&triodeTubeKoren, bassInput, rate, true); }, 1e-9},
    {"FollowerUnbypassedLead",
     [] { return probe<CathodeFollowerUnbypassedCathodeInputStage> (&triodeTubeKoren, leadFollower, rate, true); },
     1e-9},
    {"FollowerBypassed",
     [] { return probe<CathodeFollowerBypassedCathodeInputStage> (&triodeTubeKoren, highGainInput, rate); }, 1e-3},
    {"FollowerBypassedVantor",
     [] { return probe<CathodeFollowerBypassedCathodeInputStage> (&triodeTubeVantor, highGainInput, rate); }, 1e-3},
    {"Dynamic", dynamicLeadFirst, 1e-6},
};

class TriodeStageProperties : public testing::TestWithParam<StageKind>
{
protected:
    // Runs before each test body, so no test sees state left by another.
    void SetUp() override { stage = GetParam().make(); }
    std::unique_ptr<Probe> stage;
};

double sine (double amplitude, int n)
{
    // At this rate a cycle takes about 401 samples, so a run of 8192 covers some 20 cycles.
    return amplitude * std::sin (2.0 * M_PI * 220.0 * n / rate);
}
} // namespace

TEST_P (TriodeStageProperties, SilenceGivesTheRestOutput)
{
    const double rest = stage->restOutput();
    // Checked from the first sample on: a stage may not need time to settle after construction.
    for (int n = 0; n < 8192; ++n)
        ASSERT_NEAR (stage->process (0.0), rest, GetParam().silenceTolerance) << n;
}

TEST_P (TriodeStageProperties, SineStaysFiniteAndBoundedAtEveryDriveLevel)
{
    for (double amplitude : {1e-3, 0.1, 1.0, 10.0, 50.0, 150.0, 400.0})
    {
        // Keeps charge left by one level from colouring the peak of the next.
        stage->reset();
        double peak = 0.0;
        for (int n = 0; n < 8192; ++n)
        {
            const double y = stage->process (sine (amplitude, n));
            ASSERT_TRUE (std::isfinite (y)) << amplitude << " at " << n;
            peak = std::max (peak, std::abs (y));
        }
        // A loose ceiling, several times the highest supply of 380 V, that catches runaway. The
        // lower check catches a stage that has gone silent.
        EXPECT_LT (peak, 2000.0) << amplitude;
        EXPECT_GT (peak, 0.0) << amplitude;
    }
}

TEST_P (TriodeStageProperties, NonFiniteInputDoesNotStick)
{
    for (int n = 0; n < 64; ++n)
        stage->process (sine (5.0, n));
    const double inf = std::numeric_limits<double>::infinity();
    // The three values follow one another without a reset, so each also meets whatever the one
    // before left behind.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), inf, -inf})
        EXPECT_TRUE (std::isfinite (stage->process (bad))) << bad;
    double y = 0.0;
    // One second of silence. A time constant of 0.6 s still leaves about 19 % of a disturbance by
    // then, hence the fairly wide 0.05 V below.
    for (int n = 0; n < static_cast<int> (rate); ++n)
    {
        y = stage->process (0.0);
        ASSERT_TRUE (std::isfinite (y)) << n;
    }
    EXPECT_NEAR (y, stage->restOutput(), 0.05);
}

TEST_P (TriodeStageProperties, AbuseLeavesAUsableStage)
{
    // Noise far beyond any model's levels: solves may stop at their limits, but the stage must
    // settle back to rest afterwards (the slowest, the coupling capacitor of the dynamic stage,
    // has a time constant of 0.6 s).
    std::mt19937 random (7);
    // The fixed seed repeats the same noise on every run with a given standard library, so a
    // failing sample index can be reproduced.
    std::uniform_real_distribution<double> noise (-500.0, 500.0);
    for (int n = 0; n < 20000; ++n)
        ASSERT_TRUE (std::isfinite (stage->process (noise (random)))) << n;
    double y = 0.0;
    // Ten seconds are nearly 17 of those time constants: even 500 V would shrink to about 0.03 mV,
    // far inside the limit.
    for (int n = 0; n < 10 * static_cast<int> (rate); ++n)
        y = stage->process (0.0);
    EXPECT_NEAR (y, stage->restOutput(), 0.01);
}

TEST_P (TriodeStageProperties, ResetRepeatsARunExactly)
{
    std::vector<double> first (2048), second (2048);
    for (int n = 0; n < 2048; ++n)
        first[n] = stage->process (sine (20.0, n));
    stage->reset();
    for (int n = 0; n < 2048; ++n)
        second[n] = stage->process (sine (20.0, n));
    // Compares a newly built stage with a reset one, value for value and without tolerance. Any
    // filter memory, solver guess or capacitor charge that reset() misses makes them differ.
    EXPECT_EQ (first, second);
}

TEST_P (TriodeStageProperties, ProcessingResetAndRateChangesDoNotAllocate)
{
    double sum = 0.0;
    // The rate change sits inside the guarded block too, so a stage has to update its coefficients
    // in place. The tone still uses the old rate and comes out at 440 Hz, which does not matter
    // here.
    EXPECT_NO_ALLOCATION ({
        for (int n = 0; n < 4096; ++n)
            sum += stage->process (sine (30.0, n));
        stage->reset();
        stage->setSampleRate (176400.0);
        for (int n = 0; n < 512; ++n)
            sum += stage->process (sine (30.0, n));
    });
    EXPECT_TRUE (std::isfinite (sum));
}

// The name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P (Kinds, TriodeStageProperties, testing::ValuesIn (stageKinds),
                          [] (const testing::TestParamInfo<StageKind>& i) { return std::string (i.param.name); });
