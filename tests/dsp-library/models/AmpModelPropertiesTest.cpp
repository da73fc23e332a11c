// The shared amplifier-model properties; each model instantiates them from its own test file
// (see AmpModelProperties.h).
#include "tests/dsp-library/models/AmpModelProperties.h"

#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using namespace VantorTest;

// gtest reports a failure for a TEST_P suite that nothing instantiates. The instantiations live in
// the models' own test files, so a build without them would fail here otherwise.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST (AmpModelProperties);

namespace
{
constexpr int blockSize = 512;

// phase is counted in samples, so a sine can be made in pieces: 64 samples at phase 0 followed by
// more at phase 64 join without a jump.
std::vector<double> sine (double amplitude, double frequency, double rate, int count, int phase = 0)
{
    std::vector<double> x ((size_t)count);
    for (int n = 0; n < count; ++n)
        x[(size_t)n] = amplitude * std::sin (2.0 * M_PI * frequency * (n + phase) / rate);
    return x;
}

// Cuts the input into blocks of 512 and a shorter last one, so 9600 samples become 18 full blocks
// and one of 384. There is no reset here, which lets consecutive calls continue one signal.
std::vector<double> render (AmpModel& model, const std::vector<double>& in)
{
    std::vector<double> out (in.size());
    for (size_t start = 0; start < in.size(); start += blockSize)
    {
        const int n = (int)std::min<size_t> (blockSize, in.size() - start);
        model.processMono (in.data() + start, out.data() + start, n);
    }
    return out;
}

int samples (const AmpModel& model, double seconds) { return (int)(seconds * model.sampleRate); }

// The first index is at least 1 because each step needs the sample before it. Fewer than two
// samples give 0.
double largestStep (const std::vector<double>& y, size_t from = 1)
{
    double step = 0.0;
    for (size_t n = std::max<size_t> (from, 1); n < y.size(); ++n)
        step = std::max (step, std::abs (y[n] - y[n - 1]));
    return step;
}
} // namespace

TEST_P (AmpModelProperties, SilenceSettlesToZero)
{
    // This stretch is discarded. The tolerance then applies to each sample of the next 0.1 s, so a
    // lingering oscillation fails too.
    render (*model, std::vector<double> ((size_t)samples (*model, GetParam().settleSeconds)));
    const auto y = render (*model, std::vector<double> ((size_t)samples (*model, 0.1)));
    for (size_t n = 0; n < y.size(); ++n)
        ASSERT_LE (std::abs (y[n]), GetParam().restTolerance) << n;
}

TEST_P (AmpModelProperties, SinesStayFiniteAndBounded)
{
    for (double amplitude : {0.1, 1.0, 10.0})
    {
        // Without this the decay of one amplitude would run into the next measurement.
        model->reset();
        const auto y = render (*model, sine (amplitude, 1000.0, model->sampleRate, samples (*model, 0.25)));
        double peak = 0.0;
        for (size_t n = 0; n < y.size(); ++n)
        {
            ASSERT_TRUE (std::isfinite (y[n])) << amplitude << " V at " << n;
            peak = std::max (peak, std::abs (y[n]));
        }
        EXPECT_LE (peak, GetParam().outputBound) << amplitude;
        // A model stuck at zero would pass both checks above, so some output is demanded.
        EXPECT_GT (peak, 0.0) << amplitude;
    }
}

TEST_P (AmpModelProperties, NonFiniteInputDoesNotSurviveAReset)
{
    const auto in = sine (1.0, 1000.0, model->sampleRate, samples (*model, 0.05));
    render (*model, std::vector<double> ((size_t)samples (*model, 0.1)));
    model->reset();
    const auto clean = render (*model, in);

    const double inf = std::numeric_limits<double>::infinity();
    auto bad = in;
    // Samples 10 and 300 fall in the first 512-sample block and 700 in the second, so the last bad
    // value meets a state that may already be spoilt.
    bad[10] = std::numeric_limits<double>::quiet_NaN();
    bad[300] = inf;
    bad[700] = -inf;
    render (*model, bad);
    model->reset();
    // The comparison is exact, and since a NaN is unequal even to itself, one left in the output
    // fails.
    EXPECT_EQ (render (*model, in), clean);
}

TEST_P (AmpModelProperties, SweptKnobStepsNoMoreThanTheSignal)
{
    const double rate = model->sampleRate;
    const int settle = samples (*model, 0.05), measure = samples (*model, 0.05), sweep = samples (*model, 0.2);
    const int chunk = 64;
    for (const std::int32_t knob : GetParam().sweptKnobs)
    {
        const float original = model->parameters[knob].value;
        int phase = 0;
        // phase lives outside the lambda, so the sine runs on unbroken through knob changes and a
        // step found later comes from the model and not from the test signal.
        auto run = [&] (int count) {
            const auto y = render (*model, sine (0.5, 1000.0, rate, count, phase));
            phase += count;
            return y;
        };
        // The sine's own largest step anywhere on the knob's range.
        double own = 0.0;
        for (float position : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
        {
            setAmpModelParameter (*model, knob, position);
            // Jumping to a new position may itself cause a step, so this part is rendered and left
            // out of the measurement.
            run (settle);
            own = std::max (own, largestStep (run (measure)));
        }
        setAmpModelParameter (*model, knob, 0.0f);
        run (settle);
        std::vector<double> swept;
        // At 192 kHz the sweep is 38400 samples, or 600 chunks that each move the knob by 1/600.
        // The last chunk stops just short of 1, which is set after the loop.
        for (int done = 0; done < sweep; done += chunk)
        {
            setAmpModelParameter (*model, knob, (float)done / (float)sweep);
            const auto y = run (chunk);
            swept.insert (swept.end(), y.begin(), y.end());
        }
        setAmpModelParameter (*model, knob, 1.0f);
        const auto tail = run (settle);
        swept.insert (swept.end(), tail.begin(), tail.end());
        // The chunks are joined before measuring, so steps at their borders, where the knob moves,
        // are included. The 1e-9 leaves room for rounding when the signal itself is almost silent.
        EXPECT_LE (largestStep (swept), 1.5 * own + 1e-9) << "knob " << knob;
        // Restored so that each knob is swept with the others at their setup values.
        setAmpModelParameter (*model, knob, original);
        run (settle);
    }
}

TEST_P (AmpModelProperties, BlockSplitsChangeNothing)
{
    const int count = 8192;
    auto in = sine (2.0, 1000.0, model->sampleRate, count);
    for (int n = count / 2; n < count; ++n)
        in[(size_t)n] += 1.0; // a step, so the solvers jump
    render (*model, std::vector<double> ((size_t)samples (*model, 0.1)));
    model->reset();
    std::vector<double> whole (count);
    model->processMono (in.data(), whole.data(), count);

    std::uint32_t seed = 12345;
    auto nextSize = [&] {
        seed = seed * 1664525u + 1013904223u;
        // Sizes run from 0 to 699, so empty blocks can occur too; they leave start where it is and
        // the loop simply draws again.
        return (int)((seed >> 8) % 700);
    };
    model->reset();
    std::vector<double> split (count);
    for (int start = 0; start < count;)
    {
        const int n = std::min (nextSize(), count - start);
        model->processMono (in.data() + start, split.data() + start, n);
        start += n;
    }
    EXPECT_EQ (split, whole);

    model->reset();
    std::vector<double> inPlace = in;
    for (int start = 0; start < count;)
    {
        // The generator carries on from the previous loop, so the in-place run is cut at different
        // points.
        const int n = std::min (nextSize(), count - start);
        model->processMono (inPlace.data() + start, inPlace.data() + start, n);
        start += n;
    }
    EXPECT_EQ (inPlace, whole);
}

TEST_P (AmpModelProperties, ProcessingResetAndParameterChangesDoNotAllocate)
{
    const auto in = sine (1.0, 1000.0, model->sampleRate, blockSize);
    std::vector<double> out (blockSize);
    EXPECT_NO_ALLOCATION (model->processMono (in.data(), out.data(), blockSize));
    EXPECT_NO_ALLOCATION (model->reset());
    for (std::int32_t i = 0; i < model->numParameters; ++i)
    {
        const float original = model->parameters[i].value;
        // The original value comes last, which puts the knob back before the next one is tried.
        for (float value : {0.0f, 1.0f, original})
        {
            EXPECT_NO_ALLOCATION (setAmpModelParameter (*model, i, value));
            EXPECT_NO_ALLOCATION (model->processMono (in.data(), out.data(), blockSize));
        }
    }
}
