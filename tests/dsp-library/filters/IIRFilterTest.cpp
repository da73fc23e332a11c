/*
 * Checks the IIR filter base in its transposed (TDFII) and direct (DFI) forms. Stages are filled
 * from a damped analogue prototype, transformed to digital coefficients and run, and the spectrum
 * of their impulse response is compared with the prototype itself. The other tests compare a
 * filter with a freshly built or sample-by-sample twin, mostly for exact equality, to show what
 * rate changes, listeners, impulse-response queries, block processing and reset do to coefficients
 * and memory.
 */
#include "dsp-library/filters/IIRFilter.h"
#include "tests/dsp-library/filters/FilterTestHelpers.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace VantorTest;

namespace
{
constexpr double twoPi = 6.283185307179586;

// A fixed stage: fills its analogue arrays once and transforms them, as circuit stages do.
template<int N, template<typename> class Form = VantorLib::TDFII>
class FixedStage : public VantorLib::IIRFilter<double, N, Form, 0>
{
public:
    // The prototype must have order N: both of its polynomials then hold N + 1 entries, which are
    // copied whole into the filter's arrays. The transform has to follow both copies.
    explicit FixedStage (float rate, const AnalogPrototype& p = makeAnalogPrototype (N))
        : VantorLib::IIRFilter<double, N, Form, 0> (rate)
    {
        std::copy (p.denominator.begin(), p.denominator.end(), this->analogDenominator);
        std::copy (p.numerator.begin(), p.numerator.end(), this->analogNumerator);
        this->updateDigitalCoefficients();
    }
};

// Records what a filter reports when its coefficients change. Several listeners can share one log,
// into which each writes its id, so that the order of the calls can be read back.
struct CountingListener : VantorLib::BaseIIRFilter<double>::CoefficentsChangeListener
{
    void coefficientsChanged (VantorLib::BaseIIRFilter<double>* f, const double*, const double*,
                              const double* digitalDenominator, const double*, int order) override
    {
        ++calls;
        lastFilter = f;
        lastOrder = order;
        // Reads index 1 because index 0 of the digital denominator takes no part in the filtering.
        lastA1 = digitalDenominator[1];
        if (log != nullptr)
            log->push_back (id);
    }
    int calls = 0, lastOrder = 0, id = 0;
    double lastA1 = 0;
    VantorLib::BaseIIRFilter<double>* lastFilter = nullptr;
    std::vector<int>* log = nullptr;
};

std::vector<double> testSignal (int n)
{
    // The fixed seed gives every call the same sequence, so filters compared with each other get
    // the same input.
    std::mt19937 rng (7);
    std::uniform_real_distribution<double> d (-1.0, 1.0);
    std::vector<double> v ((size_t)n);
    for (auto& x : v)
        x = d (rng);
    return v;
}

// Gain and phase of the impulse response at w, by its discrete-time Fourier transform.
Complex spectrumAt (const std::vector<double>& h, double w)
{
    // Sums h[n] * e^(-jwn). Cutting the sum off at the end of h is accurate only if the response
    // has died away by then, which the caller checks first.
    Complex sum = 0.0;
    for (size_t n = 0; n < h.size(); ++n)
        sum += h[n] * std::polar (1.0, -w * (double)n);
    return sum;
}

template<int N>
void expectProcessingMatchesPrototype (float rate)
{
    const AnalogPrototype p = makeAnalogPrototype (N);
    FixedStage<N> filter (rate, p);
    std::vector<double> impulse (16384, 0.0), h (impulse.size());
    impulse[0] = 1.0;
    filter.processBlock (impulse.data(), h.data(), (int)h.size());
    ASSERT_LT (std::fabs (h.back()), 1e-12) << "response has decayed";
    // Direct forms of high order resolve low frequencies only coarsely, so the error is taken
    // against the prototype's passband level (-100 dB), not against the local gain.
    const double passband = std::abs (analogResponse (p.denominator.data(), p.numerator.data(), N, 1.0e9));
    for (double hz : {50.0, 400.0, 1500.0, 5000.0, 15000.0})
    {
        // The angle in radians per sample; all the frequencies lie below half of the lowest rate
        // used, 22050 Hz.
        const double w = twoPi * hz / rate;
        // The bilinear transform bends the frequency axis, so the digital response at w equals the
        // analogue one at 2 * rate * tan(w / 2). At 44100 Hz, 15000 Hz corresponds to about 25.6
        // kHz of the prototype; comparing at 15000 Hz directly would fail.
        const Complex expected =
            analogResponse (p.denominator.data(), p.numerator.data(), N, 2.0 * rate * std::tan (w / 2.0));
        EXPECT_LT (std::abs (spectrumAt (h, w) - expected), 1e-5 * passband)
            << "order " << N << " at " << hz << " Hz, " << rate;
        // Up to order 5 the coefficients are precise enough to be held to the local gain as well,
        // even where the response is small.
        if (N <= 5)
        {
            EXPECT_LT (std::abs (spectrumAt (h, w) - expected) / std::abs (expected), 1e-8)
                << "order " << N << " at " << hz;
        }
    }
}

template<int N>
void expectFormsAgree()
{
    FixedStage<N, VantorLib::TDFII> transposed (48000.0f);
    FixedStage<N, VantorLib::DFI> direct (48000.0f);
    const auto in = testSignal (2000);
    // The largest gap over 2000 noise samples counts. Its limit grows from 1.6e-11 at order 2 to
    // about 1e-6 at order 10.
    double worst = 0.0;
    for (double x : in)
        worst = std::max (worst, std::fabs (transposed.processSample (x) - direct.processSample (x)));
    // Rounding grows with the order as the direct-form coefficients lose conditioning.
    EXPECT_LT (worst, 1e-12 * std::pow (4.0, N)) << "order " << N;
}
} // namespace

// Run per sample, every order in use meets its analogue prototype on the bilinear frequency axis.
TEST (IIRFilter, ImpulseResponseSpectrumMatchesPrototype)
{
    for (float rate : {44100.0f, 48000.0f, 96000.0f})
    {
        expectProcessingMatchesPrototype<2> (rate);
        expectProcessingMatchesPrototype<3> (rate);
        expectProcessingMatchesPrototype<4> (rate);
        expectProcessingMatchesPrototype<5> (rate);
        expectProcessingMatchesPrototype<6> (rate);
        expectProcessingMatchesPrototype<7> (rate);
        expectProcessingMatchesPrototype<8> (rate);
    }
    // Order 10 in direct form is too coarse at low frequencies for higher rates (it runs factorised there).
    expectProcessingMatchesPrototype<10> (44100.0f);
    expectProcessingMatchesPrototype<10> (48000.0f);
}

TEST (IIRFilter, TransposedAndDirectFormsAgree)
{
    expectFormsAgree<2>();
    expectFormsAgree<3>();
    expectFormsAgree<4>();
    expectFormsAgree<6>();
    expectFormsAgree<8>();
    expectFormsAgree<10>();
}

TEST (IIRFilter, OutputsZeroBeforeAnyCoefficients)
{
    VantorLib::IIRFilter<double, 4, VantorLib::TDFII> t (44100.0f);
    VantorLib::IIRFilter<double, 2, VantorLib::DFI> d (44100.0f);
    for (double x : {1.0, -3.0, 0.5})
    {
        // No coefficients have been set, so the numerator is all zeros and the input cannot reach
        // the output in either form.
        EXPECT_EQ (t.processSample (x), 0.0);
        EXPECT_EQ (d.processSample (x), 0.0);
    }
}

TEST (IIRFilter, LeadingDenominatorIsNeverRead)
{
    // The pass-through setting: a0 = 0, b0 = 1, everything else 0.
    VantorLib::IIRFilter<double, 4, VantorLib::TDFII> t (44100.0f);
    VantorLib::IIRFilter<double, 2, VantorLib::DFI> d (44100.0f);
    // With a0 left at 0, a form that divided by it would give infinity or NaN here instead of x.
    t.digitalNumerator[0] = 1.0;
    d.digitalNumerator[0] = 1.0;
    for (double x : {1.0, -3.0, 0.5, 0.0})
    {
        EXPECT_EQ (t.processSample (x), x);
        EXPECT_EQ (d.processSample (x), x);
    }
}

TEST (IIRFilter, SampleRateChangeRecomputesAndNotifiesOnce)
{
    FixedStage<3> f (44100.0f);
    CountingListener listener;
    // Added after construction, so the transform done by the constructor is not among the counted
    // calls.
    f.listeners.add (&listener);
    const double before = f.digitalDenominator[1];

    f.analogDenominator[0] *= 2.0; // not transformed while the rate stays
    // Setting the same rate must do nothing: the doubled analogue value stays unused and the
    // digital coefficients keep their old values.
    EXPECT_NO_ALLOCATION (f.setSampleRate (44100.0f));
    EXPECT_EQ (listener.calls, 0);
    EXPECT_EQ (f.digitalDenominator[1], before);

    // Doubling and halving are exact in binary floating point, so the prototype is restored bit
    // for bit and can be compared exactly with a fresh stage below.
    f.analogDenominator[0] /= 2.0;
    EXPECT_NO_ALLOCATION (f.setSampleRate (96000.0f));
    EXPECT_EQ (listener.calls, 1);
    EXPECT_EQ (listener.lastFilter, &f);
    EXPECT_EQ (listener.lastOrder, 3);
    EXPECT_EQ (listener.lastA1, f.digitalDenominator[1]);
    EXPECT_EQ (f.getSampleRate(), 96000.0f);
    const FixedStage<3> fresh (96000.0f);
    for (int k = 0; k <= 3; ++k)
        EXPECT_EQ (f.digitalNumerator[k], fresh.digitalNumerator[k]);

    // NaN is unequal even to itself, so a comparison with the stored rate reports a change each
    // time, and the NaN spreads into the coefficients.
    f.setSampleRate (NAN);
    EXPECT_EQ (listener.calls, 2);
    f.setSampleRate (NAN);
    EXPECT_EQ (listener.calls, 3) << "NaN always counts as a change";
    EXPECT_TRUE (std::isnan (f.digitalNumerator[0]));
}

TEST (IIRFilter, ListenersAreCalledInOrderBeyondTheInitialCapacity)
{
    FixedStage<2> f (48000.0f);
    EXPECT_EQ (f.listeners.size(), 0);
    EXPECT_EQ (f.listeners.getCapacity(), 16);
    // Sized in full before any address is taken, since growing the vector later would leave the
    // filter with dangling pointers.
    std::vector<CountingListener> listeners (17);
    std::vector<int> log;
    for (int i = 0; i < 17; ++i)
    {
        listeners[(size_t)i].id = i;
        listeners[(size_t)i].log = &log;
        f.listeners.add (&listeners[(size_t)i]);
    }
    // The seventeenth entry exceeds the capacity of 16; in integer arithmetic 17 * 3 / 2 is 25,
    // plus 1 gives 26.
    EXPECT_EQ (f.listeners.getCapacity(), 26) << "17 * 3 / 2 + 1";
    f.updateDigitalCoefficients();
    // Stops here on a wrong count, because the loop below reads 17 entries.
    ASSERT_EQ (log.size(), 17u);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ (log[(size_t)i], i);
}

TEST (IIRFilter, ImpulseResponseLeavesTheFilterAlone)
{
    FixedStage<5> f (44100.0f);
    std::vector<double> ir (64);
    f.getImpulseResponse (ir.data(), (int)ir.size(), 44100.0f);
    // With empty memory, the first output for a unit impulse is just b0.
    EXPECT_EQ (ir[0], f.digitalNumerator[0]);

    // Mid-stream: the filter's own memory and coefficients stay.
    FixedStage<5> reference (44100.0f);
    const auto in = testSignal (100);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ (f.processSample (in[(size_t)i]), reference.processSample (in[(size_t)i]));
    std::vector<double> other (64);
    // Asking for another rate in the middle of a stream is the hard case: the answer needs
    // coefficients for 96000 Hz, while the running filter must go on with those for 44100 Hz and
    // with its memory of the first 50 samples.
    f.getImpulseResponse (other.data(), (int)other.size(), 96000.0f);
    for (int i = 50; i < 100; ++i)
        EXPECT_EQ (f.processSample (in[(size_t)i]), reference.processSample (in[(size_t)i]));
    EXPECT_EQ (f.getSampleRate(), 44100.0f);

    // The responses must equal those of new filters at each rate fed 1, 0, 0 and so on, which also
    // shows that the query starts from empty memory.
    FixedStage<5> fresh (44100.0f), atOtherRate (96000.0f);
    for (size_t i = 0; i < ir.size(); ++i)
    {
        EXPECT_EQ (ir[i], fresh.processSample (i == 0 ? 1.0 : 0.0));
        EXPECT_EQ (other[i], atOtherRate.processSample (i == 0 ? 1.0 : 0.0));
    }

    // A length of 0 must write nothing, not even the first sample.
    double untouched = 3.0;
    f.getImpulseResponse (&untouched, 0, 44100.0f);
    EXPECT_EQ (untouched, 3.0);
}

TEST (IIRFilter, BlockInPlaceEqualsSamplesAndResetRestarts)
{
    FixedStage<7> byBlock (48000.0f), bySample (48000.0f);
    FixedStage<2, VantorLib::DFI> dfiBlock (48000.0f), dfiSample (48000.0f);
    auto in = testSignal (256);
    // Input and output share one buffer, so each sample has to be read before its place is
    // overwritten. The copies keep the original input for the sample-by-sample twins.
    auto inPlace = in, dfiInPlace = in;
    EXPECT_NO_ALLOCATION (byBlock.processBlock (inPlace.data(), inPlace.data(), (int)inPlace.size()));
    EXPECT_NO_ALLOCATION (dfiBlock.processBlock (dfiInPlace.data(), dfiInPlace.data(), (int)dfiInPlace.size()));
    for (size_t i = 0; i < in.size(); ++i)
    {
        EXPECT_EQ (inPlace[i], bySample.processSample (in[i]));
        EXPECT_EQ (dfiInPlace[i], dfiSample.processSample (in[i]));
    }

    // After 256 noise samples the memory is far from zero. Matching a fresh filter exactly means
    // that reset clears the memory and leaves the coefficients as they were.
    EXPECT_NO_ALLOCATION (byBlock.reset());
    dfiBlock.reset();
    FixedStage<7> fresh (48000.0f);
    FixedStage<2, VantorLib::DFI> dfiFresh (48000.0f);
    for (size_t i = 0; i < 32; ++i)
    {
        EXPECT_EQ (byBlock.processSample (in[i]), fresh.processSample (in[i]));
        EXPECT_EQ (dfiBlock.processSample (in[i]), dfiFresh.processSample (in[i]));
    }
}
