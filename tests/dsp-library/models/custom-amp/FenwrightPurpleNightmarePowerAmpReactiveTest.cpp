/*
 * Holds the tenth-order power amp filter to tables of reference figures, in two modes and under
 * two loads: the one it is constructed with and operatingLoad. The chain is tested link by link.
 * First come the raw formula results, then the stored normalised sets and their response in dB,
 * then single knobs and the readings they turn into, and last the digital filter inside the
 * factorising wrapper. Tests that read the stored sets call computeCoefficients after changing the
 * load, while those that go through rawCoefficients evaluate the formulas afresh from
 * currentInputs.
 */
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmarePowerAmpReactive.h"
#include "dsp-library/filters/FilterFactorizerWrapper.h"
#include "tests/dsp-library/models/custom-amp/FenwrightPurpleNightmareTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace VantorLib;
using namespace VantorTest::CustomAmp;

namespace
{
using Reactive = FenwrightPurpleNightmarePowerAmpReactive;
const LoadModel operatingLoad{0.0, 4.0, 0.001, 0.001, 0.001, 14382.0, 0.0105, 1e-12, 1e-12, 1e-12, 1e-12};

double dB (std::complex<double> h)
{
    return 20.0 * std::log10 (std::abs (h));
}

// The formula set alone (before the Sharp scale and the normalisation).
void rawCoefficients (const Reactive& f, double* den, double* num)
{
    // Mode 2 takes the post-stage formulas and any other mode the pre-stage ones. Both fill the
    // denominator first, the reverse of the num, den order in the reference struct.
    if (f.mode == 2)
        fenwrightPurpleNightmarePostStageCoefficients (f.currentInputs(), den, num);
    else
        fenwrightPurpleNightmarePreStageCoefficients (f.currentInputs(), den, num);
}

struct CoefficientReference
{
    int mode;
    bool operating;
    std::vector<double> num, den;
};

// Element 0 is the constant term, so num[0] / den[0] is the DC gain. The first entry gives
// 6.98364e44 / 9.00354e44 = 0.77566, the dc figure of the first row in the next test's table.
const CoefficientReference coefficientReferences[] = {
    {0,
     false,
     {6.98364e44, 1.457243e43, 4.883447e40, 7.119699e37, 7.434905e34, 4.760473e31, 1.056468e28, 2.372873e23,
      -7.372947e15, 2.362289e9, 4.389691},
     {9.00354e44, 1.307112e43, 4.572968e40, 7.61432e37, 8.589843e34, 5.648653e31, 2.226364e28, 1.634695e24, 1.159167e18,
      1.297109e11, 326.6642}},
    {0,
     true,
     {3.731151e32, 7.271275e30, 1.545355e28, 4.481638e24, -1.274554e17, 4.414537e10, 216.0395, 3.819089e-7,
      2.929449e-16, 8.279834e-26, 8.279506e-41},
     {1.304302e33, 7.842336e30, 1.35806e28, 7.633431e24, 1.805559e19, 3.394648e12, 1.665776e4, 2.978627e-5,
      2.308763e-14, 6.582527e-24, 6.582289e-39}},
    {2,
     false,
     {3.710042e48, 9.565419e46, 6.799343e44, 1.524214e42, 1.481454e39, 1.069589e36, 3.215731e32, 2.540335e28,
      2.006347e23, 1.003546e16, 1.781546e7},
     {1.561142e49, 3.032649e47, 1.011069e45, 1.481630e42, 1.550074e39, 9.999445e35, 2.314617e32, 6.992374e27,
      4.455332e22, 2.225199e15, 3.950731e6}},
    {2,
     true,
     {7.458248e36, 1.345895e35, 2.852010e32, 8.716985e28, 7.501430e23, 3.977737e16, 1.814806e8, 0.3133000, 2.375177e-10,
      6.667100e-20, 6.665417e-35},
     {8.340779e36, 1.505268e35, 3.189751e32, 9.749010e28, 8.389525e23, 4.448529e16, 2.029379e8, 0.3502938, 2.655209e-10,
      7.451867e-20, 7.451571e-35}},
};
} // namespace

TEST (FenwrightPurpleNightmarePowerAmpReactive, BothFormulaSetsReproduceTheReferenceCoefficients)
{
    for (const auto& r : coefficientReferences)
    {
        Reactive f (1.0, r.mode, 44100.0f);
        if (r.operating)
            f.loadModel = operatingLoad;
        double den[11], num[11];
        rawCoefficients (f, den, num);
        expectCoefficients (num, r.num, 1e-6, r.operating ? "num, operating" : "num, construction");
        expectCoefficients (den, r.den, 1e-6, r.operating ? "den, operating" : "den, construction");
    }
}

TEST (FenwrightPurpleNightmarePowerAmpReactive, AnalogueResponsesMatchTheReferenceTables)
{
    const double hz[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
    struct Row
    {
        int mode;
        bool operating;
        double dc;
        double db[10];
    };
    const Row rows[] = {
        {0, false, 0.775655, {1.01, 1.93, 1.37, 0.88, -2.80, -5.68, -8.48, -12.99, -15.34, -16.31}},
        {0, true, 0.286065, {-4.06, 0.77, 2.42, 1.26, -2.29, -3.85, -4.39, -4.58, -4.66, -4.90}},
        {2, false, 0.237649285, {-9.93, -4.59, 2.01, -0.48, 0.40, 1.98, 4.62, 9.33, 11.73, 12.70}},
        {2, true, 0.894190878, {-0.97, -0.97, -0.97, -0.97, -0.97, -0.97, -0.97, -0.97, -0.97, -0.97}},
    };
    for (const auto& r : rows)
    {
        Reactive f (1.0, r.mode, 44100.0f);
        if (r.operating)
        {
            f.loadModel = operatingLoad;
            // Assigning loadModel leaves the stored coefficient arrays as they were; without this
            // call the checks below would still see the construction load.
            f.computeCoefficients();
        }
        // The stored sets are normalised: the DC gain is b0 itself.
        EXPECT_EQ (f.analogDenominator[0], 1.0);
        EXPECT_NEAR (f.analogNumerator[0], r.dc, 2e-6 * r.dc) << r.mode << r.operating;
        // The table is rounded to two decimals, which alone allows an error of 0.005 dB; 0.0051
        // leaves a sliver for the arithmetic.
        for (int i = 0; i < 10; ++i)
            EXPECT_NEAR (dB (analogResponse (f.analogNumerator, f.analogDenominator, 10, hz[i])), r.db[i], 0.0051)
                << r.mode << r.operating << " at " << hz[i];
    }
}

TEST (FenwrightPurpleNightmarePowerAmpReactive, OneKnobMovedMatchesThePreStageTable)
{
    struct Row
    {
        int knob;
        float value;
        double constructionDc, c100, c1k, c10k, operatingDc, o100, o1k, o10k;
    };
    // Knob 1 shifts the level by the same amount across the band: its DC figures 0.03937 and
    // 7.83522 differ by a factor of 199, which is 0.995 / 0.005, the two ends of the clamped knob,
    // or about 46 dB at each listed frequency. The other knobs leave the DC gain alone and bend
    // the curve.
    const Row rows[] = {
        {1, 0.0f, 0.03937, -24.46, -31.59, -41.24, 0.01439, -23.38, -29.74, -30.49},
        {1, 1.0f, 7.83522, 21.51, 14.38, 4.74, 2.86344, 22.59, 16.23, 15.48},
        {3, 0.0f, 0.77565, 1.19, -7.48, -18.13, 0.28607, 2.20, -5.53, -6.97},
        {3, 1.0f, 0.77565, 0.93, 4.89, 4.86, 0.28607, 2.39, 6.56, 6.11},
        {4, 0.0f, 0.77565, -0.65, -5.51, -15.34, 0.28607, 0.63, -3.68, -4.66},
        {4, 1.0f, 0.77565, 4.64, -5.91, -15.34, 0.28607, 5.79, -4.06, -4.66},
        {5, 0.0f, 0.77565, 1.36, -5.98, -12.10, 0.28607, 2.41, -4.08, -1.34},
        {5, 1.0f, 0.77565, 1.35, -6.23, -8.55, 0.28607, 2.41, -4.25, 1.26},
    };
    for (const auto& r : rows)
        for (const bool operating : {false, true})
        {
            Reactive f (1.0, 0, 44100.0f);
            if (operating)
                f.loadModel = operatingLoad;
            f.setParameter (0, 0.0f, true); // the model's Master Select: Master 1
            f.setParameter (r.knob, r.value, true);
            double den[11], num[11];
            // The raw set is used, not the stored one, so the Sharp scale stays out: with knob 3
            // at 1.0 the DC gain is still 0.77565, though sharpScale() is then 0.905.
            rawCoefficients (f, den, num);
            const double dc = operating ? r.operatingDc : r.constructionDc;
            EXPECT_NEAR (num[0] / den[0], dc, 5.1e-6) << r.knob << " " << r.value;
            const double expected[3] = {operating ? r.o100 : r.c100, operating ? r.o1k : r.c1k,
                                        operating ? r.o10k : r.c10k};
            const double hz[3] = {100.0, 1000.0, 10000.0};
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR (dB (analogResponse (num, den, 10, hz[i])), expected[i], 0.0051)
                    << r.knob << " " << r.value << " at " << hz[i] << (operating ? " operating" : "");
        }
}

TEST (FenwrightPurpleNightmarePowerAmpReactive, KnobReadingsClampSwitchAndScale)
{
    Reactive f (1.0, 0, 44100.0f);
    auto in = f.currentInputs();
    // 0.1f widens to about 0.1000000015, not 0.1, and the comparison is exact, so the expected
    // value has to start from the float too.
    EXPECT_EQ (in.rMasterLower, (double)0.1f * 1000000.0);
    EXPECT_EQ (in.rMasterUpper, (1.0 - (double)0.1f) * 1000000.0);
    EXPECT_EQ (in.rSharp, 2500.0);
    EXPECT_EQ (in.rRumble, 500.0);
    EXPECT_EQ (in.sharpCap, 1e-12);
    EXPECT_EQ (f.sharpScale(), 1.0);

    f.setParameter (0, 0.0f, true);
    f.setParameter (1, 0.0f, true);
    // The reading is held between 0.005 and 0.995, so neither part of the divider reaches zero:
    // knob 0 gives 5000 and knob 1 gives 995000.
    EXPECT_EQ (f.currentInputs().rMasterLower, (double)0.005f * 1000000.0);
    f.setParameter (1, 1.0f, true);
    EXPECT_EQ (f.currentInputs().rMasterLower, (double)0.995f * 1000000.0);
    f.setParameter (0, 0.5f, true); // exactly 0.5 selects Master 2 (still 0.5)
    EXPECT_EQ (f.currentInputs().rMasterLower, in.rMasterLower);

    struct Cap
    {
        float knob;
        double farads;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The knob acts as a switch. Thirds of the range pick 1e-8, 1e-12 or 2.2e-8, and what matches
    // no position, NaN and infinity included, ends at 2.2e-8. A value a little below zero such as
    // -0.2 still counts as the first position, while -1.0 does not.
    for (const Cap c : {Cap{0.0f, 1e-8}, Cap{1.0f / 3.0f, 1e-12}, Cap{2.0f / 3.0f, 2.2e-8}, Cap{1.0f, 2.2e-8},
                        Cap{7.0f, 2.2e-8}, Cap{-0.2f, 1e-8}, Cap{-1.0f, 2.2e-8}, Cap{nan, 2.2e-8},
                        Cap{std::numeric_limits<float>::infinity(), 2.2e-8}, Cap{-3e38f, 2.2e-8}})
    {
        f.setParameter (5, c.knob, true);
        EXPECT_EQ (f.currentInputs().sharpCap, c.farads) << c.knob;
    }

    f.setParameter (3, 0.9f, true);
    EXPECT_EQ (f.sharpScale(), 1.0);
    f.setParameter (3, 1.0f, true);
    EXPECT_NEAR (f.sharpScale(), 0.905, 1e-7);
    f.setParameter (4, 0.0f, true);
    const double r0 = f.currentInputs().rRumble;
    f.setParameter (4, 0.05f, true);
    EXPECT_EQ (f.currentInputs().rRumble, r0);
    EXPECT_NEAR (r0, 900.0, 1e-4);

    // The Sharp scale is applied to a fresh numerator each time, never cumulatively.
    double before[11];
    // Knob 3 is still at 1.0, so the scale is 0.905 here; applied twice it would leave about 0.819
    // and the comparison below would fail.
    std::copy (f.analogNumerator, f.analogNumerator + 11, before);
    f.computeCoefficients();
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ (f.analogNumerator[k], before[k]);
}

TEST (FenwrightPurpleNightmarePowerAmpReactive, LoadAndAuxiliaryInputsReachOnlyTheirCoefficients)
{
    Reactive f (1.0, 0, 44100.0f);
    double den0[11], num0[11], den1[11], num1[11];
    rawCoefficients (f, den0, num0);
    // R0 does not enter the pre-stage formulas at all, whereas auxComponent moves the denominator
    // and leaves the numerator alone.
    f.loadModel.R0 = 1000.0;
    rawCoefficients (f, den1, num1);
    for (int k = 0; k < 11; ++k)
        EXPECT_TRUE (den0[k] == den1[k] && num0[k] == num1[k]) << k;
    f.auxComponent = 5.0;
    rawCoefficients (f, den1, num1);
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ (num0[k], num1[k]) << k;
    EXPECT_NE (den0[0], den1[0]);

    Reactive post (1.0, 2, 44100.0f);
    // RX scales the post-stage DC gain in proportion: doubling it takes 0.237649285 to 0.47529857.
    post.loadModel.RX *= 2.0;
    rawCoefficients (post, den1, num1);
    EXPECT_NEAR (num1[0] / den1[0], 2.0 * 0.237649285, 1e-6);
}

// Through the factorising wrapper, as the model plays them: the operating state's DC gain and the
// post-stage instance's flat band survive the root finding and the transform at every rate in use.
TEST (FenwrightPurpleNightmarePowerAmpReactive, WrappedFiltersKeepTheirGainAndFlatness)
{
    for (const float rate : {44100.0f, 176400.0f, 192000.0f})
    {
        for (const int mode : {0, 2})
        {
            FilterFactorizerWrapper<double, Reactive, 10> wrapper (std::make_unique<Reactive> (1.0, mode, rate), 1, 0,
                                                                   0, 1, 1000.0, false);
            wrapper.getFilter().loadModel = operatingLoad;
            // The order matters: the load is set, the analogue set is computed from it, and only
            // then is the result published to the running filter.
            wrapper.getFilter().computeCoefficients();
            wrapper.publishCoefficients();
            double dc = 0.0;
            // One second of a constant 1.0 lets the transient die away, so the last output is the
            // DC gain.
            for (int n = 0; n < (int)rate; ++n)
                dc = wrapper.processSample (1.0);
            if (mode == 0)
                EXPECT_NEAR (dc, 0.286065, 2e-6) << rate;
            else
                EXPECT_NEAR (dc, 0.894190878, 2e-6) << rate;
            if (mode != 2)
                continue;
            for (const double f : {100.0, 1050.0, 4900.0, 9600.0, 11025.0, 16000.0, 19600.0})
            {
                // Keeps frequencies whose period is a whole number of samples. At 44100 Hz, 4900
                // passes with 9 samples per period and 9600 is skipped, while at 192000 Hz 9600
                // passes with 20.
                if (std::fmod ((double)rate, f) != 0.0 || f > 0.45 * rate)
                    continue;
                wrapper.reset();
                const double g = settledSineGain ([&] (double x) { return wrapper.processSample (x); }, f, rate);
                EXPECT_NEAR (20.0 * std::log10 (g), -0.972, 0.0015) << rate << " at " << f;
            }
        }
    }
}
