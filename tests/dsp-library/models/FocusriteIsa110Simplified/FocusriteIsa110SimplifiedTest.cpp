/*
 * Tests the four filter stages of the equaliser, its two peaking bands and the chain that runs
 * them in series. Expected values come from a table of circuit terms: circuitCoefficient sums it
 * for given component values, expectCircuit compares a filter's analogue coefficients with the
 * sums, and stageResponse turns those coefficients into a frequency response. Tests of the whole
 * chain set knobs and then render, because a block, even an empty one, is what takes up a pending
 * change; settle renders until the crossfades are over and then resets. Later tests cover bypass
 * through the front, allocation, a second thread, jumping knobs and agreement with stage-by-stage
 * processing.
 */
#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110Simplified.h"
#include "dsp-library/fronts/FocusriteIsa110.h"
#include "tests/dsp-library/filters/FilterTestHelpers.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <thread>
#include <vector>

using namespace VantorLib;
using VantorTest::Complex;

namespace
{
constexpr double pi = 3.141592653589793;

// Used just as a tag to select rows of circuitTerms, so the order of the values carries no
// meaning.
enum Stage
{
    HiPass,
    LoPass,
    HiShelv,
    LoShelv
};
// D rows add up to the denominator and N rows to the numerator.
enum Side
{
    D,
    N
};

// The circuit's transfer-function terms as printed with the circuit: stage, side, power of s, constant
// and the powers of C1, C2, Ra and Rb.
struct Term
{
    Stage stage;
    Side side;
    int power;
    double constant;
    int c1, c2, ra, rb;
};
// Rows with the same stage, side and power are added together. The low-pass denominator at s^2 has
// one row, so with 68 nF and 3.3 nF it is 18576370802.4 * 68e-9 * 3.3e-9, about 4.17e-6. A power
// without a row has the coefficient 0, as in the low-pass numerator above s^0. The numerators are
// negative throughout, which makes each stage inverting.
const Term circuitTerms[]{
    // HiPass
    {HiPass, D, 0, 19806101010.6099, 0, 0, 0, 0},
    {HiPass, D, 1, 6000.030600003, 0, 0, 0, 0},
    {HiPass, D, 1, 240842727014912, 1, 0, 0, 0},
    {HiPass, D, 1, 28520959748755.9, 0, 1, 0, 0},
    {HiPass, D, 2, 72960535.2968528, 1, 0, 0, 0},
    {HiPass, D, 2, 8838157.8743157, 0, 1, 0, 0},
    {HiPass, D, 2, 1.96273912225051e19, 2, 0, 0, 0},
    {HiPass, D, 2, 3.36548038059313e17, 1, 1, 0, 0},
    {HiPass, D, 3, 5945892524236.63, 2, 0, 0, 0},
    {HiPass, D, 3, 104361786270.244, 1, 1, 0, 0},
    {HiPass, D, 3, 1.76647747713475e22, 2, 1, 0, 0},
    {HiPass, N, 3, -1.75689433768776e22, 2, 1, 0, 0},
    {HiPass, D, 4, 5.54761434583533e15, 2, 1, 0, 0},
    {HiPass, N, 4, -5.32230941438281e15, 2, 1, 0, 0},
    // LoPass
    {LoPass, D, 0, 2400.02, 0, 0, 0, 0},
    {LoPass, N, 0, -2400.01, 0, 0, 0, 0},
    {LoPass, D, 1, 1440024.0001, 1, 0, 0, 0},
    {LoPass, D, 1, 12960165.0005, 0, 1, 0, 0},
    {LoPass, D, 2, 18576370802.4, 1, 1, 0, 0},
    {LoPass, D, 3, 5184142561440.01, 2, 1, 0, 0},
    // HiShelv
    {HiShelv, D, 0, 188600746600.958, 0, 0, 0, 0},
    {HiShelv, D, 0, 115000315.0002, 0, 0, 1, 0},
    {HiShelv, D, 0, 115000315.0002, 0, 0, 0, 1},
    {HiShelv, N, 0, -188600746600.958, 0, 0, 0, 0},
    {HiShelv, N, 0, -115000315.0002, 0, 0, 1, 0},
    {HiShelv, N, 0, -115000315.0002, 0, 0, 0, 1},
    {HiShelv, D, 1, 414922.05744375, 0, 0, 0, 0},
    {HiShelv, D, 1, 632306534992346, 1, 0, 0, 0},
    {HiShelv, D, 1, 358178680982263, 0, 1, 0, 0},
    {HiShelv, D, 1, 253.000946001133, 0, 0, 1, 0},
    {HiShelv, D, 1, 253.000946001133, 0, 0, 0, 1},
    {HiShelv, D, 1, 552703221704.869, 1, 0, 1, 0},
    {HiShelv, D, 1, 312701741702.629, 1, 0, 0, 1},
    {HiShelv, D, 1, 218401368402.15, 0, 1, 1, 0},
    {HiShelv, D, 1, 218401368402.15, 0, 1, 0, 1},
    {HiShelv, D, 1, 115000315.0002, 1, 0, 1, 1},
    {HiShelv, N, 1, -632306534992346, 1, 0, 0, 0},
    {HiShelv, N, 1, -358178680982263, 0, 1, 0, 0},
    {HiShelv, N, 1, -312701741702.629, 1, 0, 1, 0},
    {HiShelv, N, 1, -552703221704.869, 1, 0, 0, 1},
    {HiShelv, N, 1, -218401368402.15, 0, 1, 1, 0},
    {HiShelv, N, 1, -218401368402.15, 0, 1, 0, 1},
    {HiShelv, N, 1, -115000315.0002, 1, 0, 1, 1},
    {HiShelv, D, 2, 958112137.167042, 1, 0, 0, 0},
    {HiShelv, D, 2, 787993886.154076, 0, 1, 0, 0},
    {HiShelv, D, 2, 1.93774863409679e18, 1, 1, 0, 0},
    {HiShelv, D, 2, 687944.519689616, 1, 0, 1, 0},
    {HiShelv, D, 2, 687944.519689616, 1, 0, 0, 1},
    {HiShelv, D, 2, 480483.490967741, 0, 1, 1, 0},
    {HiShelv, D, 2, 480483.490967741, 0, 1, 0, 1},
    {HiShelv, D, 2, 2.36310520852632e15, 1, 1, 1, 0},
    {HiShelv, D, 2, 179089340491131, 1, 1, 0, 1},
    {HiShelv, D, 2, 253.000946001133, 1, 0, 1, 1},
    {HiShelv, D, 2, 218401368402.15, 1, 1, 1, 1},
    {HiShelv, N, 2, -1.93774863409679e18, 1, 1, 0, 0},
    {HiShelv, N, 2, -179089340491131, 1, 1, 1, 0},
    {HiShelv, N, 2, -2.36310520852632e15, 1, 1, 0, 1},
    {HiShelv, N, 2, -218401368402.15, 1, 1, 1, 1},
    {HiShelv, D, 3, 323077887320.114, 1, 1, 0, 0},
    {HiShelv, D, 3, 393996943.077038, 1, 1, 1, 0},
    {HiShelv, D, 3, 393996943.077038, 1, 1, 0, 1},
    {HiShelv, D, 3, 480483.490967741, 1, 1, 1, 1},
    // LoShelv
    {LoShelv, D, 0, 34000206800040.3, 0, 0, 0, 0},
    {LoShelv, D, 0, 10000002000.0001, 0, 0, 1, 0},
    {LoShelv, N, 0, -34000206800040.3, 0, 0, 0, 0},
    {LoShelv, N, 0, -10000002000.0001, 0, 0, 0, 1},
    {LoShelv, D, 1, 1019600663.13458, 0, 0, 0, 0},
    {LoShelv, D, 1, 3.16402803285551e17, 1, 0, 0, 0},
    {LoShelv, D, 1, 639882.851976551, 0, 0, 1, 0},
    {LoShelv, D, 1, 347482.113496412, 0, 0, 0, 1},
    {LoShelv, D, 1, 96000319200060.9, 1, 0, 1, 0},
    {LoShelv, D, 1, 2.20000044000002, 0, 0, 1, 1},
    {LoShelv, N, 1, -994168358.847242, 0, 0, 0, 0},
    {LoShelv, N, 1, -3.16402803285551e17, 1, 0, 0, 0},
    {LoShelv, N, 1, -340002.068000403, 0, 0, 1, 0},
    {LoShelv, N, 1, -632402.806480542, 0, 0, 0, 1},
    {LoShelv, N, 1, -96000319200060.9, 1, 0, 0, 1},
    {LoShelv, D, 2, 743.642306758516, 0, 0, 0, 0},
    {LoShelv, D, 2, 3342408769466.29, 1, 0, 0, 0},
    {LoShelv, D, 2, 10.4147236702922, 0, 0, 1, 0},
    {LoShelv, D, 2, 10.4147236702922, 0, 0, 0, 1},
    {LoShelv, D, 2, 2.06403445296083e20, 2, 0, 0, 0},
    {LoShelv, D, 2, 4235285128.72204, 1, 0, 1, 0},
    {LoShelv, D, 2, 4235285128.72204, 1, 0, 0, 1},
    {LoShelv, D, 2, 0.000213929072385808, 0, 0, 1, 1},
    {LoShelv, D, 2, 4.30005386011064e16, 2, 0, 1, 0},
    {LoShelv, D, 2, 4.30005386011064e16, 2, 0, 0, 1},
    {LoShelv, D, 2, 315720.831144157, 1, 0, 1, 1},
    {LoShelv, N, 2, -3087785716923.65, 1, 0, 0, 0},
    {LoShelv, N, 2, -9.94168358847242, 0, 0, 1, 0},
    {LoShelv, N, 2, -9.94168358847242, 0, 0, 0, 1},
    {LoShelv, N, 2, -2.06403445296083e20, 2, 0, 0, 0},
    {LoShelv, N, 2, -4158196391.70276, 1, 0, 1, 0},
    {LoShelv, N, 2, -4158196391.70275, 1, 0, 0, 1},
    {LoShelv, N, 2, -4.30005386011064e16, 2, 0, 1, 0},
    {LoShelv, N, 2, -4.30005386011064e16, 2, 0, 0, 1},
    {LoShelv, N, 2, -292400.738480139, 1, 0, 1, 1},
    {LoShelv, D, 3, 1049856.65974508, 1, 0, 0, 0},
    {LoShelv, D, 3, 7.43642306758516e-6, 0, 0, 1, 0},
    {LoShelv, D, 3, 7.43642306758516e-6, 0, 0, 0, 1},
    {LoShelv, D, 3, 1.85132217816788e15, 2, 0, 0, 0},
    {LoShelv, D, 3, 33797.1966978612, 1, 0, 1, 0},
    {LoShelv, D, 3, 33797.1966978612, 1, 0, 0, 1},
    {LoShelv, D, 3, 4.37434077892786e-9, 0, 0, 1, 1},
    {LoShelv, D, 3, 2825955266683.07, 2, 0, 1, 0},
    {LoShelv, D, 3, 2825955266683.07, 2, 0, 0, 1},
    {LoShelv, D, 3, 21.553799528825, 1, 0, 1, 1},
    {LoShelv, D, 3, 313523943.912239, 2, 0, 1, 1},
    {LoShelv, N, 3, -1.68425913133318e15, 2, 0, 0, 0},
    {LoShelv, N, 3, -30877.8571692365, 1, 0, 1, 0},
    {LoShelv, N, 3, -30877.8571692365, 1, 0, 0, 1},
    {LoShelv, N, 3, -2765806166967.51, 2, 0, 1, 0},
    {LoShelv, N, 3, -2765806166967.51, 2, 0, 0, 1},
    {LoShelv, N, 3, -19.8833671769448, 1, 0, 1, 1},
    {LoShelv, N, 3, -292403662.487524, 2, 0, 1, 1},
    {LoShelv, D, 4, 370540714.263388, 2, 0, 0, 0},
    {LoShelv, D, 4, 0.0104985665974508, 1, 0, 1, 0},
    {LoShelv, D, 4, 0.0104985665974508, 1, 0, 0, 1},
    {LoShelv, D, 4, 18667613.102658, 2, 0, 1, 0},
    {LoShelv, D, 4, 18667613.102658, 2, 0, 0, 1},
    {LoShelv, D, 4, 7.46218006396506e-6, 1, 0, 1, 1},
    {LoShelv, D, 4, 15113.5414616116, 2, 0, 1, 1},
    {LoShelv, N, 4, -16842591.3133318, 2, 0, 1, 0},
    {LoShelv, N, 4, -16842591.3133318, 2, 0, 0, 1},
    {LoShelv, N, 4, -14035.4342801336, 2, 0, 1, 1},
    {LoShelv, D, 5, 3.70540714263388, 2, 0, 1, 0},
    {LoShelv, D, 5, 3.70540714263388, 2, 0, 0, 1},
    {LoShelv, D, 5, 0.00308782641958482, 2, 0, 1, 1},
};

// Switched component values per position (farads).
const double hiPassC1[6]{0, 150e-9, 80e-9, 47e-9, 26.7e-9, 15e-9};
// Entry 0 belongs to the off position, where the filter becomes a wire, so the zeros are not put
// through the term table.
const double hiPassC2[6]{0, 3e-6, 1.8e-6, 1e-6, 570e-9, 330e-9};
const double loPassC1[6]{68e-9, 47e-9, 33e-9, 25e-9, 18.3e-9, 1e-12};
// The last position leaves 1 pF in both places, so little that the response stays flat up to 20
// kHz.
const double loPassC2[6]{3.3e-9, 2.2e-9, 1.47e-9, 1.042e-9, 0.8e-9, 1e-12};
const double hiShelvC1[6]{68e-9, 47e-9, 33e-9, 22e-9, 15e-9, 10e-9};
const double hiShelvC2[6]{150e-9, 100e-9, 68e-9, 47e-9, 33e-9, 25e-9};
const double loShelvC1[6]{1.47e-6, 680e-9, 330e-9, 150e-9, 68e-9, 30e-9};

double knobFor (int position)
{
    // Picks the middle of a sixth of the range, as far as possible from the switching points, so
    // rounding to float cannot change the position. Position 2 gives 2.5 / 6, about 0.417.
    return (position + 0.5) / 6.0;
}

double circuitCoefficient (Stage stage, Side side, int power, double c1, double c2, double ra, double rb)
{
    // std::pow (0, 0) is 1, so a component that a stage does not have can be passed as 0: rows
    // without it keep their constant, and rows that contain it vanish.
    double sum = 0.0;
    for (const auto& t : circuitTerms)
        if (t.stage == stage && t.side == side && t.power == power)
            sum += t.constant * std::pow (c1, t.c1) * std::pow (c2, t.c2) * std::pow (ra, t.ra) * std::pow (rb, t.rb);
    return sum;
}

template<typename Filter>
void expectCircuit (const Filter& f, Stage stage, double c1, double c2, double ra, double rb, const char* what)
{
    // The tolerance is relative because the coefficients span many orders of magnitude. Where the
    // table gives 0 the tolerance is 0 as well, so the filter must hold an exact zero there.
    for (int k = 0; k <= Filter::order; ++k)
    {
        const double d = circuitCoefficient (stage, D, k, c1, c2, ra, rb);
        const double n = circuitCoefficient (stage, N, k, c1, c2, ra, rb);
        EXPECT_NEAR (f.analogDenominator[k], d, std::fabs (d) * 1e-13) << what << " D s^" << k;
        EXPECT_NEAR (f.analogNumerator[k], n, std::fabs (n) * 1e-13) << what << " N s^" << k;
    }
}

template<typename Filter>
Complex stageResponse (const Filter& f, double omega)
{
    // omega is in radians per second, so callers that think in hertz multiply by 2 pi.
    return VantorTest::analogResponse (f.analogDenominator, f.analogNumerator, Filter::order, omega);
}

// Where |H| falls to 1/sqrt(2) of the reference, by bisection over a monotonic stretch.
template<typename Filter>
double cornerHz (const Filter& f, double reference, double lo, double hi)
{
    // The lower end decides the direction: below the target means a rising response, as in a
    // high-pass. lo and hi must lie on opposite sides of the corner, which is not checked here.
    const double target = reference / std::sqrt (2.0);
    const bool rising = std::abs (stageResponse (f, 2 * pi * lo)) < target;
    for (int i = 0; i < 100; ++i)
    {
        // The geometric mean halves the interval on a logarithmic scale, so lo must be above zero.
        // From 5 to 2000 Hz the first probe is at 100 Hz.
        const double mid = std::sqrt (lo * hi);
        const bool below = std::abs (stageResponse (f, 2 * pi * mid)) < target;
        (below == rising ? lo : hi) = mid;
    }
    return lo;
}

double db (double x)
{
    // Takes an amplitude ratio, so a factor of 2 is about 6.02 dB. The argument must be positive;
    // 0 gives minus infinity.
    return 20.0 * std::log10 (x);
}

std::vector<double> noise (int n, unsigned seed)
{
    std::vector<double> v ((size_t)n);
    // Dropping the low 8 bits leaves 24, which scale to values from -0.5 up to just under 0.5. The
    // same seed gives the same samples, which lets two equalisers be compared on equal input.
    for (auto& x : v)
        x = ((seed = seed * 1664525u + 1013904223u) >> 8) / double (1u << 24) - 0.5;
    return v;
}

Complex peakResponse (const FocusriteIsa110Simplified::Peak& p, double w)
{
    // The record has no a0, so the leading 1 is supplied here. w is in radians per sample, unlike
    // the omega of stageResponse.
    const double a[]{1.0, p.a1, p.a2}, b[]{p.b0, p.b1, p.b2};
    return VantorTest::digitalResponse (a, b, 2, w);
}

// Lets every wrapper take its change and finish its crossfade, then clears the states.
void settle (FocusriteIsa110Simplified& eq)
{
    std::vector<double> z (4096, 0.0);
    // Twenty blocks are 81920 samples, far more than a 10 ms fade, which is 960 samples at 96 kHz.
    // The reset has to come after them, since it is rendering that takes up the changes.
    for (int i = 0; i < 20; ++i)
        eq.renderMono (z.data(), z.data(), (int)z.size());
    eq.reset();
}
} // namespace

// Every stage at every switch position and across its potentiometer reproduces the printed terms.
TEST (FocusriteIsa110Simplified, StagesReproduceThePrintedCoefficients)
{
    // 0 and 0.003 lie below the potentiometer's lower clamp of 0.005, and 1 lies above the upper
    // one of 0.995, so both limits are exercised along with the travel between them.
    const float pots[]{0.0f, 0.003f, 0.25f, 0.5f, 0.8f, 1.0f};
    for (int p = 0; p < 6; ++p)
    {
        FocusriteIsa110HiPassFilter hp (48000.0f);
        FocusriteIsa110LoPassFilter lp (48000.0f);
        hp.setParameter (0, (float)knobFor (p), true);
        lp.setParameter (0, (float)knobFor (p), true);
        // Position 0 is off and does not follow the term table; it has its own check after the
        // loop.
        if (p > 0)
            expectCircuit (hp, HiPass, hiPassC1[p], hiPassC2[p], 0, 0, "high-pass");
        expectCircuit (lp, LoPass, loPassC1[p], loPassC2[p], 0, 0, "low-pass");
        for (float g : pots)
        {
            // Float arguments select the float versions of fmin and fmax, so x holds the float
            // values of the limits. Limits written in double would differ by about one part in
            // 1e8, far more than the 1e-13 that expectCircuit allows.
            const double x = std::fmin (0.995f, std::fmax (0.005f, g));
            // The wiper splits 20 kOhm into two parts whose sum stays the same. A knob at 0 is
            // clamped to 0.005 and gives Ra = 19900 and Rb = 100.
            const double ra = 20000.0 * (1.0 - x), rb = 20000.0 * x;
            FocusriteIsa110HiShelvFilter hs (48000.0f);
            FocusriteIsa110LoShelvFilter ls (48000.0f);
            hs.setParameter (0, (float)knobFor (p), true);
            hs.setParameter (1, g, true);
            ls.setParameter (0, (float)knobFor (p), true);
            ls.setParameter (1, g, true);
            expectCircuit (hs, HiShelv, hiShelvC1[p], hiShelvC2[p], ra, rb, "high shelf");
            expectCircuit (ls, LoShelv, loShelvC1[p], 0, ra, rb, "low shelf");
        }
    }

    // Off: a wire, written straight into the digital coefficients.
    FocusriteIsa110HiPassFilter off (48000.0f);
    // With digitalNumerator[0] at 1 and the other digital coefficients at 0, the output equals the
    // input. The gain is +1, so the off position does not invert as the others do.
    off.setParameter (0, 0.0f, true);
    for (int k = 0; k <= 4; ++k)
    {
        EXPECT_EQ (off.analogDenominator[k], k == 0 ? 1.0 : 0.0);
        EXPECT_EQ (off.analogNumerator[k], k == 0 ? 1.0 : 0.0);
        EXPECT_EQ (off.digitalNumerator[k], k == 0 ? 1.0 : 0.0);
        EXPECT_EQ (off.digitalDenominator[k], 0.0);
    }

    // Outside 0..1 a switch gives zero component values.
    FocusriteIsa110LoShelvFilter outside (48000.0f);
    // 1.2 * 6 is 7.2, beyond the last position, 5. The potentiometer has not been touched and
    // rests in the middle, hence 10000 on both sides.
    outside.setParameter (0, 1.2f, true);
    expectCircuit (outside, LoShelv, 0, 0, 10000, 10000, "low shelf beyond the switch");
}

TEST (FocusriteIsa110Simplified, CornersAndShelvesWhereTheCircuitPutsThem)
{
    // Entry 0 is a filler that keeps the index equal to the switch position; the loop starts at 1.
    const double hiPassCorners[]{0, 34, 62, 106, 187, 330};
    // Five corners for six positions. Position 5 has none below the search limit worth naming, so
    // the loop must not index this array with it.
    const double loPassCorners[]{5800, 8600, 12500, 17100, 22800};
    for (int p = 1; p <= 5; ++p)
    {
        FocusriteIsa110HiPassFilter hp (48000.0f);
        hp.setParameter (0, (float)knobFor (p), true);
        // 10 kHz lies far above the highest corner, 330 Hz, and serves as the reference level. The
        // corner is then 3 dB below this level and not below unity.
        const Complex passband = stageResponse (hp, 2 * pi * 10000.0);
        EXPECT_NEAR (std::abs (passband), 0.994, 0.001) << p;
        EXPECT_NEAR (cornerHz (hp, std::abs (passband), 5, 2000), hiPassCorners[p], hiPassCorners[p] * 0.03) << p;
    }
    for (int p = 0; p <= 5; ++p)
    {
        FocusriteIsa110LoPassFilter lp (48000.0f);
        lp.setParameter (0, (float)knobFor (p), true);
        const double dc = std::abs (stageResponse (lp, 0.0));
        // At zero frequency just the constant terms remain, giving about -0.9999958.
        EXPECT_NEAR (stageResponse (lp, 0.0).real(), -2400.01 / 2400.02, 1e-15);
        if (p < 5)
            EXPECT_NEAR (cornerHz (lp, dc, 500, 200000), loPassCorners[p], loPassCorners[p] * 0.03) << p;
        else
            EXPECT_NEAR (db (std::abs (stageResponse (lp, 2 * pi * 20000.0)) / dc), 0.0, 0.001);
    }

    for (int p = 0; p <= 5; ++p)
    {
        FocusriteIsa110HiShelvFilter hs (48000.0f);
        FocusriteIsa110LoShelvFilter ls (48000.0f);
        hs.setParameter (0, (float)knobFor (p), true);
        ls.setParameter (0, (float)knobFor (p), true);
        // The gain knobs have not been set, so both shelves are at mid-travel and should be nearly
        // flat whatever the switch position.
        for (double hz : {20.0, 200.0, 2000.0, 20000.0})
        {
            EXPECT_NEAR (db (std::abs (stageResponse (hs, 2 * pi * hz))), 0.0, 0.3) << p << " at " << hz;
            EXPECT_NEAR (db (std::abs (stageResponse (ls, 2 * pi * hz))), 0.0, 0.7) << p << " at " << hz;
        }
        // With Ra equal to Rb the constant terms of numerator and denominator are the same sums
        // with opposite signs, so the quotient is exactly -1.
        EXPECT_EQ (stageResponse (ls, 0.0).real(), -1.0);
        EXPECT_NEAR (stageResponse (hs, 0.0).real(), -1.0, 1e-15);

        for (float g : {0.0f, 1.0f})
        {
            // 1 boosts and 0 cuts. At 0 the low shelf's constant terms are 3.40002e13 + 1e10 * 100
            // over 3.40002e13 + 1e10 * 19900, about 0.1502 or -16.47 dB. At 1 the two resistances
            // swap and the sign of the decibels flips.
            const double sign = g > 0.5f ? 1.0 : -1.0;
            hs.setParameter (1, g, true);
            ls.setParameter (1, g, true);
            const double top = db (std::abs (stageResponse (hs, 2 * pi * 20000.0)));
            EXPECT_GT (sign * top, 14.5) << p;
            EXPECT_LT (sign * top, 18.5) << p;
            // 16.8 dB at the potentiometer's very ends; the clamp to 0.005..0.995 leaves 16.47.
            EXPECT_NEAR (db (std::abs (stageResponse (ls, 0.0))), sign * 16.466, 0.01) << p;
            // Ra and Rb have equal weights in the high shelf's constant terms, above and below the
            // line, so turning its knob does not move the gain at zero frequency.
            EXPECT_NEAR (db (std::abs (stageResponse (hs, 0.0))), 0.0, 1e-9) << p;
        }
    }
}

// The model's impulse response against the stages' analogue product on the bilinear axis times the
// two peaking sections, at every rate it runs at and after a rate change.
TEST (FocusriteIsa110Simplified, DigitalChainFollowsTheAnalogueAtEveryRate)
{
    struct Case
    {
        // Where the two differ, the equaliser is built at one rate and switched to the other
        // before it is measured, so coefficients left over from construction would show.
        float built, rate;
        float values[13];
    };
    const Case cases[]{
        {44100, 44100, {1, 0, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
        {48000, 48000, {1, 0.3f, 0.1f, 0.1f, 0.9f, 0.7f, 0.2f, 0.3f, 0.8f, 0.2f, 0.6f, 0.1f, 0.9f}},
        {96000, 96000, {1, 0.9f, 0.5f, 0.95f, 0.0f, 0.05f, 1.0f, 0.9f, 0.2f, 1.0f, 0.2f, 1.0f, 0.0f}},
        {44100, 96000, {1, 0.5f, 0.7f, 0.4f, 0.3f, 0.4f, 0.6f, 0.6f, 0.7f, 0.4f, 0.8f, 0.4f, 0.5f}},
        {96000, 48000, {1, 0.2f, 0.0f, 0.6f, 1.0f, 0.99f, 0.0f, 0.1f, 0.4f, 0.7f, 0.95f, 0.7f, 0.3f}},
    };
    for (const auto& c : cases)
    {
        FocusriteIsa110Simplified eq (c.built);
        for (int i = 0; i < 13; ++i)
            eq.setParameter (i, c.values[i]);
        eq.sampleRate = c.rate;
        eq.setSampleRate (c.rate);
        // A fade still running would mix two settings into the impulse response, and leftover
        // state would add a tail, so both must be gone before the impulse.
        settle (eq);

        const int n = 1 << 18;
        std::vector<double> ir ((size_t)n, 0.0);
        ir[0] = 1.0;
        eq.processMono (ir.data(), ir.data(), n);
        // The response has died away inside the 262144 samples, so cutting it off there does not
        // disturb the sums below.
        EXPECT_LT (std::fabs (ir[(size_t)n - 1]), 1e-12);

        const double K = (double)(2.0f * c.rate);
        for (double hz : {20.0, 45.0, 100.0, 300.0, 1000.0, 2500.0, 6000.0, 12000.0, 19000.0})
        {
            const double w = 2 * pi * hz / c.rate;
            Complex digital = 0.0;
            // One bin of the Fourier transform, summed directly, which allows frequencies that do
            // not fall on a grid.
            for (int k = 0; k < n; ++k)
                digital += ir[(size_t)k] * std::polar (1.0, -w * k);
            // The bilinear transform bends the frequency axis, so the analogue stages are read at
            // the warped omega. At a rate of 48000, 12 kHz gives w = pi / 2 and omega = 96000
            // rad/s, which is about 15.3 kHz. The peaking sections are digital already and are
            // read at w.
            const double omega = K * std::tan (w / 2);
            const Complex analogue = stageResponse (eq.getHiPass().getFilter(), omega) *
                                     stageResponse (eq.getLoPass().getFilter(), omega) *
                                     stageResponse (eq.getHiShelv().getFilter(), omega) *
                                     stageResponse (eq.getLoShelv().getFilter(), omega) *
                                     peakResponse (eq.getHmf(), w) * peakResponse (eq.getLmf(), w);
            // Dividing by the expected value makes the limit relative, so strongly attenuated
            // frequencies are held to the same precision as boosted ones.
            EXPECT_LT (std::abs (digital - analogue) / std::abs (analogue), 1e-6)
                << "built at " << c.built << ", run at " << c.rate << ", " << hz << " Hz";
        }
    }
}

TEST (FocusriteIsa110Simplified, DefaultsAreNearlyFlatAndInverting)
{
    FocusriteIsa110Simplified eq (48000.0f);
    for (int i = 0; i < 13; ++i)
    {
        EXPECT_EQ (eq.parameters[i].id, i);
        EXPECT_EQ (eq.parameters[i].value, ModelParameterTable::focusriteIsa110Simplified.entries[i].defaultValue);
    }
    // A second of constant input. It gets through because the high-pass is off by default, and the
    // three remaining stages each invert, so the result is close to -1.
    std::vector<double> dc (48000, 1.0);
    eq.renderMono (dc.data(), dc.data(), (int)dc.size());
    EXPECT_NEAR (dc.back(), -1.0, 1e-4);

    // A high-pass in any position adds a fourth inversion in the passband.
    FocusriteIsa110Simplified on (48000.0f);
    on.setParameter (1, 0.5f);
    settle (on);
    std::vector<double> sine (9600);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = std::sin (2 * pi * 1000.0 * (double)i / 48000.0);
    std::vector<double> out (sine.size());
    on.renderMono (sine.data(), out.data(), (int)sine.size());
    double correlation = 0.0;
    // The first 0.1 s is skipped to let the filters settle. Over the other 4800 samples, 100 whole
    // cycles, the squared sine sums to 2400, so an output in phase at unity gain scores 1 and an
    // inverted one -1.
    for (size_t i = 4800; i < sine.size(); ++i)
        correlation += out[i] * sine[i] / 2400.0;
    EXPECT_GT (correlation, 0.9);
}

TEST (FocusriteIsa110Simplified, SwitchesMapToPositionsAndUnchangedPositionsStartNoTransition)
{
    FocusriteIsa110Simplified eq (44100.0f);
    auto& hp = eq.getHiPass().getFilter();
    // Each switching point belongs to the upper position, as 1/6 gives 1 while 0.16 still gives 0.
    // A value of 1 would be a seventh position and is held at 5. The row with 0.5 must stay last,
    // because the checks after the loop start from position 3.
    const struct
    {
        float value;
        int position;
    } cases[]{{1.0f / 6.0f, 1}, {0.16f, 0}, {5.0f / 6.0f, 5}, {0.99f, 5}, {1.0f, 5}, {0.5f, 3}};
    for (const auto& c : cases)
    {
        eq.setParameter (1, c.value);
        FocusriteIsa110HiPassFilter reference (44100.0f);
        reference.setParameter (0, (float)knobFor (c.position), true);
        // No block is rendered between setting and reading, so the analogue coefficients have to
        // follow setParameter at once, while the chain still treats the change as pending.
        for (int k = 0; k <= 4; ++k)
            EXPECT_EQ (hp.analogDenominator[k], reference.analogDenominator[k]) << c.value;
    }
    // Takes up the changes made in the loop; without it the next check would find the last of them
    // still waiting.
    settle (eq);
    EXPECT_FALSE (eq.getHiPass().isChangePending());
    eq.setParameter (1, 0.55f); // still position 3
    EXPECT_FALSE (eq.getHiPass().isChangePending());
    // 0.7 * 6 is 4.2, a move from position 3 to 4, and the change waits because no block follows.
    eq.setParameter (1, 0.7f);
    EXPECT_TRUE (eq.getHiPass().isChangePending());

    // The low shelf alone fades with the curved weight; every fade lasts 10 ms at the current rate.
    EXPECT_EQ (eq.getLoShelv().getFadeMode(), 2);
    EXPECT_EQ (eq.getHiShelv().getFadeMode(), 1);
    EXPECT_EQ (eq.getLoShelv().getFadeLength(), 441);
    eq.setSampleRate (96000.0f);
    EXPECT_EQ (eq.getLoShelv().getFadeLength(), 960);
    EXPECT_EQ (eq.getHiPass().getFadeLength(), 960);
}

TEST (FocusriteIsa110Simplified, PeakingKnobsFollowTheirLaws)
{
    FocusriteIsa110Simplified eq (44100.0f);
    double none = 0.0;
    // An empty block is enough to make the bands take up their knobs, and it leaves the filter
    // history without new samples.
    auto take = [&] { eq.renderMono (&none, &none, 0); };
    take();
    EXPECT_FLOAT_EQ (eq.getLmf().frequency, 156.0f);
    EXPECT_FLOAT_EQ (eq.getHmf().frequency, 2340.0f);
    EXPECT_FLOAT_EQ (eq.getLmf().Q, 0.825f);
    EXPECT_FLOAT_EQ (eq.getHmf().gain, 1.0f);
    EXPECT_EQ (eq.getHmf().type, 3);

    eq.setParameter (7, 0.0f);
    eq.setParameter (8, 0.0f);
    eq.setParameter (10, 1.0f);
    eq.setParameter (11, 1.0f);
    eq.setParameter (12, 1.0f);
    take();
    EXPECT_FLOAT_EQ (eq.getLmf().frequency, 40.0f);
    // 0.158489 is 10^(-16/20), a cut of 16 dB, and the 6.309573 checked below is the matching
    // boost of 16 dB.
    EXPECT_NEAR (eq.getLmf().gain, 0.158489, 1e-6);
    EXPECT_FLOAT_EQ (eq.getHmf().frequency, 18000.0f);
    EXPECT_NEAR (eq.getHmf().gain, 6.309573, 1e-5);
    EXPECT_FLOAT_EQ (eq.getHmf().Q, 1.2f);
    // A peaking section reaches its set gain at its centre frequency, so the coefficients are
    // checked there and not just the stored gain.
    EXPECT_NEAR (std::abs (peakResponse (eq.getHmf(), 2 * pi * 18000.0 / 44100.0)), 6.309573, 1e-4);

    eq.setParameter (7, 1.0f);
    take();
    EXPECT_FLOAT_EQ (eq.getLmf().frequency, 1200.0f);
    // The rate reaches the records too.
    eq.setSampleRate (96000.0f);
    // The new rate reaches the band records with the next block. The gain knob is still at 0, so
    // the cut at the centre must again be 0.158489, this time at 1200 Hz.
    take();
    EXPECT_EQ (eq.getLmf().sampleRate, 96000.0f);
    EXPECT_NEAR (std::abs (peakResponse (eq.getLmf(), 2 * pi * 1200.0 / 96000.0)), 0.158489, 1e-5);
}

TEST (FocusriteIsa110Simplified, StatusBypassesThroughTheFront)
{
    Vantor::FocusriteIsa110 front (48000.0f);
    front.setMaximumBlockSize (256);
    std::vector<float> in (256, 0.25f), out (256);
    // Just under the threshold of 0.5. The output must then equal the input bit for bit, without
    // the inversion that the active chain adds.
    front.setParameter (0, 0.49f);
    front.processMono (in.data(), out.data(), 256);
    EXPECT_EQ (out, in);
    front.setParameter (0, 0.5f);
    // 200 blocks of 256 are a little over a second at 48 kHz, enough for the step at the start to
    // settle to the inverted level.
    for (int b = 0; b < 200; ++b)
        front.processMono (in.data(), out.data(), 256);
    EXPECT_NEAR (out[255], -0.25f, 1e-4);
}

TEST (FocusriteIsa110Simplified, NothingAllocatesAfterConstruction)
{
    FocusriteIsa110Simplified eq (48000.0f);
    auto in = noise (512, 7);
    std::vector<double> out (512);
    // Ten blocks make 5120 samples, longer than the 480 of a fade at 48 kHz, so taking up changes,
    // fading and finishing are all counted. The rate change and the block after it are counted as
    // well.
    EXPECT_NO_ALLOCATION ({
        for (int i = 0; i < 13; ++i)
            eq.setParameter (i, 0.3f + 0.05f * (float)i);
        for (int b = 0; b < 10; ++b)
            eq.renderMono (in.data(), out.data(), 512);
        eq.setSampleRate (96000.0f);
        eq.renderMono (in.data(), out.data(), 512);
        eq.reset();
    });
}

// Knobs turned on another thread while the audio thread renders: every block stays finite, and the
// last values are the ones the chain ends up with.
TEST (FocusriteIsa110Simplified, ParametersChangeFromAnotherThreadWhileRendering)
{
    FocusriteIsa110Simplified eq (48000.0f);
    std::atomic<bool> done{false};
    std::thread writer (
        [&]
        {
            unsigned s = 99u;
            for (int k = 0; k < 20000; ++k)
            {
                s = s * 1664525u + 1013904223u;
                // The index runs from 1 to 12, which leaves Status alone, and the value covers 0
                // to 1 with both ends included.
                eq.setParameter (1 + (int)(s % 12u), (float)((s >> 9) % 1000u) / 999.0f);
            }
            // Known final values, written before done is set, so the settled chain can be compared
            // with a reference afterwards.
            for (int i = 1; i < 13; ++i)
                eq.setParameter (i, 0.25f);
            done = true;
        });
    auto in = noise (256, 3);
    std::vector<double> out (256);
    bool finite = true;
    double largest = 0.0;
    while (!done)
    {
        eq.renderMono (in.data(), out.data(), 256);
        for (double y : out)
        {
            // std::fmax ignores a NaN when the other argument is a number, so largest alone would
            // miss one; finite catches it.
            finite = finite && std::isfinite (y);
            largest = std::fmax (largest, std::fabs (y));
        }
    }
    // Joined before settle, since from here on the equaliser is to be used by one thread.
    writer.join();
    EXPECT_TRUE (finite);
    // Both shelves and both bands at full boost stay below about 60 dB; knobs jumping every few
    // microseconds add switching transients of up to about +10 dB, but a torn coefficient set would
    // run away.
    EXPECT_LT (largest, 1.0e5);

    // Takes up the writer's last values, lets the fades end and clears the state, so the two
    // chains start level although their histories differ.
    settle (eq);
    FocusriteIsa110Simplified reference (48000.0f);
    for (int i = 1; i < 13; ++i)
        reference.setParameter (i, 0.25f);
    settle (reference);
    std::vector<double> a (4096), b (4096);
    auto x = noise (4096, 11);
    eq.renderMono (x.data(), a.data(), 4096);
    reference.renderMono (x.data(), b.data(), 4096);
    // A small tolerance, with knob values that are the same on both sides, so a lost or stale
    // final value would show as a much larger difference.
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR (a[i], b[i], 1e-9) << i;
}

// Stage knobs jumping between blocks (a program change, automation): each change crossfades from the
// playing sections to a cleared new set, so the output stays near the level of fixed settings.
// Handing the old sections' state to a differently factorised set reached 1e5 on the low shelf.
TEST (FocusriteIsa110Simplified, StageKnobJumpsBetweenBlocksStayNearTheFixedSettingsLevel)
{
    double largest = 0.0;
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        FocusriteIsa110Simplified eq (48000.0f);
        auto in = noise (256, 3);
        std::vector<double> out (256);
        unsigned s = seed;
        for (int b = 0; b < 200; ++b)
        {
            s = s * 1664525u + 1013904223u;
            // Indices 1 to 6 are the knobs of the four stages; the peaking bands start at 7 and
            // keep their defaults. A block lasts 5.3 ms and a fade 10 ms, so a new change can
            // arrive while a stage is still fading.
            eq.setParameter (1 + (int)(s % 6u), (float)((s >> 9) % 1000u) / 999.0f);
            eq.renderMono (in.data(), out.data(), 256);
            for (double y : out)
                largest = std::fmax (largest, std::fabs (y));
        }
    }
    // The input stays within 0.5, so the limit leaves room for the boosts of both shelves and is
    // still far below what a runaway filter would reach.
    EXPECT_LT (largest, 10.0);
}

// The chain (its bands in one paired pass) equals each stage and band run over the block by itself,
// in blocks of every length, at settings with every band active, and through a knob's crossfade.
TEST (FocusriteIsa110Simplified, RenderEqualsTheStagesAndBandsOneByOne)
{
    // fused renders the whole chain. staged lends its four stages and its band designs, and its
    // own renderMono sees nothing but empty blocks.
    FocusriteIsa110Simplified fused (48000.0f), staged (48000.0f);
    using Peak = FocusriteIsa110Simplified::Peak;
    // These copies carry their own history, so each band can run by itself over the blocks.
    Peak hmf, lmf;
    // Both take the same changes at once (an empty block designs the bands and takes the stages'
    // changes); the band copies take the new design and keep their state.
    const auto set = [&] (std::initializer_list<std::pair<int, float>> changes)
    {
        for (auto [index, value] : changes)
        {
            fused.setParameter (index, value);
            staged.setParameter (index, value);
        }
        fused.renderMono (nullptr, nullptr, 0);
        staged.renderMono (nullptr, nullptr, 0);
        for (auto [copy, record] : {std::pair{&hmf, &staged.getHmf()}, std::pair{&lmf, &staged.getLmf()}})
        {
            // Copying the record replaces the history as well, and the bands of staged have not
            // processed a sample. Saving and restoring the four state values keeps the copies
            // running on as the fused bands do.
            const Peak state = *copy;
            *copy = *record;
            copy->x1 = state.x1;
            copy->x2 = state.x2;
            copy->y1 = state.y1;
            copy->y2 = state.y2;
        }
    };
    set ({{1, 0.4f}, {2, 0.6f}, {3, 0.7f}, {4, 0.3f}, {5, 0.8f}, {6, 0.2f}, {8, 0.9f}, {9, 0.3f}, {11, 0.15f}, {12, 0.7f}});
    // 3089 is the sum of the block lengths below, which the assertion after the loop confirms.
    const auto in = noise (3089, 7);
    std::vector<double> a (in.size()), b (in.size());
    int at = 0, block = 0;
    bool faded = false;
    for (int length : {256, 1, 100, 3, 512, 256, 700, 256, 5, 1000})
    {
        // Taken before the eighth block. The fade is 480 samples long, and the blocks of 256 and 5
        // cover 261 of them, so it ends 219 samples into the last block.
        if (block++ == 7)
            set ({{4, 0.9f}}); // a shelf's crossfade of 10 ms, ending inside the last block
        fused.renderMono (in.data() + at, a.data() + at, length);
        faded = faded || fused.getHiShelv().isFading();
        // The first stage reads the input and the others work in place on its output. The order
        // has to match the chain's, since rounding depends on it and the comparison is exact.
        staged.getHiPass().processBlock (in.data() + at, b.data() + at, length);
        staged.getLoPass().processBlock (b.data() + at, b.data() + at, length);
        staged.getHiShelv().processBlock (b.data() + at, b.data() + at, length);
        staged.getLoShelv().processBlock (b.data() + at, b.data() + at, length);
        hmf.processBlock (b.data() + at, b.data() + at, length);
        lmf.processBlock (b.data() + at, b.data() + at, length);
        at += length;
    }
    ASSERT_EQ (at, (int)in.size());
    EXPECT_EQ (a, b);
    EXPECT_TRUE (faded);
    // Together with the check above this shows that a fade both ran and finished inside the
    // compared stretch.
    EXPECT_FALSE (fused.getHiShelv().isFading());
    double energy = 0.0;
    for (double y : a)
        energy += y * y;
    // Two silent outputs would also be equal, so some signal is required.
    EXPECT_GT (energy, 1.0);
}
