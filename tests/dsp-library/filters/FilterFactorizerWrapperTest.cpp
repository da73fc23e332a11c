/*
 * Exercises a wrapper that splits a filter stage of order N into a cascade of first- and
 * second-order sections and swaps in a new cascade when the stage changes. Test stages get their
 * polynomials directly or from a knob formula; setParameter, setSampleRate or publishCoefficients
 * can leave a change pending, which the next processing call takes unless a crossfade is running.
 * Results are compared with the stage's direct form, the exact transfer function, or a twin
 * wrapper fed the same input. Further tests cover state hand-over, crossfade weights, non-finite
 * coefficients, allocation, and producer threads running against an audio thread.
 */
#include "dsp-library/filters/FilterFactorizerWrapper.h"
#include "dsp-library/filters/ParametricIIRFilter.h"
#include "tests/dsp-library/filters/FilterTestHelpers.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

namespace
{
using VantorTest::Complex;
constexpr double twoPi = 6.283185307179586;

// A stage whose polynomials are either set directly or computed from its knobs by a formula.
template<int N, int P = 2>
class TestStage : public VantorLib::ParametricIIRFilter<double, N, P, VantorLib::TDFII, 0>
{
public:
    using Formula = void (*) (const float* knobs, double* den, double* num);

    // The optional counter must outlive the stage, because the destructor writes through the
    // pointer.
    explicit TestStage (float rate, Formula f = nullptr, int* destructions = nullptr)
        : VantorLib::ParametricIIRFilter<double, N, P, VantorLib::TDFII, 0> (rate), formula (f),
          destroyed (destructions)
    {
        this->analogDenominator[0] = this->analogNumerator[0] = 1.0;
        this->initialiseParameters();
    }

    // Runs when the owner deletes the stage through its base type, which lets a test count
    // destructions after it has handed the stage over.
    ~TestStage() override
    {
        if (destroyed != nullptr)
            ++*destroyed;
    }

    // Takes the numerator first, the reverse of the order in a Formula. Missing high powers are
    // filled with zeros, so nothing from an earlier call survives, and entries above power N are
    // ignored. Only the stage is updated: when a wrapper already owns it, publishCoefficients must
    // follow before the cascade can change.
    void setPolynomials (const std::vector<double>& num, const std::vector<double>& den)
    {
        for (int k = 0; k <= N; ++k)
        {
            this->analogNumerator[k] = k < (int)num.size() ? num[(size_t)k] : 0.0;
            this->analogDenominator[k] = k < (int)den.size() ? den[(size_t)k] : 0.0;
        }
        this->updateDigitalCoefficients();
    }

    // Without a formula the polynomials set directly stay as they are and only the digital
    // coefficients are worked out again.
    void computeCoefficients() override
    {
        if (formula != nullptr)
            formula (this->parameterValues, this->analogDenominator, this->analogNumerator);
        this->updateDigitalCoefficients();
    }

    Formula formula;
    int* destroyed;
};

// The wrapper holds the stage by its base type, so code that needs setPolynomials has to go
// through stageOf.
template<int N>
using Wrapper =
    VantorLib::FilterFactorizerWrapper<double, VantorLib::ParametricIIRFilter<double, N, 2, VantorLib::TDFII, 0>, N>;

// The system's settings: matching 1, ascending sort, state hand-over, linear fade, threshold 1000.
template<int N>
std::unique_ptr<Wrapper<N>> makeWrapper (const std::vector<double>& num, const std::vector<double>& den,
                                         float rate = 44100.0f, int sortMode = 0, int groupMode = 1)
{
    // The polynomials go in before the wrapper takes the stage, so its first cascade is built from
    // them. Note the argument order: this helper takes sortMode before groupMode, while the
    // wrapper's constructor takes groupMode first.
    auto stage = std::make_unique<TestStage<N>> (rate);
    stage->setPolynomials (num, den);
    return std::make_unique<Wrapper<N>> (std::move (stage), groupMode, sortMode, 0, 1, 1000.0, false);
}

template<int N>
std::unique_ptr<Wrapper<N>> makeKnobWrapper (typename TestStage<N>::Formula formula, float rate = 44100.0f,
                                             int resetMode = 0, int fadeMode = 1)
{
    // Matching mode 1 and ascending sort are fixed here; only the rate and the reset and fade
    // modes vary. The stage is reached afterwards through the wrapper, which owns it.
    return std::make_unique<Wrapper<N>> (std::make_unique<TestStage<N>> (rate, formula), 1, 0, resetMode, fadeMode,
                                         1000.0, false);
}

using Poly = std::vector<double>;

template<int N>
TestStage<N>& stageOf (Wrapper<N>& w)
{
    // The cast is valid only for wrappers whose stage is a TestStage<N> with the default two
    // knobs, as both factory functions above create.
    return static_cast<TestStage<N>&> (w.getFilter());
}

Complex evaluate (const double* c, int order, Complex s)
{
    return VantorTest::evaluatePolynomial (c, order, s);
}

// The cascade's analogue transfer function at s.
template<int N>
Complex cascadeAt (const Wrapper<N>& w, Complex s)
{
    // The product starts at 1, so a wrapper without sections gives 1 whatever its gain is. Use
    // this only where there is at least one section.
    Complex h = 1.0;
    for (int i = 0; i < w.getCurrentSectionCount(); ++i)
    {
        const auto* sec = w.getCurrentSection (i);
        h *= evaluate (sec->analogNumerator.get(), sec->order, s) /
             evaluate (sec->analogDenominator.get(), sec->order, s);
    }
    return h;
}

// Starts from whatever state the wrapper holds, so the result is an impulse response only on a
// freshly built or settled and silent one.
template<int N>
std::vector<double> impulse (Wrapper<N>& w, int count)
{
    std::vector<double> out ((size_t)count);
    for (int i = 0; i < count; ++i)
        out[(size_t)i] = w.processSample (i == 0 ? 1.0 : 0.0);
    return out;
}

double maxAbs (const std::vector<double>& v)
{
    double m = 0.0;
    for (double x : v)
        m = std::max (m, std::fabs (x));
    return m;
}

// Runs until no change is pending and no crossfade runs.
template<int N>
void settle (Wrapper<N>& w)
{
    // The limit on the count turns a crossfade that does not end into a failed check later instead
    // of a hang. The silence fed in also lets the histories decay, so call this before the signal
    // that a test wants to observe.
    for (int i = 0; i < 100000 && (w.isFading() || w.isChangePending()); ++i)
        w.processSample (0.0);
}
} // namespace

//==================================================================================================
// Construction and the producer operations

TEST (FilterFactorizerWrapper, FadeLengthFollowsTheConstructionRate)
{
    // The lengths are 10 ms in samples, rounded up: 22050 Hz gives 220.5 and so 221, and 11025 Hz
    // gives 110.25 and so 111.
    const std::pair<float, int> cases[] = {{44100.0f, 441},   {48000.0f, 480}, {88200.0f, 882}, {96000.0f, 960},
                                           {192000.0f, 1920}, {22050.0f, 221}, {11025.0f, 111}};
    for (auto [rate, length] : cases)
        EXPECT_EQ (makeWrapper<3> ({1.0}, {1.0, 1.0}, rate)->getFadeLength(), length) << rate;
}

TEST (FilterFactorizerWrapper, SampleRateChangesRescaleFromTheRoundedLength)
{
    struct Case
    {
        float via;
        int there, back;
    };
    // Each change scales the current whole number of samples and rounds up, so a detour can
    // lengthen the fade. Through 11025 Hz, 441 becomes 110.25 and then 111, and four times that is
    // 444 on the way back. Through 48000 Hz both steps are exact.
    const Case cases[] = {{48000.0f, 480, 441}, {22050.0f, 221, 442}, {11025.0f, 111, 444}};
    for (auto c : cases)
    {
        auto w = makeWrapper<3> ({1.0}, {1000.0, 1.0});
        w->setSampleRate (c.via);
        EXPECT_EQ (w->getFadeLength(), c.there);
        EXPECT_EQ (w->getSampleRate(), c.via);
        w->setSampleRate (44100.0f);
        EXPECT_EQ (w->getFadeLength(), c.back);
        EXPECT_EQ (w->getFilter().getSampleRate(), 44100.0f);
    }
}

TEST (FilterFactorizerWrapper, ConstructionLeavesNothingPendingAndNoCrossfade)
{
    // This is 3(s + 2) / ((s + 1)(s + 10)), with one zero and two real poles. The zero goes to
    // pole 0, the one at -1, and the unused third magnitude stays 0.
    auto w = makeWrapper<3> ({6.0, 3.0}, {10.0, 11.0, 1.0});
    EXPECT_EQ (w->getCurrentSectionCount(), 2);
    EXPECT_EQ (w->getOtherSectionCount(), 0);
    EXPECT_FALSE (w->isFading());
    EXPECT_EQ (w->getFadePosition(), 0.0);
    EXPECT_FALSE (w->isChangePending());
    EXPECT_EQ (w->getZeroPoleMap()[0], 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (w->getPreviousZeroPoleMap()[i], -1);
    EXPECT_DOUBLE_EQ (w->getPoleMagnitudes()[0], 1.0);
    EXPECT_DOUBLE_EQ (w->getPoleMagnitudes()[1], 10.0);
    EXPECT_DOUBLE_EQ (w->getZeroMagnitudes()[0], 2.0);
    EXPECT_EQ (w->getPoleMagnitudes()[2], 0.0);
}

TEST (FilterFactorizerWrapper, DestructionDeletesTheStageOnce)
{
    int destroyed = 0;
    {
        // The last argument is the same as in the factories; the inner scope ends the wrapper's
        // life before the second check.
        Wrapper<3> w (std::make_unique<TestStage<3>> (44100.0f, nullptr, &destroyed), 1, 0, 0, 1, 1000.0, false);
        EXPECT_EQ (destroyed, 0);
    }
    EXPECT_EQ (destroyed, 1);
}

namespace
{
// Low-pass (s + w2) pole pair whose corner follows knob 0; knob 1 only changes anything above 0.5.
void cornerFormula (const float* knobs, double* den, double* num)
{
    // The corner runs from 200 Hz at knob 0 to 8000 Hz at knob 1 on a logarithmic scale.
    const double w = twoPi * 200.0 * std::pow (40.0, (double)knobs[0]);
    const double q = knobs[1] > 0.5f ? 2.0 : 0.7;
    // Expands (s^2 + w/q s + w^2)(s + 3000). The numerator equals the constant term, so the gain
    // at DC is 1 at any knob setting. The concurrency test relies on this equality to recognise a
    // record mixed from two publications.
    den[0] = w * w * 3000.0;
    den[1] = w * w + 3000.0 * w / q;
    den[2] = w / q + 3000.0;
    den[3] = 1.0;
    num[0] = w * w * 3000.0;
    num[1] = num[2] = num[3] = 0.0;
}
} // namespace

TEST (FilterFactorizerWrapper, PublishesOnlyWhenACoefficientChanges)
{
    auto w = makeKnobWrapper<3> (cornerFormula);
    // Both values lie on the same side of the formula's comparison, so no coefficient changes and
    // nothing is published.
    w->setParameter (1, 0.2); // same coefficients as at 0.5
    EXPECT_FALSE (w->isChangePending());
    w->setParameter (7, 0.9); // not a knob of the stage
    EXPECT_FALSE (w->isChangePending());
    w->setParameter (0, 0.3);
    EXPECT_TRUE (w->isChangePending());
    w->setParameter (0, 0.8); // overwrites the same spare record
    w->processSample (0.0);
    EXPECT_FALSE (w->isChangePending());
    // The record in use must hold the coefficients for 0.8; the ones for 0.3 were replaced before
    // any processing call could take them.
    EXPECT_EQ (w->getCurrentRecord().denominator[0], w->getFilter().analogDenominator[0]);
}

TEST (FilterFactorizerWrapper, SameRatePublishesAndRebuildsWithoutCrossfade)
{
    auto w = makeKnobWrapper<3> (cornerFormula);
    // Unlike a knob that changes no coefficient, a rate that equals the present one still
    // publishes.
    w->setSampleRate (44100.0f);
    EXPECT_TRUE (w->isChangePending());
    w->processSample (1.0);
    EXPECT_FALSE (w->isChangePending());
    EXPECT_FALSE (w->isFading());
}

//==================================================================================================
// Grouping roots into sections

namespace
{
struct ExpectedSection
{
    Poly num, den; // den monic as formed; num up to a factor unless exact is set
};

struct GroupingCase
{
    const char* name;
    Poly num, den;
    std::vector<ExpectedSection> sections;
    bool exactNumerators;
};
} // namespace

TEST (FilterFactorizerWrapper, GroupingExamplesGiveTheStatedSections)
{
    // The DC gain of the first example is 6 / 10 = 0.6 and is shared evenly, so each of its two
    // sections has a DC gain of sqrt (0.6). Multiplied out, (g / 2)(s + 2) * 10 g gives 3(s + 2).
    // In the negated example the first section carries the sign.
    const double g = std::sqrt (0.6);
    const GroupingCase cases[] = {
        {"3(s+2)/((s+1)(s+10))", {6, 3}, {10, 11, 1}, {{{2 * g / 2, g / 2}, {1, 1}}, {{10 * g}, {10, 1}}}, true},
        {"-3(s+2)/((s+1)(s+10))", {-6, -3}, {10, 11, 1}, {{{-g, -g / 2}, {1, 1}}, {{10 * g}, {10, 1}}}, true},
        {"s/(s+1)", {0, 1}, {1, 1}, {{{0, 1}, {1, 1}}}, true},
        {"(s^2+4)/((s+1)(s+3))", {4, 0, 1}, {3, 4, 1}, {{{4, 0, 1}, {3, 4, 1}}}, false},
        {"(s+1)(s+2)/(s^2+2s+2)", {2, 3, 1}, {2, 2, 1}, {{{2, 3, 1}, {2, 2, 1}}}, false},
        {"1/((s+1)(s+2)(s^2+10s+50))",
         {100},
         {100, 170, 82, 13, 1},
         {{{1}, {1, 1}}, {{1}, {2, 1}}, {{1}, {50, 10, 1}}},
         false},
        {"(s+2)/(s (s+10))", {2, 1}, {0, 10, 1}, {{{2, 1}, {0, 1}}, {{1}, {10, 1}}}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto w = makeWrapper<4> (c.num, c.den);
        ASSERT_EQ (w->getCurrentSectionCount(), (int)c.sections.size());
        for (int i = 0; i < (int)c.sections.size(); ++i)
        {
            const auto* s = w->getCurrentSection (i);
            const auto& e = c.sections[(size_t)i];
            ASSERT_EQ (s->order + 1, (int)e.den.size());
            for (int k = 0; k <= s->order; ++k)
                EXPECT_NEAR (s->analogDenominator[k], e.den[(size_t)k], 1e-9 * (1 + std::fabs (e.den[(size_t)k])));
            // Numerators are compared after dividing by their leading entry unless exact.
            const int lead = (int)e.num.size() - 1;
            // A free common factor is taken from the leading entry, so the remaining entries must
            // still be in the right ratio. The exact cases skip this and therefore also check how
            // the gain is divided.
            const double scale = c.exactNumerators ? 1.0 : s->analogNumerator[lead] / e.num[(size_t)lead];
            for (int k = 0; k <= s->order; ++k)
            {
                // Entries past the listed numerator must be zero, which catches a zero that was
                // put into the wrong section.
                const double expected = k < (int)e.num.size() ? e.num[(size_t)k] * scale : 0.0;
                EXPECT_NEAR (s->analogNumerator[k], expected, 1e-9 * (1 + std::fabs (expected)));
                EXPECT_TRUE (std::isfinite (s->digitalNumerator[k]) && std::isfinite (s->digitalDenominator[k]));
            }
        }
        // Together the sections are the stage again.
        for (double omega : {0.3, 1.0, 7.0, 100.0})
        {
            const Complex s (0.0, omega);
            // evaluate reads order + 1 entries, so short numerators are filled up to three. A new
            // case with a longer numerator would need a longer array here.
            const double num[] = {c.num.size() > 0 ? c.num[0] : 0, c.num.size() > 1 ? c.num[1] : 0,
                                  c.num.size() > 2 ? c.num[2] : 0};
            Poly den = VantorTest::withOrder (c.den, 4);
            const Complex h = evaluate (num, 2, s) / evaluate (den.data(), 4, s);
            EXPECT_LT (std::abs (cascadeAt (*w, s) - h), 1e-9 * std::abs (h)) << omega;
        }
    }
}

TEST (FilterFactorizerWrapper, SortModeSetsTheCascadeOrder)
{
    // 3(s + 2) / ((s + 1)(s + 10)); mode 2 keeps the finder's order (-1 first, as found).
    const std::pair<int, double> cases[] = {{0, 1.0}, {1, 10.0}, {2, 1.0}};
    // Mode 0 sorts the poles by ascending magnitude and mode 1 by descending, so the pole at -10
    // comes first only in mode 1.
    for (auto [mode, firstPole] : cases)
    {
        auto w = makeWrapper<3> ({6, 3}, {10, 11, 1}, 44100.0f, mode);
        EXPECT_DOUBLE_EQ (w->getCurrentSection (0)->analogDenominator[0], firstPole) << mode;
        EXPECT_DOUBLE_EQ (w->getPoleMagnitudes()[0], firstPole) << mode;
    }
}

TEST (FilterFactorizerWrapper, OtherGroupModesMatchNothing)
{
    // With matching mode 2 the zero stays unassigned, yet the two poles still make two sections.
    auto w = makeWrapper<3> ({6, 3}, {10, 11, 1}, 44100.0f, 0, 2);
    EXPECT_EQ (w->getZeroPoleMap()[0], -1);
    EXPECT_EQ (w->getCurrentSectionCount(), 2);
}

TEST (FilterFactorizerWrapper, GainOnlyWhenTheDenominatorHasNoRoots)
{
    // A constant denominator leaves nothing to factorise, and only the constant terms count: 3 / 2
    // gives 1.5 although the numerator also has s and s^2 terms.
    const std::pair<Poly, double> cases[] = {{{3.0, 5.0, 1.0}, 1.5}, {{0.0}, 0.0}};
    for (const auto& [num, gain] : cases)
    {
        auto w = makeWrapper<4> (num, {2.0});
        EXPECT_EQ (w->getCurrentSectionCount(), 0);
        EXPECT_EQ (w->processSample (2.0), 2.0 * gain);
        double block[3] = {1.0, -1.0, 4.0};
        // Input and output are the same buffer here, so the gain path must also work in place.
        w->processBlock (block, block, 3);
        EXPECT_EQ (block[2], 4.0 * gain);
    }
}

TEST (FilterFactorizerWrapper, ZeroNumeratorGivesSilence)
{
    auto w = makeWrapper<3> ({0.0}, {10, 11, 1});
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (w->processSample (1.0), 0.0);
}

namespace
{
// In map, entry i is the index of the pole assigned to zero i, or -1 for none. Conjugates must be
// neighbours in both lists.
struct MatchCase
{
    const char* name;
    int mode;
    std::vector<double> zeros, poles; // (re, im) pairs
    std::vector<int> map;
};
} // namespace

TEST (FilterFactorizerWrapper, MatchingTable)
{
    const MatchCase cases[] = {
        {"complex zeros over two real poles", 1, {-1, 2, -1, -2}, {-1, 0, -3, 0}, {0, 1}},
        {"complex zeros skip a lone real pole", 1, {-1, 2, -1, -2}, {-1, 0, -3, 4, -3, -4}, {1, 2}},
        {"real zeros share a pole pair", 1, {-1, 0, -2, 0}, {-1, 1, -1, -1}, {0, 1}},
        {"a lone real zero falls back to a complex pole", 1, {-1, 0}, {-1, 1, -1, -1}, {0}},
        {"zeros beyond the poles stay unmatched", 1, {-1, 0, -2, 0, -3, 0}, {-5, 0}, {0, -1, -1}},
        {"by kind: zero pair to pole pair", 0, {-1, 2, -1, -2}, {-1, 0, -3, 4, -3, -4}, {1, 2}},
        {"by kind: real zeros share a pole pair", 0, {-1, 0, -2, 0}, {-1, 1, -1, -1}, {0, 1}},
        {"by kind: real zero passes pole pairs", 0, {-1, 0, -2, 3, -2, -3}, {-1, 4, -1, -4, -9, 0}, {2, 0, 1}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The wrapper's own stage plays no part; it only supplies an object whose matching
        // functions can be called with these roots.
        auto w = makeWrapper<3> ({1.0}, {1.0, 1.0});
        double zeros[6]{}, poles[6]{};
        std::copy (c.zeros.begin(), c.zeros.end(), zeros);
        std::copy (c.poles.begin(), c.poles.end(), poles);
        const int dz = (int)c.zeros.size() / 2, dp = (int)c.poles.size() / 2;
        if (c.mode == 1)
            w->matchZerosToPoles (zeros, poles, dz, dp);
        else
            w->matchZerosToPolesByKind (zeros, poles, dz, dp);
        // Entries past the number of zeros must read -1, so nothing of the map made at
        // construction may remain.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (w->getZeroPoleMap()[i], i < dz ? c.map[(size_t)i] : -1) << i;
        // Every section is a real ratio of polynomials of at most its poles' degree.
        VantorLib::FixedOrderPolynomial<double, 2> num[3], den[3];
        // The matching call has to come first, because the build receives the roots but not the
        // map.
        const int count = w->buildSectionPolynomials (num, den, zeros, poles, dz, dp);
        EXPECT_EQ (count, w->countSections (zeros, poles, dz, dp));
        for (int j = 0; j < count; ++j)
            for (int k = 0; k < 3; ++k)
                EXPECT_TRUE (std::isfinite (num[j].coefficients[k]));
    }
}

TEST (FilterFactorizerWrapper, MatchingKeepsTheMapItReplaces)
{
    auto w = makeWrapper<3> ({1.0}, {1.0, 1.0});
    double zeros[6] = {-1, 0, -2, 0}, poles[6] = {-1, 0, -3, 0};
    w->matchZerosToPoles (zeros, poles, 2, 2);
    const std::vector<int> first (w->getZeroPoleMap(), w->getZeroPoleMap() + 3);
    // The second call has one zero fewer. Its map must clear entry 1, while the complete earlier
    // map stays readable as the previous one; a change of grouping can only be noticed by
    // comparing the two.
    w->matchZerosToPoles (zeros, poles, 1, 2);
    EXPECT_EQ (std::vector<int> (w->getPreviousZeroPoleMap(), w->getPreviousZeroPoleMap() + 3), first);
    EXPECT_EQ (w->getZeroPoleMap()[1], -1);
}

TEST (FilterFactorizerWrapper, ComplexZeroWithoutItsConjugatesPoleIsLeftOut)
{
    // Zeros r, c, c* over two real poles: c takes the last pole, c* finds none. The pair stays out.
    auto w = makeWrapper<3> ({1.0}, {1.0, 1.0});
    double zeros[6] = {-1, 0, -2, 5, -2, -5}, poles[6] = {-3, 0, -4, 0};
    w->matchZerosToPoles (zeros, poles, 3, 2);
    EXPECT_EQ (w->getZeroPoleMap()[1], 1);
    EXPECT_EQ (w->getZeroPoleMap()[2], -1);
    // The zero at -1 goes over the pole at -3. Using only one of the conjugates would need complex
    // coefficients, so the section at -4 keeps a numerator of 1.
    VantorLib::FixedOrderPolynomial<double, 2> num[3], den[3];
    ASSERT_EQ (w->buildSectionPolynomials (num, den, zeros, poles, 3, 2), 2);
    EXPECT_EQ (num[0].coefficients[0], 1.0); // s + 1 over s + 3
    EXPECT_EQ (den[0].coefficients[0], 3.0);
    EXPECT_EQ (num[1].coefficients[0], 1.0); // 1 over s + 4
    EXPECT_EQ (num[1].coefficients[1], 0.0);
    EXPECT_EQ (den[1].coefficients[0], 4.0);
}

TEST (FilterFactorizerWrapper, ThePoolsHoldTwoCompleteSets)
{
    // Four real poles after four real poles, two pole pairs after two pole pairs: each new set
    // finds as many free objects of its kind as the playing set holds.
    const Poly denominators[] = {{24, 50, 35, 10, 1}, {24.5, 50, 35, 10, 1}, {65, 46, 26, 6, 1}, {65.5, 46, 26, 6, 1}};
    auto w = makeWrapper<4> ({1.0}, denominators[0]);
    // The first pass publishes the polynomials the wrapper was built with, so a second set of the
    // same kind is requested at once. The third entry factors into (s^2 + 4s + 13)(s^2 + 2s + 5),
    // two pole pairs, which moves the demand from first-order to second-order objects.
    for (const auto& den : denominators)
    {
        stageOf (*w).setPolynomials ({1.0}, den);
        w->publishCoefficients();
        w->processSample (0.0);
        ASSERT_EQ (w->getCurrentSectionCount(), den[0] < 30 ? 4 : 2);
        // No filter object may belong to both cascades, since they run side by side in a crossfade
        // and would overwrite each other's histories.
        for (int i = 0; i < w->getCurrentSectionCount(); ++i)
            for (int j = 0; j < w->getOtherSectionCount(); ++j)
                EXPECT_NE (w->getCurrentSection (i), w->getOtherSection (j));
        const Complex s (0.0, 2.0);
        EXPECT_LT (std::abs (cascadeAt (*w, s) - 1.0 / evaluate (den.data(), 4, s)), 1e-12);
        // A set published during a crossfade has to wait, so the fade must end before the next
        // pass expects its own set to be playing.
        settle (*w);
    }
}

//==================================================================================================
// The cascade against the stage's own direct form

namespace
{
// A random stable stage of order N: poles in the left half plane from 300 Hz to 12 kHz (where an
// order-10 direct form still holds six digits), a mix of pairs and real poles; zeros of any degree up
// to N, real, paired, on the axis or at the origin.
template<int N>
void randomStage (std::mt19937& rng, Poly& num, Poly& den)
{
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    // Spreads the frequencies evenly on a logarithmic scale from 300 Hz to 300 * 40 = 12000 Hz.
    auto freq = [&] { return twoPi * 300.0 * std::pow (40.0, unit (rng)); };
    den = {1.0};
    for (int left = N; left > 0;)
    {
        if (left >= 2 && unit (rng) < 0.6)
        {
            // q lies between 0.3 and 2.3. Below 0.5 such a factor has two real poles, so this
            // branch yields both kinds.
            const double w = freq(), q = 0.3 + 2.0 * unit (rng);
            den = VantorTest::multiplyPolynomials (den, {w * w, w / q, 1.0});
            left -= 2;
        }
        else
        {
            den = VantorTest::multiplyPolynomials (den, {freq(), 1.0});
            left -= 1;
        }
    }
    num = {std::uniform_int_distribution<int> (0, 1) (rng) ? 1.0 : -1.0};
    const int degree = std::uniform_int_distribution<int> (0, N) (rng);
    for (int left = degree; left > 0;)
    {
        const double kind = unit (rng);
        if (left >= 2 && kind < 0.4)
        {
            // One draw decides the kind of zero pair: below 0.15 the huge q puts it practically on
            // the imaginary axis, up to 0.3 it lies in the left half plane, and up to 0.4 the
            // negative middle term moves it to the right.
            const double w = freq(), q = kind < 0.15 ? 1e9 : 0.5 + 3.0 * unit (rng);
            num = VantorTest::multiplyPolynomials (num, {w * w, (kind < 0.3 ? 1 : -1) * w / q, 1.0});
            left -= 2;
        }
        else
        {
            // The factor is s + z, so a positive z is a zero in the left half plane. Values below
            // 0.55 put it at the origin; this includes draws under 0.4 when only one degree is
            // left.
            const double z = kind < 0.55 ? 0.0 : freq() * (kind < 0.85 ? 1.0 : -1.0);
            num = VantorTest::multiplyPolynomials (num, {z, 1.0});
            left -= 1;
        }
    }
    // Unit peak magnitude over the audio band.
    double peak = 0.0;
    const Poly d = VantorTest::withOrder (den, N), z = VantorTest::withOrder (num, N);
    for (int i = 0; i <= 100; ++i)
        peak = std::max (peak, std::abs (VantorTest::analogResponse (d.data(), z.data(), N,
                                                                     twoPi * 10.0 * std::pow (2000.0, i / 100.0))));
    for (auto& c : num)
        c /= peak;
}

template<int N>
void checkRandomStages (std::mt19937& rng)
{
    for (int trial = 0; trial < 8; ++trial)
    {
        Poly num, den;
        randomStage<N> (rng, num, den);
        auto w = makeWrapper<N> (num, den);
        std::vector<double> reference (2048);
        // The reference comes from the stage itself, which runs the whole polynomial as one direct
        // form, while impulse runs the sections one after another.
        w->getFilter().getImpulseResponse (reference.data(), 2048, 44100.0f);
        const auto h = impulse (*w, 2048);
        const double peak = maxAbs (reference);
        double error = 0.0;
        for (size_t i = 0; i < h.size(); ++i)
            error = std::max (error, std::fabs (h[i] - reference[i]));
        // Five digits: the direct form of order 10 is the less accurate of the two.
        EXPECT_LT (error, 1e-5 * peak) << "order " << N << " trial " << trial;
        // The cascade is the bilinear transform of H itself, to rounding.
        const Poly d = VantorTest::withOrder (den, N), z = VantorTest::withOrder (num, N);
        // The end points are left out. At i = 100, z^-1 would be -1 and the division by 1 + zi
        // would have no finite value.
        for (int i = 1; i < 100; ++i)
        {
            const double wd = 3.14159265358979 * i / 100.0;
            const Complex zi = std::polar (1.0, -wd);
            const Complex s = 2.0 * 44100.0 * (1.0 - zi) / (1.0 + zi);
            const Complex exact =
                VantorTest::evaluatePolynomial (z.data(), N, s) / VantorTest::evaluatePolynomial (d.data(), N, s);
            Complex cascade = 1.0;
            for (int k = 0; k < w->getCurrentSectionCount(); ++k)
            {
                const auto* sec = w->getCurrentSection (k);
                cascade *= VantorTest::digitalResponse (sec->digitalDenominator.get(), sec->digitalNumerator.get(),
                                                        sec->order, wd);
            }
            ASSERT_LT (std::abs (cascade - exact), 1e-10) << "order " << N << " trial " << trial << " at " << wd;
        }
    }
}
} // namespace

TEST (FilterFactorizerWrapper, ImpulseResponseEqualsTheDirectFormForRandomStableStages)
{
    // One generator with a fixed seed feeds all orders in turn, so a failure can be repeated.
    // Adding or reordering a call changes the stages that the later calls draw.
    std::mt19937 rng (20261221);
    checkRandomStages<3> (rng);
    checkRandomStages<4> (rng);
    checkRandomStages<5> (rng);
    checkRandomStages<6> (rng);
    checkRandomStages<7> (rng);
    checkRandomStages<8> (rng);
    checkRandomStages<9> (rng);
    checkRandomStages<10> (rng);
}

namespace
{
// Blocks of any length run the cascade in one pass per sample; each section must still compute as it
// does alone.
template<int N>
void checkBlocksEqualSamples (std::mt19937& rng)
{
    for (int trial = 0; trial < 4; ++trial)
    {
        Poly num, den;
        randomStage<N> (rng, num, den);
        // Twins built from the same polynomials: a runs sample by sample, b in blocks. Their
        // outputs must be equal without any tolerance.
        auto a = makeWrapper<N> (num, den);
        auto b = makeWrapper<N> (num, den);
        std::vector<double> x (1000), y (1000);
        for (auto& v : x)
            v = std::uniform_real_distribution<double> (-1, 1) (rng);
        // These lengths add up to 1000, so each is used once, from a single sample up to 628.
        const int sizes[] = {1, 7, 64, 300, 628};
        for (int i = 0, at = 0; at < 1000; ++i)
        {
            const int n = std::min (sizes[i % 5], 1000 - at);
            b->processBlock (x.data() + at, y.data() + at, n);
            at += n;
        }
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ (a->processSample (x[(size_t)i]), y[(size_t)i]) << N << " " << trial << " " << i;
    }
}
} // namespace

TEST (FilterFactorizerWrapper, BlocksOfEveryOrderEqualSamples)
{
    std::mt19937 rng (11);
    checkBlocksEqualSamples<2> (rng);
    checkBlocksEqualSamples<3> (rng);
    checkBlocksEqualSamples<5> (rng);
    checkBlocksEqualSamples<6> (rng);
    checkBlocksEqualSamples<8> (rng);
    checkBlocksEqualSamples<10> (rng);
}

namespace
{
// Real poles and zeros give first-order sections, so blocks run them in passes of their own; one
// pair at a chosen place splits the run. Outputs and every section's histories by bits, against a
// twin run sample by sample, over splits of 1 to 300 with NaN and infinity in the input.
// Returns the longest run of first-order sections, and whether a second-order section plays too.
template<int N>
std::pair<int, bool> checkFirstOrderRuns (int pairAt)
{
    // The seed differs per position. For pairAt = -1 the unsigned sum wraps round to 30.
    std::mt19937 rng (31 + (unsigned)pairAt);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    Poly num{1.0}, den{1.0};
    for (int k = 0; k < N;)
    {
        const double w = twoPi * 300.0 * std::pow (40.0, unit (rng));
        // A value of -1 leaves all roots real, and so does a position where two more degrees no
        // longer fit: with N = 4 and pairAt = 3 no pair is added.
        if (k == pairAt && k + 2 <= N)
        {
            // With q = 0.7 the poles are complex, so they cannot be split into first-order
            // sections. The zeros lie on the imaginary axis at 0.71 w.
            den = VantorTest::multiplyPolynomials (den, {w * w, w / 0.7, 1.0});
            num = VantorTest::multiplyPolynomials (num, {w * w * 0.5, 0.0, 1.0});
            k += 2;
            continue;
        }
        den = VantorTest::multiplyPolynomials (den, {w, 1.0});
        num = VantorTest::multiplyPolynomials (num, {w * (0.2 + unit (rng)), 1.0});
        ++k;
    }
    auto a = makeWrapper<N> (num, den);
    auto b = makeWrapper<N> (num, den);
    int longest = 0, run = 0;
    bool second = false;
    for (int k = 0; k < b->getCurrentSectionCount(); ++k)
    {
        // Counts neighbouring first-order sections; a second-order one sets the count back to 0.
        run = b->getCurrentSection (k)->order == 1 ? run + 1 : 0;
        longest = std::max (longest, run);
        second = second || b->getCurrentSection (k)->order == 2;
    }
    std::vector<double> x (2000), y (2000);
    for (auto& v : x)
        v = unit (rng) * 2.0 - 1.0;
    x[700] = std::numeric_limits<double>::quiet_NaN();
    x[1500] = std::numeric_limits<double>::infinity();
    const int sizes[] = {1, 2, 7, 64, 300, 5, 1};
    for (int i = 0, at = 0; at < 2000; ++i)
    {
        const int n = std::min (sizes[i % 7], 2000 - at);
        b->processBlock (x.data() + at, y.data() + at, n);
        for (int j = at; j < at + n; ++j)
        {
            const double expected = a->processSample (x[(size_t)j]);
            // A comparison by value would fail for two equal NaNs, so the bytes are compared.
            // EXPECT is used rather than ASSERT because a fatal assertion needs a function that
            // returns void.
            EXPECT_EQ (std::memcmp (&expected, &y[(size_t)j], sizeof (double)), 0) << N << " " << pairAt << " " << j;
        }
        at += n;
        // When at is exactly 700 the NaN has not been consumed yet, so the histories can still be
        // compared after that block.
        if (at > 700)
            continue; // past the NaN every history is NaN
        for (int k = 0; k < b->getCurrentSectionCount(); ++k)
        {
            const auto* p = a->getCurrentSection (k);
            const auto* q = b->getCurrentSection (k);
            // Index 1 is the most recent sample. The loop stops at historyOrder, so a first-order
            // section is not read past the entries it keeps.
            for (int h = 1; h <= std::min (2, p->historyOrder); ++h)
            {
                EXPECT_EQ (std::memcmp (&p->inputHistory.get()[h], &q->inputHistory.get()[h], sizeof (double)), 0)
                    << N << " " << k << " " << at;
                EXPECT_EQ (std::memcmp (&p->outputHistory.get()[h], &q->outputHistory.get()[h], sizeof (double)), 0)
                    << N << " " << k << " " << at;
            }
        }
    }
    return {longest, second};
}
} // namespace

TEST (FilterFactorizerWrapper, FirstOrderRunsInBlocksEqualSamples)
{
    int longest = 0;
    bool mixed = false;
    for (int pairAt : {-1, 0, 1, 3, 5})
        for (auto [run, second] : {checkFirstOrderRuns<2> (pairAt), checkFirstOrderRuns<4> (pairAt),
                                   checkFirstOrderRuns<7> (pairAt), checkFirstOrderRuns<10> (pairAt)})
        {
            longest = std::max (longest, run);
            mixed = mixed || (second && run >= 2);
        }
    // Runs long enough to be split, and runs beside a second-order section.
    EXPECT_GE (longest, 9);
    EXPECT_TRUE (mixed);
}

//==================================================================================================
// State hand-over

namespace
{
using First = VantorLib::TBilinearFilterExtended<double>;
using Second = VantorLib::TBiquadraticFilter<double>;

// The arguments follow (b0 + b1 z^-1) / (1 + a1 z^-1). Only coefficients are written; the
// histories stay as they are.
void setFirst (First& f, double b0, double b1, double a1)
{
    f.digitalNumerator[0] = b0;
    f.digitalNumerator[1] = b1;
    f.digitalDenominator[0] = 1.0;
    f.digitalDenominator[1] = a1;
}

void setSecond (Second& s, const double* b, const double* a)
{
    for (int k = 0; k < 3; ++k)
    {
        s.digitalNumerator[k] = b[k];
        s.digitalDenominator[k] = a[k];
    }
}

// (b0 + b1 z^-1)(c0 + c1 z^-1) etc.
void product (const First& f, const First& g, double* b, double* a)
{
    // Multiplies the two sections into one of second order. For the values used in the split and
    // merge test this gives b = 0.32, -0.04, -0.03 and a = 1, -0.4, -0.12.
    b[0] = f.digitalNumerator[0] * g.digitalNumerator[0];
    b[1] = f.digitalNumerator[0] * g.digitalNumerator[1] + f.digitalNumerator[1] * g.digitalNumerator[0];
    b[2] = f.digitalNumerator[1] * g.digitalNumerator[1];
    a[0] = 1.0;
    a[1] = f.digitalDenominator[1] + g.digitalDenominator[1];
    a[2] = f.digitalDenominator[1] * g.digitalDenominator[1];
}

// Eight samples, more than the two that a second-order section remembers, so the state handed over
// is not mostly start-up zeros.
const double history[] = {0.3, -1.0, 0.7, 0.2, -0.4, 0.9, 0.05, -0.6};
} // namespace

TEST (FilterFactorizerWrapper, SplitAndMergeContinueTheOutput)
{
    using W = Wrapper<4>;
    First f, s, a, b;
    setFirst (f, 0.4, 0.1, -0.6);
    setFirst (s, 0.8, -0.3, 0.2);
    double bq[3], aq[3];
    product (f, s, bq, aq);

    // Split: one old second-order section, two new first-order ones.
    {
        Second o;
        setSecond (o, bq, aq);
        for (double x : history)
            o.processSample (x);
        First nf, ns;
        // The new sections get their coefficients before the split, because the signal between
        // them is worked out from those coefficients and the old state.
        setFirst (nf, 0.4, 0.1, -0.6);
        setFirst (ns, 0.8, -0.3, 0.2);
        W::splitSecondOrderState (o, nf, ns);
        // The old filter keeps running as the reference. One further sample through both shows
        // whether the new pair carries on where the old section stood.
        EXPECT_NEAR (ns.processSample (nf.processSample (0.5)), o.processSample (0.5), 1e-12);
    }
    // Merge: two old first-order sections, one new second-order one.
    {
        setFirst (a, 0.4, 0.1, -0.6);
        setFirst (b, 0.8, -0.3, 0.2);
        for (double x : history)
            b.processSample (a.processSample (x));
        Second n;
        setSecond (n, bq, aq);
        // The arrays list the sections in cascade order, so the output of a is the input of b.
        VantorLib::TBaseFilter<double>* olds[] = {&a, &b};
        VantorLib::TBaseFilter<double>* news[] = {&n};
        W::handOverState (olds, 2, news, 1);
        EXPECT_NEAR (n.processSample (0.5), b.processSample (a.processSample (0.5)), 1e-12);
    }
}

TEST (FilterFactorizerWrapper, HandOverReordersToPairSectionsOfOneOrder)
{
    using W = Wrapper<4>;
    First a, y;
    Second b, x;
    // The values 1 and 2 serve as markers that show which old section's history each new one
    // received.
    a.inputHistory[1] = 1.0;
    b.inputHistory[1] = 2.0;
    VantorLib::TBaseFilter<double>* olds[] = {&a, &b};
    VantorLib::TBaseFilter<double>* news[] = {&x, &y};
    W::handOverState (olds, 2, news, 2);
    // The hand-over rearranges the array of new sections itself, so the cascade then plays them in
    // the changed order. Swapping sections leaves the product of their responses unchanged.
    EXPECT_EQ (news[0], &y);
    EXPECT_EQ (news[1], &x);
    EXPECT_EQ (y.inputHistory[1], 1.0);
    EXPECT_EQ (x.inputHistory[1], 2.0);
}

TEST (FilterFactorizerWrapper, SplitWithACancellingZeroStartsTheMiddleFromZero)
{
    Second o;
    o.inputHistory[1] = 1.0;
    o.outputHistory[1] = 2.0;
    First f, s;
    setFirst (f, 1.0, 0.0, -0.5);
    // The first section's pole and the second section's zero cancel: -0.5 * 1 - (-0.5) = 0. The
    // middle signal cannot be solved for without dividing by this, so it starts from zero, while
    // the last output of 2 still carries over.
    setFirst (s, 1.0, -0.5, 0.0); // a r0 - r1 = 0
    Wrapper<4>::splitSecondOrderState (o, f, s);
    EXPECT_EQ (f.outputHistory[1], 0.0);
    EXPECT_EQ (s.inputHistory[2], 0.0);
    EXPECT_EQ (s.outputHistory[1], 2.0);
}

namespace
{
// 1 / ((s^2 + w/q s + w^2)(s + w)): knob 0 moves q across 0.5, where the pole pair turns real.
void qFormula (const float* knobs, double* den, double* num)
{
    // q is 0.5 at knob 0.5, the point where the two poles meet. Below it they are real and take a
    // first-order section each; above it they form one second-order section.
    const double w = twoPi * 1000.0, q = 0.3 + 0.4 * (double)knobs[0];
    const double pair[] = {w * w, w / q, 1.0};
    den[0] = pair[0] * w;
    den[1] = pair[1] * w + pair[0];
    den[2] = pair[2] * w + pair[1];
    den[3] = pair[2];
    num[0] = w * w * w;
    num[1] = num[2] = num[3] = 0.0;
}
} // namespace

TEST (FilterFactorizerWrapper, MergingOrSplittingKeepsTheNextOutputContinuous)
{
    // Knob 0.4875 -> 0.5125 (q 0.495 -> 0.505) merges two real poles into a pair; the reverse splits it.
    const std::pair<float, float> cases[] = {{0.4875f, 0.5125f}, {0.5125f, 0.4875f}};
    for (auto [from, to] : cases)
    {
        double jumps[2];
        // The loop value is used both as the reset mode and as the index into jumps: 0 hands the
        // state over, 1 starts from cleared histories and serves as the contrast.
        for (int resetMode : {0, 1})
        {
            auto w = makeKnobWrapper<3> (qFormula, 44100.0f, resetMode);
            w->setParameter (0, from);
            settle (*w);
            const int before = w->getCurrentSectionCount();
            double last = 0.0;
            for (int i = 0; i < 400; ++i)
                last = w->processSample (std::sin (twoPi * 300.0 * i / 44100.0));
            // The knob changes between two samples of an unbroken sine, so any extra step in the
            // output comes from the swap.
            w->setParameter (0, to);
            const double next = w->processSample (std::sin (twoPi * 300.0 * 400 / 44100.0));
            EXPECT_NE (w->getCurrentSectionCount(), before);
            // A crossfade would hide a discontinuity behind the old set, so the comparison is
            // meaningful only without one.
            EXPECT_FALSE (w->isFading());
            jumps[resetMode] = std::fabs (next - last);
        }
        // Steady state moves at most 2 sin(pi 300 / 44100) per sample; the cleared set jumps.
        EXPECT_LT (jumps[0], 2.0 * std::sin (3.14159265 * 300.0 / 44100.0) * 1.05) << from;
        EXPECT_GT (jumps[1], 0.2) << from;
    }
}

TEST (FilterFactorizerWrapper, RateChangeHandsEachSectionsStateOnWithoutCrossfade)
{
    auto w = makeKnobWrapper<3> (cornerFormula);
    double last = 0.0;
    for (int i = 0; i < 400; ++i)
        last = w->processSample (std::sin (twoPi * 300.0 * i / 44100.0));
    w->setSampleRate (48000.0f);
    // The input keeps the phase step of the old rate. The sine therefore goes on unbroken, and
    // only the rebuilt sections can cause a jump.
    const double next = w->processSample (std::sin (twoPi * 300.0 * 400 / 44100.0));
    EXPECT_FALSE (w->isFading());
    EXPECT_EQ (w->getCurrentRecord().sampleRate, 48000.0f);
    EXPECT_LT (std::fabs (next - last), 2.0 * std::sin (3.14159265 * 300.0 / 44100.0) * 1.05);
}

//==================================================================================================
// Crossfade control and the mixing law

namespace
{
// A gain-only stage, B(0) / A(0) = knob 0, with a numerator root that moves by 5000 rad/s when the
// knob crosses 0.5: every knob change across 0.5 crossfades between two gains, so the mix is visible.
void gainFormula (const float* knobs, double* den, double* num)
{
    // A constant denominator has no roots, so there are no sections and the output is the input
    // times the knob. The numerator's root still counts for the decision to crossfade: it jumps
    // between -1000 and -6000, well past the threshold of 1000.
    den[0] = 1.0;
    den[1] = den[2] = den[3] = 0.0;
    const double root = knobs[0] > 0.5f ? 6000.0 : 1000.0;
    num[0] = (double)knobs[0];
    num[1] = (double)knobs[0] / root;
    num[2] = num[3] = 0.0;
}
} // namespace

TEST (FilterFactorizerWrapper, CrossfadeWeightsPerSampleAndPerBlock)
{
    struct Case
    {
        float rate;
        int fadeMode;
        bool blocks;
        int crossfaded; // samples run with both sets
    };
    // A fade advanced in blocks ends on a block boundary: 441 samples need seven blocks of 64,
    // which is 448. The case at 48000 Hz takes 481 calls for a length of 480.
    const Case cases[] = {
        {44100.0f, 1, false, 441}, {48000.0f, 1, false, 481}, {44100.0f, 2, false, 441}, {44100.0f, 1, true, 448}};
    for (auto c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " mode " << c.fadeMode << (c.blocks ? " blocks" : " samples"));
        auto w = makeKnobWrapper<3> (gainFormula, c.rate, 0, c.fadeMode);
        // Stays on the same side of 0.5 as the starting value, so this change sets the gain to
        // 0.25 without a crossfade.
        w->setParameter (0, 0.25);
        settle (*w);
        w->setParameter (0, 0.75);
        const int length = w->getFadeLength();
        std::vector<double> y;
        int fadingAfter = 0; // calls after which the crossfade still runs; the first call starts it
        while (y.size() < 1280)
        {
            if (c.blocks)
            {
                double block[64];
                std::fill (block, block + 64, 1.0);
                w->processBlock (block, block, 64);
                y.insert (y.end(), block, block + 64);
            }
            else
                y.push_back (w->processSample (1.0));
            fadingAfter += w->isFading() ? 1 : 0;
        }
        // After the call that finishes the fade, isFading is already false although both sets ran
        // in it. The added 1 counts that call: 440 calls that leave it fading give 441.
        const int crossfaded = (1 + fadingAfter) * (c.blocks ? 64 : 1);
        EXPECT_EQ (crossfaded, c.crossfaded);
        EXPECT_EQ (y[0], 0.25);                    // the old set alone
        EXPECT_EQ (y[(size_t)c.crossfaded], 0.75); // the new set alone
        // Recovers the weight of the new set from the output. A result of 0.5 halfway between
        // gains 0.25 and 0.75 means a weight of 0.5.
        const auto weightAt = [&] (int k) { return (y[(size_t)k] - 0.25) / 0.5; };
        const double half = (double)(length / 2) / length;
        // In mode 2 the weight is t / (9 - 8t), which stays low for long and rises at the end. At
        // t = 220 / 441 it is about 0.1 instead of 0.499, and at 440 / 441 about 0.98.
        EXPECT_NEAR (weightAt (length / 2), c.fadeMode == 2 ? half / (9 - 8 * half) : half, 1e-12);
        const double last = (double)(length - 1) / length;
        EXPECT_NEAR (weightAt (length - 1), c.fadeMode == 2 ? last / (9 - 8 * last) : last, 1e-12);
    }
}

TEST (FilterFactorizerWrapper, ThresholdAndRegroupingStartCrossfades)
{
    // A single real pole moved by the given amount, then a regrouping with unmoved roots.
    struct Case
    {
        double move;
        int fadeMode;
        bool fades;
    };
    // The threshold is inclusive: a move of exactly 1000 rad/s fades and 999.9 does not. Fade mode
    // 0 suppresses the crossfade even for a move of 5000.
    const Case cases[] = {{1000.0, 1, true}, {999.9, 1, false}, {5000.0, 0, false}};
    for (auto c : cases)
    {
        auto w = makeWrapper<2> ({3000.0}, {3000.0, 1.0});
        w->setFadeMode (c.fadeMode);
        stageOf (*w).setPolynomials ({3000.0 + c.move}, {3000.0 + c.move, 1.0});
        w->publishCoefficients();
        w->processSample (0.0);
        EXPECT_EQ (w->isFading(), c.fades) << c.move;
    }
    // Real zeros -100, -101 over (s + 1)(s^2 + 2s + 5) become the pair -100.5 +- 0.5i: the zeros go
    // from poles 0 and 1 to poles 1 and 2 although no root moved by 1 rad/s.
    for (int fadeMode : {1, 0})
    {
        auto stage = std::make_unique<TestStage<3>> (44100.0f);
        stage->setPolynomials ({10100, 201, 1}, {5, 7, 3, 1});
        Wrapper<3> w (std::move (stage), 1, 0, 0, fadeMode, 1000.0);
        // Only the constant term changes, from 10100 to 10100.5. That makes the discriminant
        // negative and turns the two real zeros into a pair.
        stageOf (w).setPolynomials ({10100.5, 201, 1}, {5, 7, 3, 1});
        w.publishCoefficients();
        w.processSample (0.0);
        // The changed map alone must start the crossfade, because the distance the roots moved is
        // far below the threshold.
        EXPECT_EQ (w.getZeroPoleMap()[0], 1);
        EXPECT_EQ (w.isFading(), fadeMode != 0);
    }
}

TEST (FilterFactorizerWrapper, PublicationsDuringACrossfadeWaitAndOnlyTheNewestIsTaken)
{
    auto w = makeKnobWrapper<3> (gainFormula);
    w->setParameter (0, 0.75);
    w->processSample (1.0);
    ASSERT_TRUE (w->isFading());
    // Both changes arrive while the fade to 0.75 runs. The second replaces the first, so 0.2 must
    // not be heard at all.
    w->setParameter (0, 0.2);
    w->setParameter (0, 0.3);
    // One sample has been processed already, so starting at 1 makes 441 in total. The waiting
    // change is left alone even by the last of them and is taken only by the call after it.
    for (int i = 1; i < w->getFadeLength(); ++i)
    {
        EXPECT_EQ (w->getCurrentRecord().numerator[0], 0.75f);
        w->processSample (1.0);
    }
    EXPECT_FALSE (w->isFading());
    EXPECT_TRUE (w->isChangePending());
    w->processSample (1.0);
    EXPECT_EQ (w->getCurrentRecord().numerator[0], 0.3f);
    EXPECT_TRUE (w->isFading());
}

TEST (FilterFactorizerWrapper, EmptyBlockTakesTheChangeAndStartsItsCrossfade)
{
    auto w = makeKnobWrapper<3> (gainFormula);
    w->setParameter (0, 0.75);
    // With a count of 0 the null pointers are not read. The fade starts but its position stays at
    // 0, since no sample has passed.
    w->processBlock (nullptr, nullptr, 0);
    EXPECT_FALSE (w->isChangePending());
    EXPECT_TRUE (w->isFading());
    EXPECT_EQ (w->getFadePosition(), 0.0);
}

TEST (FilterFactorizerWrapper, ResetModesAndResetDuringACrossfade)
{
    // Corner 0 -> 0.2 moves the pole pair by 1370 rad/s, below the real pole: a crossfade, same layout.
    for (int resetMode : {0, 2})
    {
        auto w = makeKnobWrapper<3> (cornerFormula, 44100.0f, resetMode);
        w->setParameter (0, 0.0);
        settle (*w);
        for (int i = 0; i < 50; ++i)
            w->processSample (std::sin (0.1 * i));
        w->setParameter (0, 0.2);
        w->processSample (0.5);
        ASSERT_TRUE (w->isFading());
        const auto* first = w->getCurrentSection (0);
        // Entry 1 is the sample just processed and entry 2 the one before it. Handed-over state
        // still has the earlier sine sample there, while mode 2 starts the new set from zeros.
        EXPECT_EQ (first->inputHistory[1], 0.5);
        EXPECT_EQ (first->inputHistory[2] == 0.0, resetMode == 2) << resetMode;
    }
    auto w = makeKnobWrapper<3> (cornerFormula);
    w->setParameter (0, 0.9);
    w->processSample (1.0);
    w->processSample (1.0);
    // The reset clears the incoming set only. The outgoing one keeps its histories and goes on
    // fading out, so the crossfade is not cut short.
    w->reset();
    EXPECT_TRUE (w->isFading());
    EXPECT_EQ (w->getCurrentSection (0)->outputHistory[1], 0.0);
    EXPECT_NE (w->getOtherSection (0)->outputHistory[1], 0.0);
}

TEST (FilterFactorizerWrapper, OwnersSetTheFadeShapeLengthAndResetMode)
{
    auto w = makeKnobWrapper<3> (gainFormula);
    w->setFadeMode (2);
    w->setResetMode (1);
    // At 44100 Hz, 150 ms is 6615 samples. The later rate change scales this owner-set length too:
    // 6615 * 48000 / 44100 = 7200.
    w->setFadeLength ((int)std::ceil (w->getSampleRate() * 150.0f / 1000.0f));
    EXPECT_EQ (w->getFadeLength(), 6615);
    EXPECT_EQ (w->getResetMode(), 1);
    w->setParameter (0, 0.75);
    for (int i = 0; i < 3308; ++i)
        w->processSample (1.0);
    const double y = w->processSample (1.0);
    // After 3308 of 6615 samples t is about 0.5, and t / (9 - 8t) gives 0.5 / 5 = 0.1. The output
    // moves from gain 0.5 to 0.75, hence the scaling.
    EXPECT_NEAR ((y - 0.5) / 0.25, 0.1, 1e-3); // curved weight half way
    w->setSampleRate (48000.0f);
    EXPECT_EQ (w->getFadeLength(), 7200);
}

//==================================================================================================
// Faults mended

TEST (FilterFactorizerWrapper, FailedRootFindingKeepsThePlayingSet)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto w = makeWrapper<3> ({6, 3}, {10, 11, 1});
    auto reference = makeWrapper<3> ({6, 3}, {10, 11, 1});
    // The NaN makes the root finding fail. The published record must still be consumed, or it
    // would stay pending and be tried again, while the sections already playing carry on exactly
    // like those of the untouched twin.
    stageOf (*w).setPolynomials ({6, 3}, {10, nan, 1});
    w->publishCoefficients();
    for (int i = 0; i < 100; ++i)
    {
        const double x = std::sin (0.3 * i);
        EXPECT_EQ (w->processSample (x), reference->processSample (x)) << i;
    }
    EXPECT_FALSE (w->isChangePending());
    // Built from such coefficients, it plays a finite gain.
    auto broken = makeWrapper<3> ({nan, 3}, {10, nan, 1});
    EXPECT_EQ (broken->processSample (1.0), 0.0);
}

TEST (FilterFactorizerWrapper, PoleAtTheOriginGivesNoNaN)
{
    // Integrators with and without zeros; every output finite.
    const std::pair<Poly, Poly> cases[] = {{{2, 1}, {0, 10, 1}}, {{1}, {0, 1}}, {{5, 0, 1}, {0, 3, 1}}};
    for (const auto& [num, den] : cases)
    {
        auto w = makeWrapper<3> (num, den);
        for (int i = 0; i < 64; ++i)
            ASSERT_TRUE (std::isfinite (w->processSample (i == 0 ? 1.0 : 0.0)));
    }
}

//==================================================================================================
// Real time

namespace
{
// Five pole pairs from knob 0 over a notch pair and a real zero: order 10 with every kind of section.
void tenthOrderFormula (const float* knobs, double* den, double* num)
{
    double w = twoPi * 100.0 * std::pow (50.0, (double)knobs[0]);
    // Taken before the loop, which multiplies w by 1.6 for each pair.
    const double notch = w * 3.0;
    double p[11] = {1.0};
    for (int n = 0; n < 5; ++n, w *= 1.6)
    {
        const double q[3] = {w * w, w / (0.6 + 0.3 * n), 1.0};
        // Multiplies p by q in place. Counting down is essential, because entry i needs the old
        // entries i, i - 1 and i - 2. The bound 2 * n is the degree before this pair is multiplied
        // in.
        for (int i = 2 * n + 2; i >= 0; --i)
        {
            double s = 0.0;
            for (int j = 0; j < 3; ++j)
                if (i - j >= 0 && i - j <= 2 * n)
                    s += p[i - j] * q[j];
            p[i] = s;
        }
    }
    for (int i = 0; i <= 10; ++i)
    {
        den[i] = p[i];
        num[i] = 0.0;
    }
    // p0 (1 + s^2 / notch^2)(1 + s / 1000)
    num[0] = p[0];
    num[1] = p[0] / 1000.0;
    num[2] = p[0] / (notch * notch);
    num[3] = p[0] / (notch * notch * 1000.0);
}
} // namespace

TEST (FilterFactorizerWrapper, KnobChangesAndRebuildsDoNotAllocate)
{
    // Building the wrappers allocates, so it happens before the measured region. Inside it, knob
    // changes, rebuilds of both orders, block and single-sample processing and rate changes must
    // all do without the heap.
    auto w = makeKnobWrapper<3> (cornerFormula);
    auto big = makeKnobWrapper<10> (tenthOrderFormula);
    double block[64]{};
    block[0] = 1.0;
    EXPECT_NO_ALLOCATION ({
        for (int round = 0; round < 20; ++round)
        {
            w->setParameter (0, 0.05 * round);
            big->setParameter (0, 0.05 * round);
            w->processBlock (block, block, 64);
            big->processBlock (block, block, 64);
            w->processSample (0.1);
            big->processSample (0.1);
            w->setSampleRate (round % 2 ? 48000.0f : 44100.0f);
        }
    });
}

TEST (FilterFactorizerWrapper, KnobSweptOnASineStaysWithinTheSteadyStateBound)
{
    // 176.4 kHz, a 1 kHz sine through the corner stage while knob 0 sweeps up and down.
    const float rate = 176400.0f;
    const double f = 1000.0;
    // A stage on its own, used to find the largest gain at 1 kHz over 201 knob positions.
    TestStage<3> probe (rate, cornerFormula);
    double gainMax = 0.0;
    for (int k = 0; k <= 200; ++k)
    {
        probe.setParameter (0, (float)(k / 200.0), true);
        gainMax = std::max (gainMax, std::abs (VantorTest::digitalResponse (
                                         probe.digitalDenominator, probe.digitalNumerator, 3, twoPi * f / rate)));
    }
    // The largest step of a settled output; 5 % above it allows for the pole pair's own settling
    // overshoot (q 0.7) after each step of the knob. A click is far larger: the control case below.
    const double bound = 2.0 * gainMax * std::sin (3.14159265358979 * f / rate);

    struct Case
    {
        bool blocks;
        int resetMode, fadeMode;
        bool withinBound;
    };
    // The last case clears the histories and does not crossfade. It must exceed the bound clearly,
    // which shows that the measurement would notice a click.
    const Case cases[] = {{true, 0, 1, true}, {false, 0, 1, true}, {true, 1, 0, false}};
    for (auto c : cases)
    {
        auto w = makeKnobWrapper<3> (cornerFormula, rate, c.resetMode, c.fadeMode);
        w->setParameter (0, 0.0);
        settle (*w);
        double previous = 0.0, worst = 0.0;
        int n = 0;
        for (int step = 0; step < 400; ++step)
        {
            // Rises from 0 to 1 in 200 steps and falls back. Steps 199 and 200 both give 1, so the
            // turning point has no jump.
            const double knob = step < 200 ? step / 199.0 : (399 - step) / 199.0;
            w->setParameter (0, knob);
            double block[64];
            for (int i = 0; i < 64; ++i)
                block[i] = std::sin (twoPi * f * (n + i) / rate);
            if (c.blocks)
                w->processBlock (block, block, 64);
            else
                for (auto& v : block)
                    v = w->processSample (v);
            for (double y : block)
            {
                // Leaves out the onset of the sine, whose transient is not covered by the
                // steady-state bound.
                if (n > 2000)
                    worst = std::max (worst, std::fabs (y - previous));
                previous = y;
                ++n;
            }
        }
        if (c.withinBound)
            EXPECT_LT (worst, bound * 1.05) << (c.blocks ? "blocks" : "samples");
        else
            EXPECT_GT (worst, bound * 3.0);
    }
}

//==================================================================================================
// Concurrency: several producers (editor, automation, MIDI on the audio thread) against the audio
// thread. Run under ThreadSanitizer by tools/tsan.sh.

TEST (FilterFactorizerWrapperConcurrency, LastPublicationWinsWithSeveralProducers)
{
    auto w = makeKnobWrapper<3> (cornerFormula);
    std::atomic<bool> stop{false};
    std::atomic<int> producersDone{0};
    // Each producer writes only its own entry, and the test reads them after the joins, so plain
    // doubles are enough.
    double lastValue[3]{};
    auto producer = [&] (int id, int knob)
    {
        std::mt19937 rng ((unsigned)id + 1);
        for (int i = 0; i < 3000; ++i)
        {
            const double v = std::uniform_real_distribution<double> (0.0, 1.0) (rng);
            w->setParameter (knob, v);
            lastValue[id] = v;
            if (i % 7 == 0)
                w->publishCoefficients();
            // The last rate change comes at i = 2750, where 2750 % 1000 is 750, so the rate
            // finishes at 44100. The final checks depend on this.
            if (id == 2 && i % 500 == 250) // ends on 44100
                w->setSampleRate (i % 1000 == 250 ? 48000.0f : 44100.0f);
        }
        ++producersDone;
    };
    // The first two threads compete for knob 0. The third works knob 1, which the audio thread
    // changes as well.
    std::thread editor (producer, 0, 0), automation (producer, 1, 0), switches (producer, 2, 1);
    bool finite = true, whole = true;
    double midiLast = 0.0;
    std::thread audio (
        [&]
        {
            double block[64];
            int round = 0;
            auto run = [&]
            {
                for (int i = 0; i < 64; ++i)
                    block[i] = std::sin (0.05 * (round * 64 + i));
                w->processBlock (block, block, 64);
                for (double y : block)
                    finite = finite && std::isfinite (y);
                // Every record of this stage has equal constant terms.
                const auto& r = w->getCurrentRecord();
                whole = whole && r.numerator[0] == r.denominator[0];
            };
            while (!stop.load())
            {
                run();
                if (++round % 5 == 0) // a MIDI-driven change on the audio thread
                {
                    midiLast = (round / 5) % 2 ? 0.9 : 0.1;
                    w->setParameter (1, midiLast);
                }
                // The audio thread ends its own loop once the producers are done and it has played
                // more than 100 rounds, so it overlaps with them even if they finish early.
                if (producersDone.load() == 3 && round > 100)
                    stop = true;
            }
            run();
            // Publications may still be waiting behind a crossfade, so it plays on until nothing
            // is pending. Without this the final record could be older than the stage.
            for (int i = 0; i < 10000 && (w->isFading() || w->isChangePending()); ++i)
                run();
        });
    editor.join();
    automation.join();
    switches.join();
    audio.join();

    EXPECT_TRUE (finite);
    EXPECT_TRUE (whole);
    const auto& stage = w->getFilter();
    EXPECT_EQ (stage.getSampleRate(), 44100.0f);
    EXPECT_EQ (w->getCurrentRecord().sampleRate, 44100.0f);
    const float knob0 = stage.parameterValues[0], knob1 = stage.parameterValues[1];
    // Which of the two competing threads wrote last is not determined, so either final value is
    // accepted. The casts match the float precision in which the stage stores its knobs.
    EXPECT_TRUE (knob0 == (float)lastValue[0] || knob0 == (float)lastValue[1]);
    EXPECT_TRUE (knob1 == (float)lastValue[2] || knob1 == (float)midiLast);
    // The sections were built from the stage's final coefficients.
    const auto& record = w->getCurrentRecord();
    // A separate stage computes the expected coefficients from the final knob values, which shows
    // that no update was lost between the stage and the record that is playing.
    TestStage<3> fresh (44100.0f, cornerFormula);
    fresh.setParameter (0, knob0, true);
    fresh.setParameter (1, knob1, true);
    for (int k = 0; k <= 3; ++k)
    {
        EXPECT_EQ (record.numerator[k], fresh.analogNumerator[k]);
        EXPECT_EQ (record.denominator[k], fresh.analogDenominator[k]);
    }
}

namespace
{
// Counts reads of the stage's rate from any thread but the owner's (the applier of a publication
// reads it for the record), once the owner's thread is set.
class WatchedStage : public TestStage<3>
{
public:
    explicit WatchedStage (float rate) : TestStage<3> (rate) {}

    // Counts without locking or changing the result, so the audio thread can be observed in
    // passing. The counter is mutable because the function is const.
    float getSampleRate() const noexcept override
    {
        const auto id = owner.load();
        if (id != std::thread::id() && id != std::this_thread::get_id())
            ++foreignReads;
        return TestStage<3>::getSampleRate();
    }

    // A default-constructed id belongs to no thread; while it is set, reads are not counted, which
    // covers construction on the main thread.
    std::atomic<std::thread::id> owner{};
    mutable std::atomic<int> foreignReads{0};
};
} // namespace

TEST (FilterFactorizerWrapperConcurrency, DirectChangesOnTheOwnersThreadAreNeverReadByTheAudioThread)
{
    // The owner rewrites the stage directly and publishes, over and over, on its own thread while
    // the audio thread plays. Its next direct change starts as soon as publishCoefficients returns,
    // so the stage must have been read on the owner's thread by then: only whole records are heard.
    auto stage = std::make_unique<WatchedStage> (44100.0f);
    // Moving the unique_ptr transfers ownership and leaves the object where it is, so this
    // reference remains valid while w exists.
    auto& watched = *stage;
    watched.setPolynomials ({1000.0}, {1000.0, 1.0});
    Wrapper<3> w (std::move (stage), 1, 0, 0, 1, 1000.0);
    std::atomic<bool> stop{false};
    int torn = 0;
    std::thread audio (
        [&]
        {
            while (!stop.load())
            {
                w.processSample (0.1);
                const auto& r = w.getCurrentRecord();
                // The two accepted records differ in all three values compared, so any mixture of
                // them matches neither and is counted as torn.
                const bool low = r.numerator[0] == 1000.0 && r.denominator[0] == 1000.0 && r.denominator[1] == 1.0;
                const bool high = r.numerator[0] == 8000.0 && r.denominator[0] == 8000.0 && r.denominator[1] == 0.5;
                torn += low || high ? 0 : 1;
            }
        });
    std::thread owner (
        [&]
        {
            // Set on the owner's thread before its first change, so reads from the audio thread
            // count from then on.
            watched.owner = std::this_thread::get_id();
            for (int i = 0; i < 50000; ++i)
            {
                const bool high = i % 2 == 0;
                watched.analogNumerator[0] = watched.analogDenominator[0] = high ? 8000.0 : 1000.0;
                watched.analogDenominator[1] = high ? 0.5 : 1.0;
                w.publishCoefficients();
            }
        });
    // The owner finishes first while the audio thread is still playing; only then is the audio
    // loop told to stop. The counter torn is read after both joins.
    owner.join();
    stop = true;
    audio.join();
    EXPECT_EQ (watched.foreignReads.load(), 0);
    EXPECT_EQ (torn, 0);
}

namespace
{
// Each recomputation asks for one more change of knob 1 through the wrapper, the way a producer on
// another thread stores a request while this one is being applied.
class ChainingStage : public TestStage<3>
{
public:
    // The wrapper pointer is still null while the stage and its wrapper are being built, so no
    // request is chained at that time.
    ChainingStage() : TestStage<3> (44100.0f, cornerFormula) {}

    void computeCoefficients() override
    {
        TestStage<3>::computeCoefficients();
        if (wrapper != nullptr && chain > 0)
        {
            // Counting down before the call keeps a nested recomputation from using the same step
            // twice. From 12, the first request sees 11 and asks for 0.9, and the last sees 0 and
            // asks for 0.1.
            --chain;
            wrapper->setParameter (1, chain % 2 ? 0.9 : 0.1);
        }
    }

    Wrapper<3>* wrapper = nullptr;
    int chain = 0;
};
} // namespace

TEST (FilterFactorizerWrapper, RequestsLeftByABusyProducerAreAppliedByTheNextProcessingCall)
{
    auto stage = std::make_unique<ChainingStage>();
    auto& chaining = *stage;
    Wrapper<3> w (std::move (stage), 1, 0, 0, 1, 1000.0);
    chaining.wrapper = &w;
    // Twelve requests are more than one setParameter call works through, so some are left for the
    // processing calls.
    chaining.chain = 12;
    w.setParameter (0, 0.3);
    EXPECT_GT (chaining.chain, 0); // the caller gave up after its rounds
    for (int i = 0; i < 20 && chaining.chain > 0; ++i)
        w.processSample (0.0);
    EXPECT_EQ (chaining.chain, 0);
    settle (w);
    // The last link of the chain asked for 0.1, so this value shows that the requests were applied
    // in order and to the end.
    EXPECT_EQ (chaining.parameterValues[1], 0.1f);
    TestStage<3> fresh (44100.0f, cornerFormula);
    fresh.setParameter (0, 0.3f, true);
    fresh.setParameter (1, 0.1f, true);
    for (int k = 0; k <= 3; ++k)
        EXPECT_EQ (w.getCurrentRecord().denominator[k], fresh.analogDenominator[k]);
}

// A set published during a crossfade that ends inside a block is taken at the next sample, as the
// per-sample path takes it: blocks and samples agree bit for bit.
TEST (FilterFactorizerWrapper, BlocksTakeAWaitingSetWhereTheCrossfadeEnds)
{
    auto bySample = makeKnobWrapper<3> (gainFormula);
    auto byBlock = makeKnobWrapper<3> (gainFormula);
    std::vector<double> a, b;
    for (auto* w : {bySample.get(), byBlock.get()})
        w->setParameter (0, 0.75);
    // One sample in each wrapper starts the crossfade before the second change is published, so
    // that change has to wait. The fade then ends 440 samples later, at sample 56 of the seventh
    // block, and not on a block boundary.
    bySample->processSample (1.0);
    double first = 1.0;
    byBlock->processBlock (&first, &first, 1);
    for (auto* w : {bySample.get(), byBlock.get()})
        w->setParameter (0, 0.3);
    while (a.size() < 1280)
    {
        a.push_back (bySample->processSample (1.0));
        double block[64];
        std::fill (block, block + 64, 1.0);
        // True once for every 64 samples of the other path, so both lists grow to 1280 entries.
        if (a.size() % 64 == 1)
        {
            byBlock->processBlock (block, block, 64);
            b.insert (b.end(), block, block + 64);
        }
    }
    b.resize (a.size());
    EXPECT_EQ (a, b);
}
