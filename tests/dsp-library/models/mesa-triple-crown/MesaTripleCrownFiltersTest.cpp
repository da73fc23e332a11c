/*
 * Checks the analogue prototypes and digital coefficients of one amplifier's filters against
 * reference numbers, without running audio through them. A test builds a filter from a source
 * resistance and the rate, sets knobs by index, then reads the coefficient arrays, which hold
 * ascending powers of s. The helpers turn those arrays into responses, compare them with printed
 * bands and measure how well the digital set follows the analogue one. Coefficient tables pin the
 * networks more tightly than the bands do. Further tests cover how coefficients depend on the
 * source and which knobs act in which switch position.
 */
#include "dsp-library/models/mesa-triple-crown/MesaTripleCrownFilters.h"

#include "dsp-library/models/common/HighGainKnobs.h"
#include "dsp-library/models/mesa-triple-crown/MesaTripleCrownCoefficients.h"

#include "tests/dsp-library/filters/FilterTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace VantorLib;
using VantorTest::analogResponse;
using VantorTest::Complex;
using VantorTest::digitalResponse;

namespace
{
// Four times 44.1 kHz. The analogue references do not depend on it; it matters to the digital sets
// that largestBilinearError examines.
constexpr float rate = 176400.0f;
// The sources the model hands over (its stages' output resistances).
constexpr double firstOut = 48672.566371681416, secondOut = 38461.538461538461;
constexpr double thirdOut = 97292.997, followerOut = 2885.450;
// The want arrays with five entries in the band tables follow this order, so changing a frequency
// here invalidates those rows.
constexpr double bandHz[5] = {100.0, 300.0, 1000.0, 3000.0, 10000.0};

// Evaluates the analogue prototype at s = j 2 pi hz, so the result is free of the bilinear
// transform's frequency warping.
template<typename F>
double magnitude (const F& f, double hz)
{
    return std::abs (analogResponse (f.analogDenominator, f.analogNumerator, F::order, 2.0 * M_PI * hz));
}

// A zero response gives minus infinity. Several filters here have no s^0 numerator term and block
// DC, which is why the sweeps start at 20 Hz.
double db (Complex h)
{
    return 20.0 * std::log10 (std::abs (h));
}

// Returns the largest gap in dB between the digital response and the prototype over 20 Hz to 20
// kHz, with the warping taken out, so what remains is error in the coefficients rather than the
// transform's expected shift.
template<typename F>
double largestBilinearError (const F& f)
{
    // The transform's constant, 2 x 176400 = 352800, is formed in single precision from the
    // filter's own rate before it is widened.
    const double k = (double)(2.0f * f.getSampleRate());
    double worst = 0.0;
    for (double hz = 20.0; hz <= 20000.0; hz *= 1.05)
    {
        const double w = 2.0 * M_PI * hz / f.getSampleRate();
        // The bilinear transform maps analogue frequency k tan(w/2) onto digital w. For 20 kHz at
        // this rate, w is about 0.712 and the prototype is read near 20.9 kHz; reading it at 20
        // kHz would count the warping as error.
        const Complex a = analogResponse (f.analogDenominator, f.analogNumerator, F::order, k * std::tan (w / 2.0));
        const Complex d = digitalResponse (f.digitalDenominator, f.digitalNumerator, F::order, w);
        worst = std::max (worst, std::abs (db (d) - db (a)));
    }
    return worst;
}

// The printed figures carry four significant digits.
template<typename F>
void expectBand (const F& f, const double (&want)[5], const char* label)
{
    // Rounding to four digits can shift a figure by up to 5e-4 of itself (1.000 by 0.0005), so a
    // relative bound of 6e-4 sits just above that.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR (magnitude (f, bandHz[i]), want[i], 6e-4 * want[i]) << label << " at " << bandHz[i] << " Hz";
}

// Gives the largest level difference at a single frequency, not an average. The absolute value
// makes the result the same whichever filter comes first, so it shows how far a knob reaches but
// not in which direction.
template<typename F>
double largestChangeDb (const F& a, const F& b)
{
    double worst = 0.0;
    for (double hz = 20.0; hz <= 20000.0; hz *= 1.02)
        worst = std::max (worst, std::abs (20.0 * std::log10 (magnitude (a, hz) / magnitude (b, hz))));
    return worst;
}
} // namespace

TEST (MesaTripleCrownFilters, SwitchesReadOnFromHalf)
{
    EXPECT_EQ (mesaTripleCrownSwitch (0.0f), 0);
    EXPECT_EQ (mesaTripleCrownSwitch (0.4999f), 0);
    EXPECT_EQ (mesaTripleCrownSwitch (0.5f), 1);
    EXPECT_EQ (mesaTripleCrownSwitch (1.0f), 1);
    // NaN has to land on the off side, which a plain "at least 0.5" comparison gives because
    // comparisons with NaN are false.
    EXPECT_EQ (mesaTripleCrownSwitch (std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST (MesaTripleCrownFilters, InputFilterReferenceSet)
{
    MesaTripleCrownInputFilter f (5000.0, rate);
    const double den[3] = {425138521276.59576, 439919370.1974383, 6180.604531276597};
    const double num[3] = {423023404255.31915, 434306916.7659574, 48.255319148936174};
    for (int k = 0; k <= 2; ++k)
    {
        EXPECT_DOUBLE_EQ (f.analogDenominator[k], den[k]);
        EXPECT_DOUBLE_EQ (f.analogNumerator[k], num[k]);
    }
    // The DC gain is the divider 1e6 / (1e6 + 5000) = 0.9950249. Against the printed 0.99502 that
    // leaves 4.9e-6, almost the whole bound.
    EXPECT_NEAR (f.analogNumerator[0] / f.analogDenominator[0], 0.99502, 5e-6);
    EXPECT_NEAR (magnitude (f, 1000.0), 0.99502, 0.005 * 0.99502);
    EXPECT_NEAR (magnitude (f, 10000.0), 0.746, 0.0005);
    EXPECT_NEAR (magnitude (f, 20000.0), 0.488, 0.0005);
}

// The source counts at the jack and again beside the grid stopper: the denominator is quadratic in
// it, the numerator does not move and the DC gain stays the jack's divider.
TEST (MesaTripleCrownFilters, InputFilterIsQuadraticInItsSource)
{
    // The even 5000 ohm spacing matters: the finite differences below show the degree of a
    // polynomial only for equally spaced sources.
    const double sources[4] = {0.0, 5000.0, 10000.0, 15000.0};
    std::vector<std::unique_ptr<MesaTripleCrownInputFilter>> f;
    for (double rs : sources)
        f.push_back (std::make_unique<MesaTripleCrownInputFilter> (rs, rate));
    for (int i = 0; i < 4; ++i)
    {
        for (int k = 0; k <= 2; ++k)
            EXPECT_EQ (f[(size_t)i]->analogNumerator[k], f[0]->analogNumerator[k]);
        EXPECT_NEAR (f[(size_t)i]->analogNumerator[0] / f[(size_t)i]->analogDenominator[0],
                     1.0e6 / (1.0e6 + sources[i]), 1e-15);
    }
    // Starts at s^1 because the s^0 term is linear in the source: its numerator is fixed and the
    // ratio checked above is 1e6 / (1e6 + source).
    for (int k = 1; k <= 2; ++k)
    {
        auto d = [&] (int i) { return f[(size_t)i]->analogDenominator[k]; };
        // For a + b r + c r^2 at step h, the second difference is 2 c h^2 and the third is 0. A
        // clearly positive second and a third at rounding level therefore mean exactly degree two.
        const double second = d (2) - 2.0 * d (1) + d (0), third = d (3) - 3.0 * d (2) + 3.0 * d (1) - d (0);
        EXPECT_GT (second, 1e-6 * d (1)) << k;
        EXPECT_LT (std::abs (third), 1e-12 * d (3)) << k;
    }
    // Between 1 kHz and 20 kHz the larger source lowers the response: the grid's Miller pole moves down.
    EXPECT_LT (magnitude (*f[3], 10000.0), magnitude (*f[1], 10000.0) - 0.01);
}

TEST (MesaTripleCrownFilters, SharedInterstagesAtTheModelsSources)
{
    MesaTripleCrownInterstage23OrangeRed f23 (secondOut, rate);
    const double den23[4] = {4078244.186, 123373.5253, 9.574534863, 7.494931191e-06};
    for (int k = 0; k <= 3; ++k)
        EXPECT_NEAR (f23.analogDenominator[k], den23[k], 5e-9 * den23[k]) << k;
    // These figures have three decimals, so the bound is absolute: 0.0006 against a rounding of at
    // most 0.0005.
    const double hz23[5] = {20, 100, 1000, 10000, 20000}, want23[5] = {0.641, 0.662, 0.660, 0.649, 0.647};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR (magnitude (f23, hz23[i]), want23[i], 0.0006) << hz23[i];

    // thirdOut is given to three decimals, which can be off by about 5e-9 of its value; the bound
    // of 1e-8 on this denominator leaves room for that.
    MesaTripleCrownInterstage34OrangeRed f34 (thirdOut, rate);
    const double den34[5] = {459564.1879, 4501.206805, 4.805334579, 0.0005717077321, 1.33440644e-08};
    for (int k = 0; k <= 4; ++k)
        EXPECT_NEAR (f34.analogDenominator[k], den34[k], 1e-8 * den34[k]) << k;
    const double hz34[7] = {20, 100, 300, 1000, 3000, 10000, 20000};
    // The bound mixes a relative and a fixed part because the response falls by a factor of fifty:
    // 0.763 gets about 0.00096, while 0.0151 gets about 0.00051, nearly all of it the fixed part.
    const double want34[7] = {0.564, 0.758, 0.763, 0.648, 0.314, 0.0552, 0.0151};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR (magnitude (f34, hz34[i]), want34[i], 6e-4 * want34[i] + 5e-4) << hz34[i];

    // Only the denominators follow the source.
    MesaTripleCrownInterstage23OrangeRed other23 (1000.0, rate);
    MesaTripleCrownInterstage34OrangeRed other34 (1000.0, rate);
    for (int k = 0; k <= 3; ++k)
        EXPECT_EQ (other23.analogNumerator[k], f23.analogNumerator[k]);
    for (int k = 0; k <= 4; ++k)
        EXPECT_EQ (other34.analogNumerator[k], f34.analogNumerator[k]);
    // Without these two checks the numerator comparisons would also pass for filters that ignore
    // their source altogether.
    EXPECT_NE (other23.analogDenominator[1], f23.analogDenominator[1]);
    EXPECT_NE (other34.analogDenominator[4], f34.analogDenominator[4]);
}

TEST (MesaTripleCrownFilters, FirstInterstageResponses)
{
    // Gain 0 is not silence: orange still passes 0.001023 at 100 Hz. The numerators in the tables
    // below have no constant term and would vanish at t = 0, so the tapered pot position must stop
    // short of 0.
    struct Case
    {
        bool red;
        float bright, gain;
        double want[5];
    } cases[] = {
        {false, 0.0f, 0.0f, {0.001023, 0.001137, 0.001046, 0.0006371, 0.0002263}},
        {false, 0.0f, 0.5f, {0.03156, 0.0351, 0.03036, 0.01609, 0.00536}},
        {false, 0.0f, 1.0f, {0.2058, 0.2253, 0.1438, 0.0563, 0.01732}},
        {false, 1.0f, 0.0f, {0.001048, 0.001411, 0.002376, 0.003817, 0.004267}},
        {false, 1.0f, 0.5f, {0.03196, 0.04207, 0.06583, 0.08928, 0.08036}},
        {false, 1.0f, 1.0f, {0.2047, 0.2402, 0.2396, 0.2199, 0.1387}},
        {true, 0.0f, 0.0f, {0.003138, 0.003193, 0.002905, 0.001773, 0.0006482}},
        {true, 0.0f, 0.5f, {0.09679, 0.09857, 0.0847, 0.04529, 0.01555}},
        {true, 0.0f, 1.0f, {0.6272, 0.6369, 0.4895, 0.2234, 0.07344}},
        {true, 1.0f, 0.0f, {0.003619, 0.006698, 0.01787, 0.02791, 0.01658}},
        {true, 1.0f, 0.5f, {0.1092, 0.1874, 0.3822, 0.3458, 0.1363}},
        {true, 1.0f, 1.0f, {0.6775, 0.814, 0.7845, 0.4795, 0.1679}},
    };
    for (const auto& c : cases)
    {
        const std::string label = std::string (c.red ? "red" : "orange") + (c.bright > 0.5f ? " bright" : "") +
                                  " gain " + std::to_string (c.gain);
        if (c.red)
        {
            MesaTripleCrownInterstage12Red f (firstOut, rate);
            // The coefficients are read straight after these calls with no audio processed in
            // between, so setParameter with true has to leave them up to date.
            f.setParameter (0, c.gain, true);
            f.setParameter (1, c.bright, true);
            expectBand (f, c.want, label.c_str());
            // These are exact zeros: nothing passes at DC, and with no s^6 numerator term the
            // response falls off towards high frequencies.
            EXPECT_EQ (f.analogNumerator[0], 0.0);
            EXPECT_EQ (f.analogNumerator[6], 0.0);
            EXPECT_LT (largestBilinearError (f), 0.1) << label;
        }
        else
        {
            MesaTripleCrownInterstage12Orange f (firstOut, rate);
            f.setParameter (0, c.gain, true);
            f.setParameter (1, c.bright, true);
            expectBand (f, c.want, label.c_str());
            EXPECT_LT (largestBilinearError (f), 0.1) << label;
        }
    }
    // Quadratic in the gain pot position: the mid knob's t = 0.153846 against the table's c0 + c1 t + c2 t^2.
    MesaTripleCrownInterstage12Orange f (firstOut, rate);
    // Divided in single precision and then widened, so t carries float rounding. The filter is
    // left at its defaults, and the c0 used below is the s^1 row of orangeOn, so bright starts on.
    // The expected value is about 1.1116e10 and the bound 110.
    const double t = 0.5f / 3.25f;
    EXPECT_NEAR (f.analogDenominator[1], 1.13275593e+10 + t * (-1317817763 + t * -366281904.4), 1e-8 * 1.1e10);
}

namespace
{
// Per power of s: c0, c1, c2 of the coefficient c0 + c1 t + c2 t^2 at the model's source.
struct QuadraticTable
{
    // The first index is the power of s, the second the power of t, where t is the gain pot's
    // position after the taper, not the knob value.
    double den[7][3], num[7][3];
};

// The denominator's s^0 row has no t terms, so the pot does not alter it. In the numerator's s^5
// row c1 and c2 are opposite, so that term disappears at t = 1. Both hold for the other three
// tables too.
constexpr QuadraticTable orangeOff{{{2.196548726e+12, 0, 0},
                                    {9197832687, 187662948, -31730635.25},
                                    {6532087.126, 924650.3223, -206063.7746},
                                    {500.2963013, 991.9463025, -242.7133934},
                                    {0.001981462962, 0.002942068494, -0.004740911658},
                                    {5.640024645e-11, 8.071764946e-10, -8.617492641e-10},
                                    {3.78709927e-19, 8.379964342e-18, -8.758674269e-18}},
                                   {{0, 0, 0},
                                    {0, 1635583975, 0},
                                    {0, 1370866.123, -8177.91969},
                                    {0, 8.776520279, -6.813440863},
                                    {0, 9.980945111e-06, -9.81539686e-06},
                                    {0, 8.277412331e-13, -8.277412331e-13},
                                    {0, 0, 0}}};

// The denominator's s^0 row and the numerator's s^1 row equal those of orangeOff. The bright
// switch therefore matters little at the low end: at gain 1 the 100 Hz response is 0.2047 with it
// and 0.2058 without.
constexpr QuadraticTable orangeOn{{{2.196548726e+12, 0, 0},
                                   {1.13275593e+10, -1317817763, -366281904.4},
                                   {14601403.89, -4195247.082, -2415523.172},
                                   {6084.150159, -1322.103378, -3054.347168},
                                   {0.4247348881, 0.9763265649, -1.367390012},
                                   {1.392527058e-06, 3.07193991e-05, -3.211156249e-05},
                                   {1.499729263e-14, 3.318549859e-13, -3.468522785e-13}},
                                  {{0, 0, 0},
                                   {0, 1635583975, 0},
                                   {0, 3428257.401, -1627406.062},
                                   {0, 2158.27333, -1791.84709},
                                   {0, 0.3646270546, -0.3645941105},
                                   {0, 3.277938235e-08, -3.277938235e-08},
                                   {0, 0, 0}}};

// The numerator's s^1 entry is 9.09 times orange's, which is 20 / 2.2, the ratio of the coupling
// capacitors passed to checkFirstInterstageSource.
constexpr QuadraticTable redOff{{{1.256913993e+12, 0, 0},
                                 {2.492453737e+10, 108830501, -31730635.25},
                                 {21025376.11, 2322318.166, -1475836.971},
                                 {1663.716901, 3336.255219, -2181.208775},
                                 {0.008443616913, 0.02039241076, -0.02266129602},
                                 {1.364438416e-09, 2.839467865e-08, -2.969271964e-08},
                                 {1.375960741e-17, 3.044679087e-16, -3.182275161e-16}},
                                {{0, 0, 0},
                                 {0, 1.486894522e+10, 0},
                                 {0, 12522704.2, -74344.72445},
                                 {0, 130.2328219, -62.24179596},
                                 {0, 0.0003459699603, -0.0003399551221},
                                 {0, 3.007419028e-11, -3.007419028e-11},
                                 {0, 0, 0}}};

// At t = 1 the denominator's s^6 row cancels to the last printed digit: 5.4489e-13 + 1.20572e-11 -
// 1.26021e-11. This is the kind of row for which expectQuadratic needs its scaled bound.
constexpr QuadraticTable redOn{{{1.256913993e+12, 0, 0},
                                {2.699212815e+10, -466411820.1, -366281904.4},
                                {49206331.88, 8083357.117, -17288872.68},
                                {25613.58529, 26737.66394, -34386.43139},
                                {2.402025326, 17.67123571, -18.85035851},
                                {5.045369364e-05, 0.001115930366, -0.001166370847},
                                {5.448942427e-13, 1.205723431e-11, -1.260212855e-11}},
                               {{0, 0, 0},
                                {0, 1.486894522e+10, 0},
                                {0, 43162671.4, -14794600.57},
                                {0, 41536.20355, -28226.23061},
                                {0, 13.24462009, -13.24342314},
                                {0, 1.190968074e-06, -1.190968074e-06},
                                {0, 0, 0}}};

// The tables carry ten digits; near t = 1 some coefficients are small differences of large terms,
// so the bound scales with the terms.
void expectQuadratic (const double* got, const double (&table)[7][3], double t, const std::string& label)
{
    for (int k = 0; k <= 6; ++k)
    {
        const double* c = table[k];
        // Sums the magnitudes before any cancellation. For redOn's s^6 at t = 1 this is about
        // 2.5e-11 although the coefficient itself is nearly 0, where a bound relative to the
        // result would leave no tolerance.
        const double terms = std::abs (c[0]) + std::abs (c[1] * t) + std::abs (c[2] * t * t);
        EXPECT_NEAR (got[k], c[0] + t * (c[1] + t * c[2]), 5e-9 * terms) << label << " s^" << k;
    }
}

// Covers both bright positions at five gains, building a new filter for each pair so that no
// setting carries over from the previous one.
template<typename F>
void checkFirstInterstage (const QuadraticTable& off, const QuadraticTable& on, const char* name)
{
    for (const float bright : {0.0f, 1.0f})
        for (const float gain : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f})
        {
            F f (firstOut, rate);
            f.setParameter (0, gain, true);
            f.setParameter (1, bright, true);
            // Uses the model's own taper, so this check covers the network for a given t and would
            // not notice a change in the taper's curve.
            const double t = (double)HighGainKnobs::audioTaper (gain);
            const std::string label =
                std::string (name) + " bright " + std::to_string (bright) + " gain " + std::to_string (gain);
            expectQuadratic (f.analogDenominator, (bright > 0.5f ? on : off).den, t, label + " den");
            expectQuadratic (f.analogNumerator, (bright > 0.5f ? on : off).num, t, label + " num");
        }
}

// Compares two filters that differ in their source alone, at a gain away from the ends of the
// knob. The capacitance is in farads, so that source times capacitance is a time constant.
template<typename F>
void checkFirstInterstageSource (double couplingCapacitance)
{
    for (const float bright : {0.0f, 1.0f})
    {
        F model (firstOut, rate), other (1000.0, rate);
        for (auto* f : {&model, &other})
        {
            f->setParameter (0, 0.7f, true);
            f->setParameter (1, bright, true);
        }
        // The source only charges the network: numerators and the DC term stay, every other term
        // of the denominator grows, the first by the source times the coupling capacitor.
        for (int k = 0; k <= 6; ++k)
            EXPECT_EQ (other.analogNumerator[k], model.analogNumerator[k]) << k;
        // The coupling capacitor carries no DC, so the source cannot enter this term and the
        // values must match bit for bit.
        EXPECT_EQ (other.analogDenominator[0], model.analogDenominator[0]);
        for (int k = 1; k <= 6; ++k)
            EXPECT_LT (other.analogDenominator[k], model.analogDenominator[k]) << k;
        // The slope of the s^1 term per ohm must be the s^0 term times the capacitor. For orange
        // that is 2.1965e12 x 2.2e-9, about 4832 per ohm, or about 2.3e8 over the 47673 ohms
        // between the two sources.
        EXPECT_NEAR ((model.analogDenominator[1] - other.analogDenominator[1]) / (firstOut - 1000.0),
                     model.analogDenominator[0] * couplingCapacitance,
                     1e-9 * model.analogDenominator[0] * couplingCapacitance);
    }
}
} // namespace

TEST (MesaTripleCrownFilters, FirstInterstageCoefficientTables)
{
    checkFirstInterstage<MesaTripleCrownInterstage12Orange> (orangeOff, orangeOn, "orange");
    checkFirstInterstage<MesaTripleCrownInterstage12Red> (redOff, redOn, "red");
}

TEST (MesaTripleCrownFilters, FirstInterstageFollowsItsSource)
{
    checkFirstInterstageSource<MesaTripleCrownInterstage12Orange> (2.2e-9);
    checkFirstInterstageSource<MesaTripleCrownInterstage12Red> (20e-9);
}

namespace
{
// One knob moved away from the defaults, with the expected magnitudes at bandHz. A negative knob
// index moves nothing, and value is then not read.
struct StackCase
{
    const char* label;
    int knob;
    float value;
    double want[5];
};

// Checks the default coefficients against den and num, then the band of each case. Knob 6 is first
// set to 0 throughout, because the references were taken in that position.
template<typename Stack>
void checkStack (const StackCase (&cases)[11], const double (&den)[5], const double (&num)[5])
{
    Stack defaults (followerOut, rate);
    defaults.setParameter (6, 0.0f, true);
    for (int k = 0; k <= 4; ++k)
    {
        EXPECT_NEAR (defaults.analogDenominator[k], den[k], 5e-9 * den[k]) << "den s^" << k;
        // For s^0 both the reference and the bound are 0, so the numerator has to be exactly zero
        // there.
        EXPECT_NEAR (defaults.analogNumerator[k], num[k], 5e-9 * num[k]) << "num s^" << k;
    }
    EXPECT_EQ (defaults.analogNumerator[0], 0.0);
    EXPECT_LT (largestBilinearError (defaults), 0.1);
    for (const auto& c : cases)
    {
        // A new filter per case keeps the knobs independent. Knob 6 has to be set before the
        // case's own knob, since the last row sets knob 6 again, to 1.
        Stack f (followerOut, rate);
        f.setParameter (6, 0.0f, true);
        if (c.knob >= 0)
            f.setParameter (c.knob, c.value, true);
        expectBand (f, c.want, c.label);
        EXPECT_LT (largestBilinearError (f), 0.1) << c.label;
    }
}

// knob -1: the defaults.
constexpr StackCase orangeCases[11] = {
    {"defaults", -1, 0, {0.03726, 0.03952, 0.04634, 0.07543, 0.08447}},
    {"gain 0", 0, 0, {0.08349, 0.05683, 0.05011, 0.0765, 0.08459}},
    {"bass 0", 1, 0, {0.01461, 0.03279, 0.05341, 0.07653, 0.08456}},
    {"bass 1", 1, 1, {0.0438, 0.03682, 0.04524, 0.07532, 0.08446}},
    {"mids 0", 2, 0, {0.0337, 0.03201, 0.02406, 0.05657, 0.06678}},
    {"mids 1", 2, 1, {0.04125, 0.04894, 0.06178, 0.08764, 0.09556}},
    {"treble 0", 3, 0, {0.04092, 0.0465, 0.03777, 0.03579, 0.03571}},
    {"treble 1", 3, 1, {0.03421, 0.03438, 0.06309, 0.1221, 0.1421}},
    {"volume 0", 5, 0, {0.001211, 0.001285, 0.001506, 0.002451, 0.002745}},
    {"volume 1", 5, 1, {0.241, 0.2556, 0.2997, 0.4878, 0.5463}},
    {"presence switch 1", 6, 1, {0.03144, 0.02642, 0.02275, 0.03915, 0.0473}},
};

// The volume rows are the defaults scaled by one factor at all five frequencies; volume 1 gives
// 6.47 times the default, as 0.3671 / 0.05676 shows at 100 Hz. Knob 4 has no row.
constexpr StackCase redCases[11] = {
    {"defaults", -1, 0, {0.05676, 0.0562, 0.05369, 0.07934, 0.08752}},
    {"gain 0", 0, 0, {0.09348, 0.07014, 0.05606, 0.0799, 0.08758}},
    {"bass 0", 1, 0, {0.02352, 0.04616, 0.06168, 0.08062, 0.08762}},
    {"bass 1", 1, 1, {0.06531, 0.05317, 0.05234, 0.07922, 0.08751}},
    {"mids 0", 2, 0, {0.05198, 0.04865, 0.02513, 0.05533, 0.0653}},
    {"mids 1", 2, 1, {0.06198, 0.0662, 0.0713, 0.09313, 0.09999}},
    {"treble 0", 3, 0, {0.06214, 0.06484, 0.04846, 0.04424, 0.04374}},
    {"treble 1", 3, 1, {0.05228, 0.0495, 0.06695, 0.1222, 0.1405}},
    {"volume 0", 5, 0, {0.001845, 0.001826, 0.001745, 0.002579, 0.002844}},
    {"volume 1", 5, 1, {0.3671, 0.3635, 0.3472, 0.5131, 0.566}},
    {"presence switch 1", 6, 1, {0.04882, 0.03895, 0.02285, 0.02892, 0.03339}},
};
} // namespace

TEST (MesaTripleCrownFilters, OrangeTonestackReferences)
{
    // Here the numerator reaches the same power as the denominator, so the response levels off
    // instead of falling: 1.3073e-13 / 1.5282e-12 is 0.0855, close to the default's 0.08447 at 10
    // kHz.
    checkStack<MesaTripleCrownTonestackOrange> (
        orangeCases, {0.06508673106, 0.01973745365, 4.624234275e-05, 1.95422516e-08, 1.528195821e-12},
        {0, 6.109763722e-06, 1.83662575e-06, 7.140262741e-10, 1.307269793e-13});
}

TEST (MesaTripleCrownFilters, RedTonestackReferences)
{
    checkStack<MesaTripleCrownTonestackRed> (
        redCases, {0.07798808112, 0.02366677656, 6.31539817e-05, 2.917091976e-08, 2.405326411e-12},
        {0, 1.222841502e-05, 3.67433406e-06, 1.364353687e-09, 2.128434594e-13});
}

// The half filter keeps its default gain. Equality is exact because above half the knob must not
// enter the coefficients at all.
TEST (MesaTripleCrownFilters, TonestackGainActsOnlyBelowHalf)
{
    MesaTripleCrownTonestackOrange half (followerOut, rate), full (followerOut, rate), zero (followerOut, rate);
    for (auto* f : {&half, &full, &zero})
        f->setParameter (6, 0.0f, true);
    full.setParameter (0, 1.0f, true);
    zero.setParameter (0, 0.0f, true);
    for (int k = 0; k <= 4; ++k)
    {
        EXPECT_EQ (half.analogDenominator[k], full.analogDenominator[k]);
        EXPECT_EQ (half.analogNumerator[k], full.analogNumerator[k]);
    }
    // Gain 0 reads as 0.005 (single precision): the coupling capacitor is 10 nF + 0.99 x 220 nF = 227.8 nF.
    double den[5], num[5];
    // The factor 0.99 is 1 - 2 x 0.005; it reaches 0 at gain 0.5 and leaves the 10 nF alone. The
    // other pots stay at their defaults, with 0.5f / 3.25f as the tapered middle position.
    MesaTripleCrownCoefficients::tonestackOrange (
        followerOut, 227.8e-9, 0.5 * 25000.0 + (0.5f / 3.25f) * 1e6, 12500.0, 110000.0, 110000.0,
        22000.0 + 50000.0 + 1e8, (1.0 - (double)(0.5f / 3.25f)) * 1e6, (double)(0.5f / 3.25f) * 1e6, den, num);
    for (int k = 0; k <= 4; ++k)
        EXPECT_NEAR (zero.analogDenominator[k], den[k], 1e-8 * std::abs (den[k])) << k;
}

TEST (MesaTripleCrownFilters, PresenceMovesBetweenTheTwoFilters)
{
    // Takes the stacks by value and changes its own parameters, setting the switch first and then
    // putting presence at opposite ends.
    auto stackChange = [] (auto stack0, auto stack1, float status)
    {
        stack0.setParameter (6, status, true);
        stack1.setParameter (6, status, true);
        stack0.setParameter (4, 0.0f, true);
        stack1.setParameter (4, 1.0f, true);
        return largestChangeDb (stack0, stack1);
    };
    auto powerAmpChange = [] (float status)
    {
        MesaTripleCrownLinearizedPowerAmp a (100000.0, rate), b (100000.0, rate);
        // The power amp's knob 2 runs opposite to the stack's knob 6, hence 1 - status. Passing
        // status directly would make presence act in both filters or in neither.
        a.setParameter (2, 1.0f - status, true);
        b.setParameter (2, 1.0f - status, true);
        a.setParameter (1, 0.0f, true);
        b.setParameter (1, 1.0f, true);
        return largestChangeDb (a, b);
    };
    EXPECT_LT (stackChange (MesaTripleCrownTonestackOrange (followerOut, rate),
                            MesaTripleCrownTonestackOrange (followerOut, rate), 0.0f),
               1e-4);
    EXPECT_NEAR (stackChange (MesaTripleCrownTonestackOrange (followerOut, rate),
                              MesaTripleCrownTonestackOrange (followerOut, rate), 1.0f),
                 7.5, 0.1);
    EXPECT_NEAR (stackChange (MesaTripleCrownTonestackRed (followerOut, rate),
                              MesaTripleCrownTonestackRed (followerOut, rate), 1.0f),
                 4.1, 0.1);
    // The complement of the stack results: with status 0 presence works in the power amp and
    // barely in the stack, with status 1 the other way round.
    EXPECT_NEAR (powerAmpChange (0.0f), 3.0, 0.3);
    EXPECT_NEAR (powerAmpChange (1.0f), 0.2, 0.05);
}

TEST (MesaTripleCrownFilters, PowerAmpReferences)
{
    // Presence 0 leaves 0.995 of the resistance, not all of it. The second argument selects 25
    // kOhm at 1, giving 24875, or 10.025 MOhm at 0, giving 9974875.
    EXPECT_NEAR (MesaTripleCrownLinearizedPowerAmp::presenceResistance (0.0f, 1.0f), 0.995 * 25000.0, 1e-4);
    EXPECT_NEAR (MesaTripleCrownLinearizedPowerAmp::presenceResistance (0.0f, 0.0f), 0.995 * 10025000.0, 1e-2);
    // With status 0, going from presence 0 to 1 lifts 3 kHz from 15.68 to 22.09, about 3 dB. With
    // status 1 the rows for 0 and 0.5 agree to four digits, and presence 1 adds about 0.2 dB.
    struct Case
    {
        float status, presence;
        double want[5];
    } cases[] = {
        {0.0f, 0.0f, {15.82, 15.98, 15.97, 15.68, 13.13}}, {0.0f, 0.5f, {15.93, 16.51, 16.61, 16.3, 13.54}},
        {0.0f, 1.0f, {15.52, 17.32, 21.44, 22.09, 17.03}}, {1.0f, 0.0f, {15.21, 15.21, 15.18, 14.92, 12.61}},
        {1.0f, 0.5f, {15.21, 15.21, 15.18, 14.92, 12.61}}, {1.0f, 1.0f, {15.59, 15.62, 15.59, 15.31, 12.88}},
    };
    for (const auto& c : cases)
    {
        MesaTripleCrownLinearizedPowerAmp f (100000.0, rate);
        f.setParameter (2, 1.0f - c.status, true);
        f.setParameter (1, c.presence, true);
        // Knob 0 is not read.
        const double before = f.analogDenominator[1];
        f.setParameter (0, 0.9f, true);
        EXPECT_EQ (f.analogDenominator[1], before);
        const std::string label = "status " + std::to_string (c.status) + " presence " + std::to_string (c.presence);
        expectBand (f, c.want, label.c_str());
        // The same DC gain is expected in all six cases, so neither presence nor the switch may
        // alter it.
        EXPECT_NEAR (f.analogNumerator[0] / f.analogDenominator[0], 15.209, 5e-4);
        EXPECT_EQ (f.analogNumerator[5], 0.0);
        EXPECT_LT (largestBilinearError (f), 0.1) << label;
    }
}

TEST (MesaTripleCrownFilters, FixedFiltersStayOnTheirPrototypes)
{
    // No knobs are set on these three, so one build at the model's source covers each of them. The
    // temporary lives until the end of its statement, long enough for the sweep.
    EXPECT_LT (largestBilinearError (MesaTripleCrownInputFilter (5000.0, rate)), 0.1);
    EXPECT_LT (largestBilinearError (MesaTripleCrownInterstage23OrangeRed (secondOut, rate)), 0.1);
    EXPECT_LT (largestBilinearError (MesaTripleCrownInterstage34OrangeRed (thirdOut, rate)), 0.1);
}
