#include "effects/FractionalTappedDelayLine.h"

#include <gtest/gtest.h>

#include <cmath>

using Line = Vantor::FractionalTappedDelayLine<double>;

TEST (FractionalTappedDelayLine, TapsReturnTheInputOfTheirPositionAgo)
{
    Line line (100, 1000.0f);
    line.addTap (10.0, 1.0); // 10 samples
    line.addTap (2.5, 0.5);  // 2.5 samples: halfway between 2 and 3 ago
    double out[20];
    for (int i = 0; i < 20; ++i)
        out[i] = line.processSample (double (i + 1));
    // At step i the taps see the inputs i - 10 and i - 2.5 (values 1-based).
    EXPECT_DOUBLE_EQ (out[15], (15.0 - 10.0 + 1.0) + 0.5 * (15.0 - 2.5 + 1.0));
}

TEST (FractionalTappedDelayLine, TapArraysGrowPastSixteenAndRatesKeepTimes)
{
    Line line (4410, 44100.0f);
    for (int k = 0; k < 40; ++k)
        line.addTap (1.0 + k, 0.1 * k);
    ASSERT_EQ (line.getTapCount(), 40);
    EXPECT_DOUBLE_EQ (line.getTapPosition (39), 40.0 * 44.1);
    EXPECT_DOUBLE_EQ (line.getTapGain (39), 3.9);
    line.setSampleRate (96000.0f);
    EXPECT_NEAR (line.getTapPosition (39), 40.0 * 96.0, 1e-9);
    EXPECT_EQ (line.line.getDelaySamples(), 9600);
}

// A line just longer than its longest tap reads exactly what a much longer one reads.
TEST (FractionalTappedDelayLine, ShortLineReadsAsALongOne)
{
    Line shortLine (3087, 44100.0f), longLine (44100, 44100.0f);
    for (auto* l : {&shortLine, &longLine})
        for (double ms : {13.3, 43.1, 67.1})
            l->addTap (ms, 0.3);
    for (float rate : {44100.0f, 96000.0f})
    {
        shortLine.setSampleRate (rate);
        longLine.setSampleRate (rate);
        for (int i = 0; i < 30000; ++i)
        {
            const double x = std::sin (0.001 * i * i);
            ASSERT_EQ (shortLine.processSample (x), longLine.processSample (x)) << rate << " Hz, sample " << i;
        }
    }
}
