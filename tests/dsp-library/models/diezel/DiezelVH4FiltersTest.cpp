/*
 * Checks the amp's filters in three layers. Analogue coefficients and magnitudes are compared with
 * reference tables while the knobs move; digital responses are then compared with their analogue
 * prototypes at the frequency the bilinear transform assigns; last come the wrappers that run the
 * filters, through impulse responses and the timing of the parameter glide. Reference polynomials
 * are matched up to a common factor, because scaling numerator and denominator together leaves the
 * response unchanged. The tests rely on setKnob bringing the coefficients up to date at once.
 */
#include "dsp-library/models/diezel/DiezelVH4Filters.h"

#include "dsp-library/filters/FilterFactorizerWrapper.h"
#include "dsp-library/filters/FilterParameterChangeSmoother.h"
#include "dsp-library/models/common/HighGainKnobs.h"
#include "tests/dsp-library/filters/FilterTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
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
// 120 k in parallel with 62.5 k, about 41.1 k, the source resistance given to the interstage and
// tone stack filters.
constexpr double rout = 120000.0 * 62500.0 / 182500.0;

double db (Complex h) { return 20.0 * std::log10 (std::abs (h)); }

// This analogResponse takes the denominator before the numerator and an angular frequency, so
// hertz are converted here. Swapping the arrays would still compile and return the reciprocal.
template<typename Filter>
double magnitude (const Filter& f, double hz)
{
    return std::abs (analogResponse (f.analogDenominator, f.analogNumerator, Filter::order, 2.0 * M_PI * hz));
}

// The digital response against the analogue one at the bilinear transform's frequency, 20 Hz-20 kHz.
template<typename Filter>
double largestBilinearError (const Filter& f)
{
    // The transform maps digital frequency w to k tan(w / 2) with k = 2 x rate. At 176.4 kHz, 20
    // kHz lands on about 20.9 kHz of the prototype, so comparing both at the same hertz would
    // report the warping as an error.
    const double k = (double)(2.0f * f.getSampleRate());
    double worst = 0.0;
    // Steps of 5 % give about 142 points, evenly spread in pitch.
    for (double hz = 20.0; hz <= 20000.0; hz *= 1.05)
    {
        const double w = 2.0 * M_PI * hz / f.getSampleRate();
        const Complex a = analogResponse (f.analogDenominator, f.analogNumerator, Filter::order, k * std::tan (w / 2.0));
        const Complex d = digitalResponse (f.digitalDenominator, f.digitalNumerator, Filter::order, w);
        worst = std::max (worst, std::abs (db (d) - db (a)));
    }
    return worst;
}

// Callers read the coefficients directly after this call, without processing a sample in between.
template<typename Filter>
void setKnob (Filter& f, int knob, float value)
{
    f.setParameter (knob, value, true);
}
} // namespace

TEST (DiezelVH4Filters, KnobLaws)
{
    // Fits t / (t + 12 (1 - t)): at 0.5 that is 0.5 / 6.5, about 0.077. The ends are held to 0.005
    // and 0.995, so neither part of a pot reaches zero ohms.
    EXPECT_FLOAT_EQ (HighGainKnobs::taper (0.5f, 12.0f), 0.5f / 6.5f);
    EXPECT_FLOAT_EQ (HighGainKnobs::taper (1.0f, 12.0f), 0.995f);
    EXPECT_FLOAT_EQ (HighGainKnobs::taper (0.0f, 12.0f), 0.005f);
    EXPECT_FALSE (HighGainKnobs::switchOn (0.4999f));
    EXPECT_TRUE (HighGainKnobs::switchOn (0.5f));
    EXPECT_TRUE (HighGainKnobs::switchOn (1.0f));
}

TEST (DiezelVH4Filters, InputFilterReferences)
{
    DiezelVH4InputFilter f (5000.0, rate);
    const double den[] = {3.833815645e+11, 1.655167427e+10, 21948.3508, 0.000750483871};
    const double num[] = {3.814741935e+11, 1.646901774e+10, 1500.967742, 0};
    for (int k = 0; k <= 3; ++k)
    {
        EXPECT_NEAR (f.analogDenominator[k], den[k], 1e-9 * std::abs (den[k])) << k;
        // The last reference is 0, where a purely relative tolerance would be 0 too; the 1e-30
        // keeps the bound above zero.
        EXPECT_NEAR (f.analogNumerator[k], num[k], 1e-9 * std::abs (num[k]) + 1e-30) << k;
    }
    // Doubling the first constructor argument doubles the top coefficient, 0.000750483871 to
    // 0.001500967742, while the constant term grows by only about 0.5 %.
    DiezelVH4InputFilter ten (10000.0, rate);
    const double den10[] = {3.852889355e+11, 1.66343308e+10, 42395.73387, 0.001500967742};
    for (int k = 0; k <= 3; ++k)
        EXPECT_NEAR (ten.analogDenominator[k], den10[k], 1e-9 * den10[k]) << k;
    EXPECT_NEAR (f.analogNumerator[0] / f.analogDenominator[0], 0.99502, 1e-5);
    EXPECT_NEAR (magnitude (f, 1000.0), 0.995, 5e-4);
    EXPECT_NEAR (magnitude (f, 10000.0), 0.992, 5e-4);
}

// Magnitudes at 1 kHz against the knob, and e = t x pot at the clamped ends.
TEST (DiezelVH4Filters, GainStagesFollowTheirKnobs)
{
    DiezelVH4Interstage12Channel2 ch2 (rout, rate);
    DiezelVH4Interstage12Channel3 ch3 (rout, rate);
    struct Case
    {
        float knob;
        double ch2, ch3;
    } cases[] = {{0.0f, 0.00151, 0.00451}, {0.5f, 0.0226, 0.0650}, {1.0f, 0.200, 0.452}};
    for (const auto& c : cases)
    {
        setKnob (ch2, 0, c.knob);
        setKnob (ch3, 0, c.knob);
        EXPECT_NEAR (magnitude (ch2, 1000.0), c.ch2, 0.005 * c.ch2) << c.knob;
        EXPECT_NEAR (magnitude (ch3, 1000.0), c.ch3, 0.005 * c.ch3) << c.knob;
        // A zero constant term means no DC passes from one stage to the next, whatever the knob
        // says.
        EXPECT_EQ (ch2.analogNumerator[0], 0.0);
        EXPECT_EQ (ch3.analogNumerator[0], 0.0);
    }
    setKnob (ch2, 0, 1.0f);
    // The factor 497500 is the clamped taper times the pot: 0.995 x 500000.
    EXPECT_NEAR (ch2.analogNumerator[1], 524.3102857 * 497500.0, 1e-6 * ch2.analogNumerator[1]);
}

TEST (DiezelVH4Filters, BrightSwitchAndBandPass)
{
    DiezelVH4Interstage23Channel2 bright (rout, rate);
    struct Case
    {
        double hz, off, on;
    } cases[] = {{100.0, 0.506, 0.498}, {1000.0, 0.461, 0.582}, {3000.0, 0.286, 0.558}, {10000.0, 0.101, 0.296}};
    // Two values on either side of 0.5 show that the knob acts as a switch: 0 and 0.4999 must give
    // the same curve, and so must 0.5 and 1.
    for (float knob : {0.0f, 0.4999f, 0.5f, 1.0f})
    {
        setKnob (bright, 0, knob);
        for (const auto& c : cases)
        {
            // Switched on, the filter is slightly lower at 100 Hz but almost three times higher at
            // 10 kHz, 0.296 against 0.101.
            const double expected = knob >= 0.5f ? c.on : c.off;
            EXPECT_NEAR (magnitude (bright, c.hz), expected, 0.005 * expected) << knob << " " << c.hz;
        }
    }
    DiezelVH4Interstage23Channel3 bp (rout, rate);
    // The references have three decimals, so 0.090 may be off by 0.0005, or 0.56 %. That is why
    // the tolerance is 0.6 %.
    const double hz[] = {20, 100, 1000, 5000, 20000}, mag[] = {0.281, 0.775, 0.816, 0.337, 0.090};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR (magnitude (bp, hz[i]), mag[i], 0.006 * mag[i]) << hz[i];
}

// The listed magnitudes, one knob moved from 0.5 at a time.
struct StackRow
{
    // -1 stands for no knob moved, the row with all knobs at 0.5.
    int knob;
    float value;
    // One magnitude for each frequency in worstLogError's list, in the same order.
    double mag[6];
};

// Returns the largest |ln(measured / listed)| over all rows and frequencies. For small errors this
// is the relative error, so 6e-4 means about 0.06 %, and too high or too low counts alike. All
// knobs go back to 0.5 before a row moves its own, so rows do not depend on their order.
template<typename Filter>
double worstLogError (Filter& f, const std::vector<StackRow>& rows, int numKnobs)
{
    const double hz[] = {50, 100, 300, 1000, 3000, 10000};
    double worst = 0.0;
    for (const auto& r : rows)
    {
        for (int k = 0; k < numKnobs; ++k)
            setKnob (f, k, 0.5f);
        if (r.knob >= 0)
            setKnob (f, r.knob, r.value);
        for (int i = 0; i < 6; ++i)
            worst = std::max (worst, std::abs (std::log (magnitude (f, hz[i]) / r.mag[i])));
    }
    // Leaves the filter at its middle setting, which callers count on when they go on measuring
    // it.
    for (int k = 0; k < numKnobs; ++k)
        setKnob (f, k, 0.5f);
    return worst;
}

// Both channels at all knobs 0.5: every reference coefficient, up to one common factor.
TEST (DiezelVH4Filters, ToneStackReferenceCoefficients)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<ParametricIIRFilter<double, 6, 4, TDFII>> filter;
        double den[7], num[7];
    } cases[] = {
        {"channel 2", std::make_unique<DiezelVH4TonestackChannel2> (rout, rate),
         {3.029568951e+11, 4.538145891e+12, 4.438424141e+11, 2795100199, 2780672.664, 329.6954252, 0.00283248733},
         {0, 0, 16789975.25, 78919496.98, 31075.87078, 5.898459815, 8.732387475e-07}},
        {"channel 3", std::make_unique<DiezelVH4TonestackChannel3> (rout, rate),
         {3.074054338e+11, 4.604814137e+12, 4.508276573e+11, 2875722991, 2927862.723, 380.2205129, 0.003292133505},
         {0, 0, 17218817.14, 80935967.04, 35367.81737, 7.076159025, 1.047633422e-06}},
    };
    for (const auto& c : cases)
    {
        const auto& f = *c.filter;
        // Fixes the free common factor from the constant term of the denominator. The numerator
        // uses the same factor, so an error in overall gain still shows.
        const double scale = c.den[0] / f.analogDenominator[0];
        for (int k = 0; k <= 6; ++k)
        {
            // The highest powers carry the fitted grid load: 4e-5 from the references.
            EXPECT_NEAR (f.analogDenominator[k] * scale, c.den[k], (k < 3 ? 1e-6 : 1e-4) * c.den[k]) << c.name << " " << k;
            // The two lowest numerator terms must be exactly zero: the response starts with s
            // squared and so falls towards DC at 12 dB per octave.
            if (k < 2)
                EXPECT_EQ (f.analogNumerator[k], 0.0) << c.name;
            else
                EXPECT_NEAR (f.analogNumerator[k] * scale, c.num[k], (k < 5 ? 1e-6 : 1e-5) * c.num[k]) << c.name << " " << k;
        }
    }
}

TEST (DiezelVH4Filters, ToneStackListedMagnitudes)
{
    const std::vector<StackRow> rows = {
        {-1, 0.5f, {0.0285, 0.02773, 0.01571, 0.01269, 0.01762, 0.0166}},
        {0, 0.0f, {0.009384, 0.01131, 0.01236, 0.01457, 0.01792, 0.01662}},
        {0, 1.0f, {0.04221, 0.03348, 0.01488, 0.0124, 0.01759, 0.0166}},
        {1, 0.0f, {0.02748, 0.02676, 0.01342, 0.006341, 0.01172, 0.01144}},
        {1, 1.0f, {0.02953, 0.02897, 0.01884, 0.01767, 0.02224, 0.02061}},
        {2, 0.0f, {0.03109, 0.0306, 0.0186, 0.0102, 0.00846, 0.007202}},
        {2, 1.0f, {0.02636, 0.02537, 0.01361, 0.01745, 0.02841, 0.02756}},
    };
    DiezelVH4TonestackChannel2 f (rout, rate);
    // Four listed digits can be off by half a unit in the last: 0.000005 in 0.01020 is 4.9e-4,
    // just inside the limit.
    EXPECT_LT (worstLogError (f, rows, 4), 6e-4); // the listed digits
    // The volume at its ends: exact at low frequencies; the grid load fitted at 0.5 leaves the top
    // octaves a little off (most at volume 1, where the wiper's source resistance is highest).
    EXPECT_LT (worstLogError (f, {{3, 0.0f, {0.0009263, 0.0009013, 0.0005107, 0.0004132, 0.0005811, 0.0006221}}}, 4),
               5e-3);
    EXPECT_LT (worstLogError (f, {{3, 1.0f, {0.1842, 0.1792, 0.1012, 0.08022, 0.09896, 0.05653}}}, 4), 0.085);
    // The wide limit of 0.085 above covers six frequencies at once. These two checks show that the
    // deviation sits at the top: 100 Hz still agrees within 1e-4 and 1 kHz within 0.6 %.
    setKnob (f, 3, 1.0f);
    EXPECT_NEAR (magnitude (f, 100.0), 0.1792, 1e-4);
    EXPECT_NEAR (magnitude (f, 1000.0), 0.08022, 0.006 * 0.08022);
    // The volume has to be back at 0.5 here, because f serves as the reference for channel 3
    // below.
    setKnob (f, 3, 0.5f);

    // Channel 3 where it differs from channel 2 by more than 5 %.
    DiezelVH4TonestackChannel3 g (rout, rate);
    EXPECT_GT (magnitude (g, 1000.0), 1.09 * magnitude (f, 1000.0)); // 0.01398 against 0.01269
    struct Point
    {
        int knob;
        float value;
        double hz, mag;
    } channel3[] = {{-1, 0.5f, 1000, 0.01398}, {-1, 0.5f, 3000, 0.0185}, {0, 0.0f, 50, 0.01022},
                    {0, 0.0f, 100, 0.01226},  {0, 0.0f, 300, 0.01337},   {0, 0.0f, 1000, 0.01571},
                    {0, 1.0f, 1000, 0.01371}, {0, 1.0f, 3000, 0.01847},  {1, 0.0f, 1000, 0.007035},
                    {1, 1.0f, 1000, 0.01927}, {1, 1.0f, 3000, 0.02343},  {2, 0.0f, 1000, 0.01092},
                    {2, 0.0f, 3000, 0.009302}, {2, 0.0f, 10000, 0.007969}, {3, 0.0f, 1000, 0.000455},
                    {3, 0.0f, 3000, 0.0006102}, {3, 1.0f, 1000, 0.08827}};
    for (const auto& p : channel3)
    {
        for (int k = 0; k < 4; ++k)
            setKnob (g, k, 0.5f);
        if (p.knob >= 0)
            setKnob (g, p.knob, p.value);
        // Volume at 1 gets ten times the tolerance, for the same grid load fit as in channel 2.
        const double tolerance = p.knob == 3 && p.value == 1.0f ? 0.006 : 6e-4;
        EXPECT_NEAR (magnitude (g, p.hz), p.mag, tolerance * p.mag) << p.knob << " " << p.value << " " << p.hz;
    }
}

// The phase inverter, power stage, feedback network and deep branch of the derivation: a fit that
// reproduces the printed coefficients up to one common factor (within 5e-4), every listed
// magnitude to its rounding, the response at all knobs 0.5 from 0.1 rad/s to 1e13 rad/s, and DC.
TEST (DiezelVH4Filters, PowerAmpInvertsAndFollowsItsKnobs)
{
    DiezelVH4LinearizedPowerAmp f (1000.0, rate);
    // 4.76200793 / -2.202710663 = -2.162: the stage inverts. The magnitude rows further down
    // cannot see the sign, so it is checked here.
    EXPECT_NEAR (f.analogNumerator[0] / f.analogDenominator[0], -2.162, 0.001);
    const double den[] = {-2.202710663e+35, -1.312620364e+34, -1.375800305e+32, -4.257570932e+27,
                          -2.117766211e+22, -3.281530922e+15, -3857.990019};
    // The sign change between the fifth and sixth terms is part of the response: it gives the
    // numerator one positive real root. The two negative values must keep their sign.
    const double num[] = {4.76200793e+35, 3.095646411e+34, 3.510361933e+32, 8.196491024e+27,
                          1.224687223e+21, -1.269750405e+13, -10.73792213};
    const double scale = den[0] / f.analogDenominator[0];
    for (int k = 0; k <= 6; ++k)
    {
        EXPECT_NEAR (f.analogDenominator[k] * scale, den[k], 5e-4 * std::abs (den[k])) << k;
        EXPECT_NEAR (f.analogNumerator[k] * scale, num[k], 5e-4 * std::abs (num[k])) << k;
    }
    for (double w = 0.1; w <= 1e13; w *= 1.5)
    {
        // Dividing the two responses cancels the agreement and leaves only the deviation, in size
        // and in phase. Each response is a ratio itself, so the common factor drops out without
        // scale. Steps of 1.5 cover the 14 decades in about 80 points.
        const Complex r = analogResponse (f.analogDenominator, f.analogNumerator, 6, w) / analogResponse (den, num, 6, w);
        EXPECT_LT (std::abs (std::log (std::abs (r))), 3e-4) << w;
        EXPECT_LT (std::abs (std::arg (r)), 3e-4) << w;
    }
    const std::vector<StackRow> rows = {
        {-1, 0.5f, {2.543, 2.551, 2.553, 2.548, 2.509, 2.281}},
        {0, 0.0f, {0.08661, 0.08689, 0.08697, 0.08688, 0.0862, 0.08379}},
        {0, 1.0f, {16.57, 16.62, 16.64, 16.61, 16.38, 15.14}},
        {1, 0.0f, {2.525, 2.533, 2.535, 2.532, 2.5, 2.284}},
        {1, 1.0f, {3.432, 3.723, 3.63, 2.845, 2.451, 2.248}},
        {2, 0.0f, {2.456, 2.457, 2.457, 2.452, 2.411, 2.188}},
        {2, 1.0f, {2.851, 3.178, 3.381, 3.406, 3.369, 3.015}},
    };
    EXPECT_LT (worstLogError (f, rows, 3), 5e-4);
}

// A feedback network can turn unstable between the listed settings: the wrapped filter's impulse
// response dies away at every corner and midpoint of the three knobs.
TEST (DiezelVH4Filters, PowerAmpSettlesAtEveryKnobSetting)
{
    for (float master : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f})
        for (float deep : {0.0f, 0.5f, 0.9f, 1.0f})
            for (float presence : {0.0f, 0.5f, 1.0f})
            {
                // The knobs are set before wrapping because the move below leaves f empty.
                auto f = std::make_unique<DiezelVH4LinearizedPowerAmp> (1000.0, rate);
                setKnob (*f, 0, master);
                setKnob (*f, 1, deep);
                setKnob (*f, 2, presence);
                FilterFactorizerWrapper<double, DiezelVH4LinearizedPowerAmp, 6> w (std::move (f), 1, 0, 0, 1, 1000.0);
                // 524288 samples at 176.4 kHz are 2.97 s, and an eighth is 65536 samples, about
                // 0.37 s.
                const int length = 1 << 19, eighth = length / 8; // about 3 s
                double peak = 0.0, before = 0.0, last = 0.0;
                for (int n = 0; n < length; ++n)
                {
                    const double y = std::abs (w.processSample (n == 0 ? 1.0 : 0.0));
                    // Picks the maximum this sample belongs to: the first six eighths feed peak,
                    // the seventh feeds before, the last feeds last.
                    double& m = n < 6 * eighth ? peak : (n < 7 * eighth ? before : last);
                    m = std::max (m, y);
                }
                ASSERT_TRUE (std::isfinite (last)) << master << " " << deep << " " << presence;
                // Equality is allowed because a response that has died out completely gives 0 in
                // both eighths.
                EXPECT_LE (last, before) << master << " " << deep << " " << presence;
                // The strict comparison also demands a response at all: with a peak of 0 it would
                // fail.
                EXPECT_LT (last, 1e-2 * peak) << master << " " << deep << " " << presence;
            }
}

TEST (DiezelVH4Filters, DigitalResponsesFollowTheirPrototypes)
{
    // These five are tested as single direct forms, straight from their digital coefficients. 0.1
    // dB is about 1.2 % in magnitude.
    EXPECT_LT (largestBilinearError (DiezelVH4InputFilter (5000.0, rate)), 0.1);
    EXPECT_LT (largestBilinearError (DiezelVH4Interstage12Channel2 (rout, rate)), 0.1);
    EXPECT_LT (largestBilinearError (DiezelVH4Interstage23Channel2 (rout, rate)), 0.1);
    EXPECT_LT (largestBilinearError (DiezelVH4Interstage12Channel3 (rout, rate)), 0.1);
    EXPECT_LT (largestBilinearError (DiezelVH4Interstage23Channel3 (rout, rate)), 0.1);
}

// The wrapped networks play as cascades of sections (the stacks' sub-hertz poles are beyond a
// single direct form at this rate): their impulse responses against the prototypes.
TEST (DiezelVH4Filters, WrappedCascadesFollowTheirPrototypes)
{
    // Takes the response from the wrapper's actual output, so the split into sections is tested
    // and not just the coefficients. The impulse response is recorded once for 2.97 s, then summed
    // against a rotating phasor at each frequency; truncation does no harm as long as it has
    // decayed by then.
    auto check = [] (auto wrapper, const char* name) {
        const auto& f = wrapper->getFilter();
        const int length = 1 << 19;
        std::vector<double> h ((size_t)length);
        for (int n = 0; n < length; ++n)
            h[(size_t)n] = wrapper->processSample (n == 0 ? 1.0 : 0.0);
        const double k = (double)(2.0f * rate);
        for (double hz : {20.0, 50.0, 100.0, 300.0, 1000.0, 3000.0, 8000.0, 20000.0})
        {
            const double w = 2.0 * M_PI * hz / rate;
            Complex sum = 0.0;
            for (int n = 0; n < length; ++n)
                sum += h[(size_t)n] * std::polar (1.0, -w * n);
            // The prototype is evaluated at the warped frequency, as in largestBilinearError.
            const Complex a = analogResponse (f.analogDenominator, f.analogNumerator, 6, k * std::tan (w / 2.0));
            EXPECT_NEAR (db (sum), db (a), 0.1) << name << " at " << hz << " Hz";
        }
    };
    // Recovers the concrete filter type from the unique_ptr, since the wrapper needs it as a
    // template argument.
    auto wrap = [] (auto filter) {
        using F = typename decltype (filter)::element_type;
        return std::make_unique<FilterFactorizerWrapper<double, F, 6>> (std::move (filter), 1, 0, 0, 1, 1000.0, false);
    };
    check (wrap (std::make_unique<DiezelVH4TonestackChannel2> (rout, rate)), "channel 2 tone stack");
    check (wrap (std::make_unique<DiezelVH4TonestackChannel3> (rout, rate)), "channel 3 tone stack");
    check (wrap (std::make_unique<DiezelVH4LinearizedPowerAmp> (1000.0, rate)), "power amp");
}

// The smoother's glide as the model uses it: step 0.01, tolerance 0.001, one step per 44.1 kHz tick.
TEST (DiezelVH4Filters, SmootherFigures)
{
    using S = FilterParameterChangeSmoother<double, DiezelVH4Interstage12Channel2>;
    S s (std::make_unique<DiezelVH4Interstage12Channel2> (rout, 44100.0f), 0.001f, 0.01f);
    EXPECT_EQ (s.getUpdateInterval(), 1);
    s.setParameter (0, 1.0f);
    int steps = 0;
    float afterOne = 0, after69 = 0;
    // The cap of 10000 ends the loop if the glide never settles; the step count below then fails.
    while (s.isSmoothing() && steps < 10000)
    {
        s.processSample (0.0);
        ++steps;
        if (steps == 1)
            afterOne = s.getFilter().parameterValues[0];
        if (steps == 69)
            after69 = s.getFilter().parameterValues[0];
    }
    // A step covers 1 % of the remaining distance: 0.5 + 0.01 x 0.5 = 0.505. After n steps the
    // value is 1 - 0.5 x 0.99^n, which is 0.75 at n = 69.
    EXPECT_FLOAT_EQ (afterOne, 0.505f);
    EXPECT_NEAR (after69, 0.75f, 0.001f);
    // The glide ends once the distance is within 0.001: 0.5 x 0.99^n gets there at n = 618.4, so
    // on step 619, about 14 ms at 44.1 kHz.
    EXPECT_EQ (steps, 619);

    // End to end: 688 steps; the bright switch reads on from the 69th step.
    using B = FilterParameterChangeSmoother<double, DiezelVH4Interstage23Channel2>;
    B b (std::make_unique<DiezelVH4Interstage23Channel2> (rout, 176400.0f), 0.001f, 0.01f);
    // At four times 44.1 kHz a step is taken on every fourth sample, which keeps the glide equally
    // long in time.
    EXPECT_EQ (b.getUpdateInterval(), 4);
    b.setParameter (0, 0.0f);
    b.processSample (0.0);
    // The first step goes from 0.5 to 0.495, already below the switch point.
    EXPECT_FALSE (HighGainKnobs::switchOn (b.getFilter().parameterValues[0])); // off from the first step
    while (b.isSmoothing())
        b.processSample (0.0);
    b.setParameter (0, 1.0f);
    int on = 0, total = 0;
    float last = b.getFilter().parameterValues[0];
    while (b.isSmoothing())
    {
        b.processSample (0.0);
        const float now = b.getFilter().parameterValues[0];
        // Counts changes of the value, not samples, since the parameter holds still between
        // updates. The 688 steps take 2752 samples, about 15.6 ms.
        if (now != last)
            ++total;
        last = now;
        // total already includes the current step, so on becomes the number of the step that
        // crosses 0.5; testing for 0 keeps the first crossing.
        if (on == 0 && HighGainKnobs::switchOn (now))
            on = total;
    }
    // From 0 the value is 1 - 0.99^n: it passes 0.5 at n = 68.97, so on step 69, and comes within
    // 0.001 of 1 at n = 687.3, so on step 688.
    EXPECT_EQ (on, 69);
    EXPECT_EQ (total, 688);
}
