/*
 * Checks what the common filter base provides to derived filters: array sizing, block processing,
 * reset, copying of state and clearing of coefficients. Filters with equal coefficients run side
 * by side, and because they perform the same arithmetic their outputs are compared exactly.
 */
#include "dsp-library/filters/TBilinearFilterExtended.h"
#include "dsp-library/filters/TBiquadraticFilter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Biquad : VantorLib::TBiquadraticFilter<double>
{
    Biquad();
};

Biquad::Biquad()
{
    auto& f = *this;
    const double b[]{0.2, 0.3, -0.1}, a[]{1.0, -0.5, 0.25};
    std::copy (b, b + 3, f.digitalNumerator.get());
    std::copy (a, a + 3, f.digitalDenominator.get());
}
} // namespace

TEST (TBaseFilter, ConstructionSizesArraysByOrder)
{
    struct Probe : VantorLib::TBaseFilter<double>
    {
        using TBaseFilter::TBaseFilter;
        double getGain() const noexcept override { return 0; }
        double processSample (double x) noexcept override { return x; }
    };
    // Arguments are the order and the history order. A history order of -1 follows the order, so
    // (3, -1) gets 3; when both are -1 the arrays are null.
    const Probe sameAsOrder (3, -1), ownHistory (1, 2), none (-1, -1), historyOnly (-1, 2);
    EXPECT_EQ (sameAsOrder.historyOrder, 3);
    EXPECT_EQ (ownHistory.historyOrder, 2);
    EXPECT_EQ (none.analogNumerator, nullptr);
    EXPECT_EQ (none.inputHistory, nullptr);
    EXPECT_EQ (historyOnly.digitalNumerator, nullptr);
    ASSERT_NE (historyOnly.outputHistory, nullptr);
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ (sameAsOrder.digitalDenominator[i], 0.0);
}

TEST (TBaseFilter, BlockEqualsSamplesAndResetRestarts)
{
    Biquad byBlock, bySample;
    std::vector<double> input{1.0, 0.5, -0.25, 0.0, 0.0, 3.0, -1.0, 0.0};
    std::vector<double> inPlace = input;
    // Input and output are one buffer, so each sample must be read before its result is written
    // over it.
    byBlock.processBlock (inPlace.data(), inPlace.data(), (int)inPlace.size());
    for (size_t i = 0; i < input.size(); ++i)
        EXPECT_EQ (inPlace[i], bySample.processSample (input[i]));

    double untouched = 42.0;
    byBlock.processBlock (input.data(), &untouched, 0);
    EXPECT_EQ (untouched, 42.0);

    // byBlock has run eight samples by now; matching a new filter requires zeroed histories and
    // unchanged coefficients.
    byBlock.reset();
    Biquad fresh;
    for (double x : input)
        EXPECT_EQ (byBlock.processSample (x), fresh.processSample (x));
}

TEST (TBaseFilter, CopyStateTakesBothHistoriesAndClearLeavesThem)
{
    VantorLib::TBilinearFilterExtended<double> first;
    first.digitalNumerator[0] = 1.0;
    first.processSample (0.75);
    first.processSample (-0.5);

    Biquad second;
    // Works across filter types: the first-order source also keeps history up to index 2, here
    // -0.5 at 1 and 0.75 at 2.
    second.copyStateFrom (first);
    for (int i = 0; i <= 2; ++i)
    {
        EXPECT_EQ (second.inputHistory[i], first.inputHistory[i]);
        EXPECT_EQ (second.outputHistory[i], first.outputHistory[i]);
    }
    second.clearCoefficients();
    EXPECT_EQ (second.digitalNumerator[0], 0.0);
    EXPECT_EQ (second.analogDenominator[2], 0.0);
    EXPECT_EQ (second.inputHistory[1], -0.5);
}
