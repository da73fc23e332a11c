/*
 * Drives the parametric filter base through a small stage that turns two knobs into analog
 * coefficients and then calls updateDigitalCoefficients. The stage logs its hook calls and counts
 * its recomputations, so the tests can tell a stored knob value from a recomputed filter. Expected
 * digital coefficients come from the same analog formula passed straight to
 * bilinearTransformOrder2, which is why they are compared for exact equality.
 */
#include "dsp-library/filters/ParametricIIRFilter.h"
#include "dsp-library/filters/PowerAmpFilter.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// One call of parameterWillChange, with the value that parameterValues still held at that moment.
struct HookCall
{
    int index;
    float value, storedBefore;
};

// A resonant low-pass whose corner follows knob 0 and whose Q follows knob 1.
template<template<typename> class Form>
class KnobLowPass : public VantorLib::ParametricIIRFilter<double, 2, 2, Form, 0>
{
public:
    explicit KnobLowPass (float rate) : VantorLib::ParametricIIRFilter<double, 2, 2, Form, 0> (rate)
    {
        // Called here because virtual calls reach these overrides only once the base part is
        // built; hooks and computations are already initialised by then.
        this->initialiseParameters();
    }

    static void analogFor (float corner, float resonance, double* den, double* num)
    {
        // Exponential sweep in rad/s: corner 0 gives 100 Hz, 0.5 gives 1000 Hz and 1 gives 10000
        // Hz. The middle resonance 0.5 gives q = 2.5.
        const double w = 6.283185307179586 * 100.0 * std::pow (100.0, (double)corner);
        const double q = 0.5 + 4.0 * resonance;
        den[0] = w * w;
        den[1] = w / q;
        den[2] = 1.0;
        num[0] = w * w;
        num[1] = num[2] = 0.0;
    }

    void parameterWillChange (int index, float value) override
    {
        hooks.push_back ({index, value, this->parameterValues[index]});
    }

    void computeCoefficients() override
    {
        ++computations;
        analogFor (this->parameterValues[0], this->parameterValues[1], this->analogDenominator, this->analogNumerator);
        this->updateDigitalCoefficients();
    }

    std::vector<HookCall> hooks;
    int computations = 0;
};

using Stage = KnobLowPass<VantorLib::TDFII>;

// Returns a1, a2, b0, b1, b2, the order digitalOf uses; d[0] is left out of both, so the
// comparisons do not cover it.
std::vector<double> digitalFor (float rate, float corner, float resonance)
{
    double den[3], num[3], d[3], n[3];
    Stage::analogFor (corner, resonance, den, num);
    VantorLib::bilinearTransformOrder2 (rate, den, num, d, n);
    return {d[1], d[2], n[0], n[1], n[2]};
}

template<typename F>
std::vector<double> digitalOf (const F& f)
{
    return {f.digitalDenominator[1], f.digitalDenominator[2], f.digitalNumerator[0], f.digitalNumerator[1],
            f.digitalNumerator[2]};
}
} // namespace

TEST (ParametricIIRFilter, NewStageHasCoefficientsOfMiddleKnobs)
{
    const Stage s (48000.0f);
    EXPECT_EQ (s.parameterValues[0], 0.5f);
    EXPECT_EQ (s.parameterValues[1], 0.5f);
    ASSERT_EQ (s.hooks.size(), 2u);
    EXPECT_EQ (s.hooks[0].index, 0);
    EXPECT_EQ (s.hooks[1].index, 1);
    EXPECT_EQ (s.hooks[1].value, 0.5f);
    EXPECT_EQ (s.computations, 1);
    EXPECT_EQ (digitalOf (s), digitalFor (48000.0f, 0.5f, 0.5f));

    const KnobLowPass<VantorLib::DFI> direct (48000.0f);
    EXPECT_EQ (digitalOf (direct), digitalFor (48000.0f, 0.5f, 0.5f));
}

TEST (ParametricIIRFilter, RecomputeRunsTheHookWithTheOldValueStored)
{
    Stage s (44100.0f);
    s.setParameter (0, 0.8f, true);
    ASSERT_EQ (s.hooks.size(), 3u);
    EXPECT_EQ (s.hooks[2].value, 0.8f);
    EXPECT_EQ (s.hooks[2].storedBefore, 0.5f);
    EXPECT_EQ (s.computations, 2);
    EXPECT_EQ (digitalOf (s), digitalFor (44100.0f, 0.8f, 0.5f));

    s.setParameter (0, 0.8f, true); // unchanged value: recomputed all the same
    EXPECT_EQ (s.computations, 3);
}

TEST (ParametricIIRFilter, StoringWithoutRecomputeDefersTheCoefficients)
{
    Stage s (44100.0f);
    const auto before = digitalOf (s);
    s.setParameter (0, 0.1f, false);
    s.setParameter (1, 0.9f, false);
    EXPECT_EQ (digitalOf (s), before);
    EXPECT_EQ (s.hooks.size(), 2u) << "no hook without recompute";
    // The two stored knobs take effect only here, both in one recomputation.
    s.computeCoefficients();
    EXPECT_EQ (digitalOf (s), digitalFor (44100.0f, 0.1f, 0.9f));
}

TEST (ParametricIIRFilter, RateChangeTransformsTheLastAnalogCoefficients)
{
    Stage s (44100.0f);
    s.setParameter (1, 0.2f, true);
    const double analog1 = s.analogDenominator[1];
    EXPECT_NO_ALLOCATION (s.setSampleRate (96000.0f));
    // Still 2, one from construction and one from setParameter: the rate change reuses the stored
    // analog arrays and skips computeCoefficients.
    EXPECT_EQ (s.computations, 2);
    EXPECT_EQ (s.analogDenominator[1], analog1);
    EXPECT_EQ (digitalOf (s), digitalFor (96000.0f, 0.5f, 0.2f));
}

TEST (ParametricIIRFilter, KnobChangeDoesNotAllocate)
{
    // KnobLowPass would spoil this check, since its hook appends to a vector that may grow.
    struct Quiet : VantorLib::PowerAmpFilter<double>
    {
        explicit Quiet (float rate) : PowerAmpFilter (rate) { initialiseParameters(); }
        void computeCoefficients() override
        {
            for (int k = 0; k <= 10; ++k)
            {
                analogDenominator[k] = 1.0 + parameterValues[k % 6];
                analogNumerator[k] = 1.0;
            }
            updateDigitalCoefficients();
        }
    } stage (48000.0f);
    EXPECT_NO_ALLOCATION (stage.setParameter (5, 0.25f, true));
    // k = 5 reads knob 5, so 1.0 + 0.25 = 1.25.
    EXPECT_EQ (stage.analogDenominator[5], 1.25);
}
