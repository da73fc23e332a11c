/*
 * Pins down the exact text of the transfer functions: a numerator row, a label followed by a rule
 * of dashes, and a denominator row. Both rows are indented by the label's length, 20 characters
 * for digital and 19 for analog, so they line up with the rule. Analog text can end the middle
 * line with a gain.
 */
#include "dsp-library/filters/TBilinearFilterExtended.h"
#include "dsp-library/filters/TBiquadraticFilter.h"
#include "dsp-library/filters/TZeroOrderFilter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string text (const VantorLib::String& s)
{
    return std::string (s.toUTF8());
}
std::string spaces (int n)
{
    return std::string ((size_t)n, ' ');
}
std::string dashes (int n)
{
    return std::string ((size_t)n, '-');
}
} // namespace

TEST (TFilterCoefficients, DigitalFraction)
{
    VantorLib::TBilinearFilterExtended<double> f;
    f.digitalNumerator[0] = 0.5;
    f.digitalNumerator[1] = 0.5;
    f.digitalDenominator[0] = 1.0;
    f.digitalDenominator[1] = -0.2;
    // The rule has 25 dashes because the denominator row is 25 characters long, one more than the
    // numerator owing to its minus sign.
    EXPECT_EQ (text (f.digitalTransferFunctionToString()), "\n" + spaces (20) + "0.500000 + 0.500000*z^-1\n" +
                                                               "Digital Filter TF = " + dashes (25) + "\n" +
                                                               spaces (20) + "1.000000 + -0.200000*z^-1\n");
}

TEST (TFilterCoefficients, SectionTextShowsItsGain)
{
    VantorLib::TBilinearFilterExtended<double> f;
    f.analogNumerator[0] = 0.0;
    f.analogNumerator[1] = 0.001;
    f.analogDenominator[0] = 1.0;
    f.analogDenominator[1] = 0.001;
    // An exact zero prints as a bare 0. The gain is the larger of 0 / 1 and 0.001 / 0.001.
    EXPECT_EQ (text (f.toString()), "\n" + spaces (19) + "0 + 0.001000*s\n" + "Analog Filter TF = " + dashes (21) +
                                        " Gain = 1.000000\n" + spaces (19) + "1.000000 + 0.001000*s\n");
    // The plain coefficient form never shows a gain.
    const auto& plain = static_cast<const VantorLib::TFilterCoefficients<double>&> (f);
    // The qualified name turns off virtual dispatch, so the filter's own override, which adds the
    // gain, is not picked.
    EXPECT_EQ (text (plain.TFilterCoefficients::toString()), "\n" + spaces (19) + "0 + 0.001000*s\n" +
                                                                 "Analog Filter TF = " + dashes (21) + "\n" +
                                                                 spaces (19) + "1.000000 + 0.001000*s\n");
}

TEST (TFilterCoefficients, ZerosTinyValuesAndPowers)
{
    VantorLib::TBiquadraticFilter<double> f;
    // 1e-9 is not zero, so it prints as 0.000000 with its sign kept, whereas -0.0 compares equal
    // to zero and prints as 0.
    const double num[]{1e-9, -1e-9, -0.0}, den[]{2.0, 0.0, 1.0};
    std::copy (num, num + 3, f.digitalNumerator.get());
    std::copy (den, den + 3, f.digitalDenominator.get());
    std::copy (den, den + 3, f.analogNumerator.get());
    std::copy (den, den + 3, f.analogDenominator.get());
    // The rule follows the longer row; the shorter one is not padded.
    const std::string top = "0.000000 + -0.000000*z^-1 + 0*z^-2", bottom = "2.000000 + 0*z^-1 + 1.000000*z^-2";
    // top has 34 characters and bottom 33, so the numerator sets the rule here.
    EXPECT_EQ (text (f.digitalTransferFunctionToString()), "\n" + spaces (20) + top + "\n" +
                                                               "Digital Filter TF = " + dashes ((int)top.size()) +
                                                               "\n" + spaces (20) + bottom + "\n");
    const std::string analog = "2.000000 + 0*s + 1.000000*s^2";
    // The caller's string is printed as the gain just as it stands.
    EXPECT_EQ (text (f.analogTransferFunctionToString (VantorLib::String ("x"))),
               "\n" + spaces (19) + analog + "\nAnalog Filter TF = " + dashes ((int)analog.size()) + " Gain = x\n" +
                   spaces (19) + analog + "\n");
}

TEST (TFilterCoefficients, ZeroOrderAndZeroGain)
{
    VantorLib::TZeroOrderFilter<double> f;
    f.analogNumerator[0] = 0.0;
    f.analogDenominator[0] = -12.5;
    // -12.500000 has 10 characters, which sets the rule; a gain of zero is still shown.
    EXPECT_EQ (text (f.toString()), "\n" + spaces (19) + "0\nAnalog Filter TF = " + dashes (10) + " Gain = 0\n" +
                                        spaces (19) + "-12.500000\n");
}

TEST (TFilterCoefficients, NegativeOrderGivesEmptyRows)
{
    // Order -1 means no coefficients at all: labels, indents and line breaks remain, but the rule
    // has no dashes.
    const VantorLib::TFilterCoefficients<double> none (-1);
    EXPECT_EQ (text (none.digitalTransferFunctionToString()),
               "\n" + spaces (20) + "\nDigital Filter TF = \n" + spaces (20) + "\n");
    EXPECT_EQ (text (none.toString()), "\n" + spaces (19) + "\nAnalog Filter TF = \n" + spaces (19) + "\n");
}
