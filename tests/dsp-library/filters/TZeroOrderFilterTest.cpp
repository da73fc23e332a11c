/*
 * Checks that the zero-order filter scales samples by digitalNumerator[0], reports that factor as
 * its gain and leaves its input history untouched.
 */
#include "dsp-library/filters/TZeroOrderFilter.h"

#include <gtest/gtest.h>

TEST (TZeroOrderFilter, IsAPureGain)
{
    VantorLib::TZeroOrderFilter<double> f;
    f.digitalNumerator[0] = 1.0;
    for (double x : {0.0, -0.3, 1.0e300, 7.5})
        EXPECT_EQ (f.processSample (x), x);
    EXPECT_EQ (f.getMagnitudeResponse (0.5, false), 0.0);
    f.digitalNumerator[0] = -2.5;
    EXPECT_EQ (f.getGain(), -2.5);
    EXPECT_EQ (f.processSample (2.0), -5.0);
    EXPECT_EQ (f.inputHistory[0], 0.0);
}
