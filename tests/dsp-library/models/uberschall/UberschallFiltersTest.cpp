/*
 * Checks a family of clean and lead networks in layers: knob tapers and part values, analogue
 * coefficients against closed forms and reference sets, then digital coefficients against the
 * analogue prototype. In the coefficient arrays, index k belongs to s^k. Because the bilinear
 * transform bends the frequency axis, a digital response at one frequency is compared with the
 * analogue one at its warped partner. One test goes further and measures the impulse response of
 * the wrapped cascades, which also covers the factorisation into sections.
 */
#include "dsp-library/models/uberschall/UberschallFilters.h"

#include "dsp-library/filters/FilterFactorizerWrapper.h"
#include "tests/dsp-library/filters/FilterTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace VantorLib;
using VantorTest::analogResponse;
using VantorTest::Complex;
using VantorTest::digitalResponse;

namespace
{
constexpr float rate = 176400.0f;
// Source resistances used to build the networks. The first serves both first interstages and the
// clean tone stack as well.
constexpr double firstStageOut = 46391.75257731959, leadSecondOut = 38461.53846153846;
constexpr double leadThirdOut = 67226.0, followerOut = 1680.37;

double db (Complex h) { return 20.0 * std::log10 (std::abs (h)); }

// The digital response at w against the analogue one at the bilinear transform's frequency for w
// (K = 2 rate in single precision, as the transform uses it).
template<typename Filter>
double largestBilinearError (const Filter& f)
{
    const double k = (double)(2.0f * f.getSampleRate());
    double worst = 0.0;
    // Steps of 5 % give about 140 points over the three decades.
    for (double hz = 20.0; hz <= 20000.0; hz *= 1.05)
    {
        const double w = 2.0 * M_PI * hz / f.getSampleRate();
        // At 20 kHz the tangent gives about 131,000 rad/s, or 20.9 kHz on the analogue axis.
        // Comparing both sides at 20 kHz would count this shift as an error.
        const double omega = k * std::tan (w / 2.0);
        const Complex a = analogResponse (f.analogDenominator, f.analogNumerator, Filter::order, omega);
        const Complex d = digitalResponse (f.digitalDenominator, f.digitalNumerator, Filter::order, w);
        // Only levels are compared, so a phase difference, or a sign lost between the two forms,
        // does not show here.
        worst = std::max (worst, std::abs (db (d) - db (a)));
    }
    return worst;
}
} // namespace

TEST (UberschallFilters, PotTapersAndClamps)
{
    struct Case
    {
        // The audio values follow k / (5.5 - 4.5 k): 0.5 / 3.25 = 0.1538 and 0.25 / 4.375 =
        // 0.0571. Both tapers are held between 0.005 and 0.995. NaN ends at the upper limit, not
        // the lower one, and callers still get a finite part value.
        float knob, audio, linear;
    } cases[] = {
        {0.5f, 0.15384616f, 0.5f},  {0.0f, 0.005f, 0.005f}, {1.0f, 0.995f, 0.995f},
        {-3.0f, 0.005f, 0.005f},    {0.25f, 0.25f / 4.375f, 0.25f},
        {std::numeric_limits<float>::quiet_NaN(), 0.995f, 0.995f},
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (uberschallAudioTaper (c.knob), c.audio) << c.knob;
        EXPECT_FLOAT_EQ (uberschallLinearTaper (c.knob), c.linear) << c.knob;
    }
    // EXPECT_FLOAT_EQ above accepts a few units in the last place; this one asks for the exact
    // single-precision quotient.
    EXPECT_EQ (uberschallAudioTaper (0.5f), 0.5f / 3.25f);
}

TEST (UberschallFilters, PowerAmpPartsFollowTheirKnobs)
{
    EXPECT_NEAR (uberschallPresenceResistance (0.0f), 1626.61, 0.005);
    EXPECT_NEAR (uberschallPresenceResistance (1.0f), 12.47, 0.005);
    // This is 220000 times the taper in single precision. With an exact 2/13 it would be
    // 33846.1538, which the bound of 0.0005 rejects, so moving the taper to double fails here.
    EXPECT_NEAR (uberschallPowerAmpFeedbackResistance (0.5f), 33846.155, 0.0005);
}

TEST (UberschallFilters, PowerAmpResponsesInvertAtEveryPresence)
{
    for (float presence : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f})
    {
        UberschallLinearizedPowerAmpClean clean (70000.0, rate);
        UberschallLinearizedPowerAmpLead lead (70000.0, rate);
        clean.setParameter (0, presence, true);
        lead.setParameter (0, presence, true);
        EXPECT_LT (clean.analogNumerator[0] / clean.analogDenominator[0], 0.0) << presence;
        EXPECT_LT (lead.analogNumerator[0] / lead.analogDenominator[0], 0.0) << presence;
        // The product is negative only if both terms are nonzero with opposite signs. The quotient
        // alone would also accept a zero denominator, which gives minus infinity.
        EXPECT_LT (clean.analogNumerator[0] * clean.analogDenominator[0], 0.0);
        // With no s^7 term on top of a seventh-order denominator, the gain falls to zero at high
        // frequencies.
        EXPECT_EQ (clean.analogNumerator[7], 0.0);
        EXPECT_EQ (lead.analogNumerator[7], 0.0);
    }
}

TEST (UberschallFilters, PowerAmpTopCoefficientsAreTheirClosedForms)
{
    // r = 70 kΩ, h and f at the knobs' mid positions.
    const double r = 70000.0, h = uberschallPresenceResistance (0.5f), f = uberschallPowerAmpFeedbackResistance (0.5f);
    // Seventh order, so eight coefficients each. The static function fills them straight from the
    // three resistances, with no filter object or sample rate involved.
    double den[8], num[8];
    UberschallLinearizedPowerAmpClean::analogCoefficients (r, h, f, den, num);
    EXPECT_DOUBLE_EQ (den[7], 2.944321191996286e-16 * r * h * f);
    EXPECT_DOUBLE_EQ (den[6], 1.256243708585081e-4 * r * h + 1.285686920505045e-4 * r * f +
                                  1.256243708585081e-4 * h * f + 8.656420531903464e-7 * r * h * f);
    EXPECT_DOUBLE_EQ (num[6], 2.944321191996285e-6 * h * f);
    UberschallLinearizedPowerAmpLead::analogCoefficients (r, h, f, den, num);
    // The lead set has a negative s^7 term where the clean one is positive. The overall sign of a
    // set is therefore free, and only the quotient of numerator and denominator tells whether the
    // stage inverts.
    EXPECT_DOUBLE_EQ (den[7], -3.619782721784334e-11 * r * h * f);
    EXPECT_DOUBLE_EQ (num[0], 2.63816036902903e35 * f + 2.641924121125124e31 * h * f);
}

TEST (UberschallFilters, FixedNumeratorsDoNotDependOnTheSource)
{
    auto check = [] (auto make, const char* name) {
        // The filter classes differ, so each caller passes a factory, and the same class is built
        // for two sources far apart.
        auto a = make (1000.0), b = make (90000.0);
        // Dereferencing the pointer yields a reference type, which has no members to name, so the
        // reference is removed before order is read.
        constexpr int n = std::remove_reference_t<decltype (*a)>::order;
        // Guards against a hollow pass: if the source resistance were ignored altogether, the
        // numerators would agree as well. At least one denominator term has to differ.
        bool denominatorMoved = false;
        for (int k = 0; k <= n; ++k)
        {
            EXPECT_EQ (a->analogNumerator[k], b->analogNumerator[k]) << name << " s^" << k;
            denominatorMoved = denominatorMoved || a->analogDenominator[k] != b->analogDenominator[k];
        }
        EXPECT_TRUE (denominatorMoved) << name;
    };
    check ([] (double rs) { return std::make_unique<UberschallInputFilter> (rs, rate); }, "input");
    check ([] (double rs) { return std::make_unique<UberschallInterstage23Lead> (rs, rate); }, "23");
    check ([] (double rs) { return std::make_unique<UberschallInterstage34Lead> (rs, rate); }, "34");
}

TEST (UberschallFilters, VanishingCoefficientsStayZero)
{
    UberschallInterstage12Lead lead12 (firstStageOut, rate);
    UberschallTonestackClean clean (firstStageOut, rate);
    UberschallTonestackLead lead (followerOut, rate);
    UberschallInterstage34Lead i34 (leadThirdOut, rate);
    for (float k : {0.0f, 0.5f, 1.0f})
    {
        lead12.setParameter (0, k, true);
        for (int i = 0; i < 4; ++i)
            clean.setParameter (i, k, true);
        for (int i = 0; i < 5; ++i)
            lead.setParameter (i, k, true);
        EXPECT_EQ (lead12.analogNumerator[0], 0.0);
        // With both the constant and the s term gone, the response rises as s^2 from DC.
        EXPECT_EQ (lead12.analogNumerator[1], 0.0);
        EXPECT_EQ (lead12.analogNumerator[6], 0.0);
        EXPECT_EQ (clean.analogNumerator[0], 0.0);
        EXPECT_EQ (lead.analogNumerator[0], 0.0);
        // Numerator and denominator both lose their s^5 term, so this stack behaves as fourth
        // order at each of the three positions although its arrays are sized for five.
        EXPECT_EQ (lead.analogNumerator[5], 0.0);
        EXPECT_EQ (lead.analogDenominator[5], 0.0);
    }
    // Checked once and outside the loop, since no parameter is set on this network.
    EXPECT_EQ (i34.analogNumerator[0], 0.0);
    EXPECT_EQ (i34.analogNumerator[3], 0.0);
}

// Every network's digital response against its analogue prototype on the bilinear axis,
// 20 Hz to 20 kHz at 176.4 kHz, at a table of knob positions.
TEST (UberschallFilters, DigitalResponsesFollowTheirPrototypes)
{
    const float positions[] = {0.0f, 0.3f, 0.5f, 1.0f};
    EXPECT_LT (largestBilinearError (UberschallInputFilter (5000.0, rate)), 0.1);
    EXPECT_LT (largestBilinearError (UberschallInterstage23Lead (leadSecondOut, rate)), 0.1);
    EXPECT_LT (largestBilinearError (UberschallInterstage34Lead (leadThirdOut, rate)), 0.1);
    // All knobs set on a network move together, and new filters are built for every position so
    // that nothing carries over from the one before.
    for (float k : positions)
    {
        UberschallInterstage12Clean i12c (firstStageOut, rate);
        UberschallInterstage12Lead i12l (firstStageOut, rate);
        UberschallTonestackClean tc (firstStageOut, rate);
        UberschallTonestackLead tl (followerOut, rate);
        UberschallLinearizedPowerAmpClean pc (70000.0, rate);
        UberschallLinearizedPowerAmpLead pl (70000.0, rate);
        for (int i = 0; i < 2; ++i)
            i12c.setParameter (i, k, true);
        i12l.setParameter (0, k, true);
        for (int i = 0; i < 4; ++i)
            tc.setParameter (i, k, true);
        for (int i = 0; i < 5; ++i)
            tl.setParameter (i, k, true);
        // On the power amps only parameter 0 moves; the other values stay as constructed.
        pc.setParameter (0, k, true);
        pl.setParameter (0, k, true);
        EXPECT_LT (largestBilinearError (i12c), 0.1) << k;
        EXPECT_LT (largestBilinearError (i12l), 0.1) << k;
        EXPECT_LT (largestBilinearError (tc), 0.1) << k;
        EXPECT_LT (largestBilinearError (tl), 0.1) << k;
        EXPECT_LT (largestBilinearError (pc), 0.1) << k;
        EXPECT_LT (largestBilinearError (pl), 0.1) << k;
    }
}

// The wrapped networks as the model plays them: the factorised cascade's measured response (its
// impulse response transformed at each frequency) against the analogue prototype.
TEST (UberschallFilters, WrappedCascadesFollowTheirPrototypes)
{
    auto check = [] (auto wrapper, const char* name) {
        const auto& f = wrapper->getFilter();
        constexpr int order = std::remove_reference_t<decltype (f)>::order;
        // 262144 samples are about 1.5 s at 176.4 kHz. The response has to have died away by then,
        // because a cut-off tail would falsify the sums, most of all at 20 Hz.
        const int length = 1 << 18;
        std::vector<double> h ((size_t)length);
        // A single 1 followed by zeros: the outputs are the impulse response of the whole cascade.
        // No knob was changed, so no fade runs into it.
        for (int n = 0; n < length; ++n)
            h[(size_t)n] = wrapper->processSample (n == 0 ? 1.0 : 0.0);
        const double k = (double)(2.0f * rate);
        for (double hz : {20.0, 50.0, 100.0, 300.0, 1000.0, 3000.0, 8000.0, 20000.0})
        {
            const double w = 2.0 * M_PI * hz / rate;
            Complex sum = 0.0;
            // One bin of a Fourier transform, summed directly: each sample is turned by -w n,
            // which gives the response at exactly w instead of at the nearest bin of an FFT.
            for (int n = 0; n < length; ++n)
                sum += h[(size_t)n] * std::polar (1.0, -w * n);
            const Complex a = analogResponse (f.analogDenominator, f.analogNumerator, order, k * std::tan (w / 2.0));
            EXPECT_NEAR (db (sum), db (a), 0.1) << name << " at " << hz << " Hz";
        }
    };
    auto wrap = [] (auto filter) {
        using F = typename decltype (filter)::element_type;
        // The wrapper takes over the filter, and its order comes from the class itself, so a
        // network cannot be wrapped with the wrong number of sections.
        return std::make_unique<FilterFactorizerWrapper<double, F, F::order>> (std::move (filter), 1, 0, 0, 1, 1000.0,
                                                                                false);
    };
    check (wrap (std::make_unique<UberschallInterstage12Lead> (firstStageOut, rate)), "interstage 12 lead");
    check (wrap (std::make_unique<UberschallTonestackClean> (firstStageOut, rate)), "clean tone stack");
    check (wrap (std::make_unique<UberschallTonestackLead> (followerOut, rate)), "lead tone stack");
    check (wrap (std::make_unique<UberschallLinearizedPowerAmpClean> (70000.0, rate)), "clean power amp");
    check (wrap (std::make_unique<UberschallLinearizedPowerAmpLead> (70000.0, rate)), "lead power amp");
}

// The lead stack against its reference set at knobs 0.5 and "Lead Shape" 0, Rs = 1680.37 Ω: every
// coefficient to its printed digits (the constant term of the denominator within 3e-8).
TEST (UberschallFilters, LeadToneStackReproducesItsReferenceSet)
{
    UberschallTonestackLead stack (1680.37, rate);
    // Only this knob is moved, so the others must still be constructed at 0.5 for the reference
    // set to apply.
    stack.setParameter (4, 0.0f, true);
    const double den[] = {1.79751806e18, 1.55831308e16, 1.26391419e13, 1.40586636e9, 1374.99131, 0.0};
    const double num[] = {0.0, 1.4288248e15, 5.65217604e11, 64834828.2, 14.8778317, 0.0};
    for (int k = 0; k <= 5; ++k)
    {
        // The tolerance scales with the reference value, so it is 0 where the reference is 0 and
        // the s^5 terms must vanish exactly.
        EXPECT_NEAR (stack.analogDenominator[k], den[k], 3e-8 * den[k]) << "s^" << k;
        EXPECT_NEAR (stack.analogNumerator[k], num[k], 3e-8 * num[k]) << "s^" << k;
    }
}

// The lead first interstage against its reference set at "Lead Gain" 0.5, Rs = Rout(first stage):
// every coefficient to its printed digits, with no normalisation (the s^0 term of the denominator is
// the constant the triode load gives).
TEST (UberschallFilters, LeadFirstInterstageReproducesItsReferenceSet)
{
    const UberschallInterstage12Lead lead12 (firstStageOut, rate);
    const double den[] = {378233.333, 2963.24683, 5.90820128, 0.00239378609, 2.021399e-7, 4.61364466e-12, 1.64704401e-17};
    const double num[] = {0.0, 0.0, 0.0936957394, 8.1573417e-5, 1.76731977e-8, 1.43045384e-15, 0.0};
    for (int k = 0; k <= 6; ++k)
    {
        // Rounding to nine digits moves a value by at most 5e-9 of itself, the worst case being a
        // leading digit of 1.
        EXPECT_NEAR (lead12.analogDenominator[k], den[k], 5e-9 * den[k]) << "s^" << k;
        EXPECT_NEAR (lead12.analogNumerator[k], num[k], 5e-9 * num[k]) << "s^" << k;
    }
    UberschallInterstage12Lead other (2.0 * firstStageOut, rate);
    // Source and knob both differ from the first filter, yet the constant term must stay 1134700 /
    // 3 = 378233.333, so it depends on neither.
    other.setParameter (0, 0.9f, true);
    EXPECT_DOUBLE_EQ (other.analogDenominator[0], 1134700.0 / 3.0);
}

namespace
{
// N is taken from the reference arrays and stands for the order plus one. The two pointers carry
// no length, so they must have at least N values behind them.
template <size_t N>
double largestLogDeviation (const double* den, const double* num, const double (&refDen)[N], const double (&refNum)[N])
{
    auto eval = [] (const double* c, std::complex<double> s) {
        std::complex<double> sum = 0.0;
        // The index is tested before it is decremented, so the unsigned counter runs from N - 1
        // down to 0 and stops without wrapping into the body.
        for (size_t k = N; k-- > 0;)
            sum = sum * s + c[k];
        return sum;
    };
    double worst = 0.0;
    for (int k = 0; k <= 200; ++k)
    {
        // 201 points with equal ratios: k = 0 is 20 Hz, k = 100 about 632 Hz, and k = 200 is 20
        // kHz.
        const std::complex<double> s (0.0, 2.0 * M_PI * 20.0 * std::pow (1000.0, k / 200.0));
        // A factor common to numerator and denominator cancels in each quotient, so the two sets
        // may be scaled differently and still agree.
        const auto ratio = (eval (num, s) / eval (den, s)) / (eval (refNum, s) / eval (refDen, s));
        // The real part of the logarithm is the level difference in nepers and the imaginary part
        // is the phase difference in radians, so its magnitude bounds both at once.
        worst = std::max (worst, std::abs (std::log (ratio)));
    }
    return worst;
}
} // namespace

// The clean first interstage against its reference set at knobs 0.5 and 0.5, Rs = Rout(first
// stage): every coefficient to its printed digits, with no normalisation.
TEST (UberschallFilters, CleanFirstInterstageReproducesItsReferenceSet)
{
    const UberschallInterstage12Clean i12 (firstStageOut, rate);
    const double den[] = {2.69946764e17, 2.44959074e15, 3.85111193e12, 414790299, 16146.4463, 0.261339119,
                          1.48473459e-6, 4.88208919e-13};
    // The s^7 term is not zero here: at the top the gain settles near 6.23e-15 / 4.88e-13 = 0.013
    // instead of falling to nothing.
    const double num[] = {1.36222728e15, 1.50123138e13, 3.96204874e10, 12317714.6, 891.221374, 0.0203819024,
                          7.83289321e-8, 6.22658144e-15};
    for (int k = 0; k <= 7; ++k)
    {
        EXPECT_NEAR (i12.analogDenominator[k], den[k], 5e-9 * den[k]) << "s^" << k;
        EXPECT_NEAR (i12.analogNumerator[k], num[k], 5e-9 * num[k]) << "s^" << k;
    }
}

// The clean stack against its reference set (all knobs 0.5, Rs = Rout(clean second stage)): its
// response within the fit's bound from 20 Hz to 20 kHz (nepers: 1.7e-2 is 0.15 dB).
TEST (UberschallFilters, CleanToneStackFollowsItsReferenceResponse)
{
    const UberschallTonestackClean stack (firstStageOut, rate);
    const double denTs[] = {1.45486659e11, 1.99682885e9, 3750733.68, 966.059592, 0.0651667052, 1.41415006e-6,
                            6.27242375e-12};
    const double numTs[] = {0.0, 64404946.1, 33762.2465, 6.60873637, 0.000533137673, 1.37043314e-8, 2.56325155e-15};
    // The response is compared instead of the coefficients, so single terms may differ from the
    // reference as long as the curve stays within the bound.
    EXPECT_LT (largestLogDeviation (stack.analogDenominator, stack.analogNumerator, denTs, numTs), 1.7e-2);
}

// The clean stack's simple zeros are its parts' own at every presence position: the presence
// control with its 2.2 nF, and 470 kOhm with 100 pF.
TEST (UberschallFilters, CleanToneStackKeepsItsPresenceAndShelfZeros)
{
    UberschallTonestackClean stack (firstStageOut, rate);
    for (float k : {0.0f, 0.5f, 1.0f})
    {
        stack.setParameter (2, k, true);
        // At k = 0.5 this is 33846 + 22000 = 55846 Ω, which with 2.2 nF puts the zero at about
        // -8139 rad/s.
        const double presence = (double)uberschallAudioTaper (k) * 220000.0 + 22000.0;
        // The second zero, 1 / 4.7e-5 or about -21277 rad/s, does not involve the knob and has to
        // stay in place throughout.
        for (double s : {-1.0 / (presence * 2.2e-9), -1.0 / (470000.0 * 1e-10)})
        {
            // At a zero the terms cancel, so the remainder needs a scale. size adds up the same
            // terms by magnitude and shows how large they were before cancelling.
            double value = 0.0, size = 0.0;
            for (int i = 6; i >= 0; --i)
            {
                value = value * s + stack.analogNumerator[i];
                size = size * std::abs (s) + std::abs (stack.analogNumerator[i]);
            }
            EXPECT_LT (std::abs (value), 1e-9 * size) << k << " at " << s;
        }
    }
}
