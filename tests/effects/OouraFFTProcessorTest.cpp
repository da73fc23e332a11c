/*
 * Checks the real transform against a direct sum, its inverse against the input, and its
 * autocorrelation against a round trip through the spectrum. Two layouts run side by side: packed
 * holds n/2 + 1 interleaved pairs in n + 2 values with the imaginary part negated, while split
 * holds two arrays of n/2 + 1 with the usual sign. The inverse includes the scaling, so a forward
 * and an inverse give the input back with no division by n.
 */
#include "effects/OouraFFTProcessor.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numeric>
#include <random>
#include <vector>

using Vantor::OouraFFTProcessor;

namespace
{
// Takes time proportional to n squared, with the sign e^-j. Bins above n/2 are conjugates of the
// lower ones for real input, so they are left out.
std::vector<std::complex<double>> directDFT (const std::vector<double>& x)
{
    const std::size_t n = x.size();
    std::vector<std::complex<double>> X (n / 2 + 1);
    // j * k is reduced modulo n before it becomes an angle, which keeps the angle within one turn
    // and the reference accurate: for n = 8, j = 7 and k = 3, 21 becomes 5.
    for (std::size_t k = 0; k <= n / 2; ++k)
        for (std::size_t j = 0; j < n; ++j)
            X[k] += x[j] * std::polar (1.0, -2.0 * M_PI * double (j * k % n) / double (n));
    return X;
}

// A fixed seed repeats the same samples from run to run, so a failure can be reproduced.
std::vector<double> noise (std::size_t n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> d (-1.0, 1.0);
    std::vector<double> x (n);
    for (auto& v : x)
        v = d (rng);
    return x;
}
} // namespace

TEST (OouraFFTProcessor, SmallExamplesInBothLayouts)
{
    OouraFFTProcessor fft (8);
    // Eight samples need ten values of room for the five bins of the packed result. An impulse at
    // sample 0 gives 1 + 0j in each of them.
    float impulse[10] = {1.0f};
    fft.forwardTransformInPlace (impulse);
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ (impulse[i], i % 2 == 0 ? 1.0f : 0.0f) << i;

    OouraFFTProcessor four (4);
    const float cosine[4] = {1, 0, -1, 0}, sine[4] = {0, 1, 0, -1};
    float packed[6], re[3], im[3];
    four.forwardTransform (cosine, packed);
    EXPECT_NEAR (packed[2], 2.0f, 1e-6f);
    EXPECT_NEAR (packed[3], 0.0f, 1e-6f);
    four.forwardTransformSplit (cosine, re, im);
    EXPECT_NEAR (re[1], 2.0f, 1e-6f);
    EXPECT_NEAR (im[1], 0.0f, 1e-6f);
    // For this sine, bin 1 is 1 * (-j) + (-1) * j = -2j. The packed layout stores +2 for it and
    // the split one -2, which is the one difference in sign between the two.
    four.forwardTransform (sine, packed);
    four.forwardTransformSplit (sine, re, im);
    EXPECT_NEAR (packed[3], 2.0f, 1e-6f);
    EXPECT_NEAR (im[1], -2.0f, 1e-6f);
}

TEST (OouraFFTProcessor, MatchesTheDirectDFTAndInvertsForEveryLength)
{
    for (std::size_t n : {2u, 4u, 8u, 16u, 64u, 256u, 2048u})
    {
        OouraFFTProcessor fft (n);
        const auto x = noise (n, (unsigned) n);
        const auto X = directDFT (x);
        std::vector<double> packed (n + 2), re (n / 2 + 1), im (n / 2 + 1), back (n);
        fft.forwardTransform (x.data(), packed.data());
        fft.forwardTransformSplit (x.data(), re.data(), im.data());
        // The limit grows with n because rounding in the direct sum builds up over its n terms.
        const double tolerance = 1e-9 * double (n);
        for (std::size_t k = 0; k <= n / 2; ++k)
        {
            EXPECT_NEAR (packed[2 * k], X[k].real(), tolerance) << n << " bin " << k;
            EXPECT_NEAR (packed[2 * k + 1], -X[k].imag(), tolerance) << n << " bin " << k;
            EXPECT_NEAR (re[k], X[k].real(), tolerance);
            EXPECT_NEAR (im[k], X[k].imag(), tolerance);
        }
        // Bins 0 and n/2 of a real signal have no imaginary part, and the transform must store an
        // exact zero there, not a rounding remainder.
        EXPECT_EQ (packed[1], 0.0);
        EXPECT_EQ (packed[n + 1], 0.0);

        fft.inverseTransformSplit (back.data(), re.data(), im.data());
        for (std::size_t j = 0; j < n; ++j)
            EXPECT_NEAR (back[j], x[j], 1e-12) << n;
        // This overwrites the packed spectrum, so it has to follow the checks above. Of its n + 2
        // values, the first n are samples afterwards.
        fft.inverseTransformInPlace (packed.data());
        for (std::size_t j = 0; j < n; ++j)
            EXPECT_NEAR (packed[j], x[j], 1e-12) << n;

        // The float overloads are checked by round trip alone, with a wider limit for single
        // precision.
        std::vector<float> xf (x.begin(), x.end()), pf (n + 2), rf (n / 2 + 1), imf (n / 2 + 1), bf (n);
        fft.forwardTransform (xf.data(), pf.data());
        fft.inverseTransform (bf.data(), pf.data());
        for (std::size_t j = 0; j < n; ++j)
            EXPECT_NEAR (bf[j], xf[j], 1e-5f) << n;
        fft.forwardTransformSplit (xf.data(), rf.data(), imf.data());
        fft.inverseTransformSplit (bf.data(), rf.data(), imf.data());
        for (std::size_t j = 0; j < n; ++j)
            EXPECT_NEAR (bf[j], xf[j], 1e-5f) << n;
    }
}

TEST (OouraFFTProcessor, TransformsDoNotAllocate)
{
    OouraFFTProcessor fft (1024);
    // The buffers are made outside the guarded block, so an allocation counted there comes from
    // the transforms or setSize.
    std::vector<float> x (1026, 0.5f), re (513), im (513);
    EXPECT_NO_ALLOCATION ({
        fft.forwardTransformInPlace (x.data());
        fft.inverseTransformInPlace (x.data());
        fft.forwardTransformSplit (x.data(), re.data(), im.data());
        fft.inverseTransformSplit (x.data(), re.data(), im.data());
        fft.setSize (1024); // same size: nothing happens
    });
}

// The autocorrelation in place gives the very values of the packed round trip it replaces: forward,
// the power of every bin, inverse.
TEST (OouraFFTProcessor, AutocorrelationEqualsThePackedRoundTrip)
{
    for (std::size_t n : {std::size_t (8), std::size_t (1024)})
    {
        OouraFFTProcessor fft (n);
        // Half a frame of samples, with zeros after it, keeps the circular correlation from
        // wrapping for lags up to n/2.
        const auto x = noise (n / 2, 3);
        std::vector<double> packed (n + 2, 0.0);
        std::copy (x.begin(), x.end(), packed.begin());
        fft.forwardTransformInPlace (packed.data());
        for (std::size_t k = 0; k <= n / 2; ++k)
        {
            // Squaring removes the sign of the imaginary part, so the negated packed layout gives
            // the same power as the usual one.
            packed[2 * k] = packed[2 * k] * packed[2 * k] + packed[2 * k + 1] * packed[2 * k + 1];
            packed[2 * k + 1] = 0.0;
        }
        fft.inverseTransformInPlace (packed.data());
        std::vector<double> direct (n);
        EXPECT_NO_ALLOCATION (fft.autocorrelate (x.data(), x.size(), direct.data()));
        // Equality is exact: the shortcut has to reproduce the rounding of the long way too. Lag 0
        // is then compared with the plain sum of squares.
        EXPECT_EQ (direct, std::vector<double> (packed.begin(), packed.begin() + (std::ptrdiff_t)n)) << n;
        EXPECT_NEAR (direct[0], std::inner_product (x.begin(), x.end(), x.begin(), 0.0), 1e-9);
    }
}

// Calls of every length in turn, with other transforms of the same object between them and into
// outputs at every offset of alignment, each give the values of the round trip for its own input.
TEST (OouraFFTProcessor, AutocorrelationRepeatsAfterOtherCallsAndLengths)
{
    constexpr std::size_t n = 256;
    OouraFFTProcessor fft (n);
    const auto roundTrip = [&] (const std::vector<double>& x)
    {
        // A new object for each reference keeps anything left over in the tested one from reaching
        // the expected values.
        OouraFFTProcessor fresh (n);
        std::vector<double> packed (n + 2, 0.0);
        std::copy (x.begin(), x.end(), packed.begin());
        fresh.forwardTransformInPlace (packed.data());
        for (std::size_t k = 0; k <= n / 2; ++k)
        {
            packed[2 * k] = packed[2 * k] * packed[2 * k] + packed[2 * k + 1] * packed[2 * k + 1];
            packed[2 * k + 1] = 0.0;
        }
        fresh.inverseTransformInPlace (packed.data());
        return std::vector<double> (packed.begin(), packed.begin() + (std::ptrdiff_t)n);
    };
    // The room beyond n lets the output start one double later. Of two neighbouring doubles one
    // lies on a 16-byte boundary, so both alignments are met.
    std::vector<double> storage (n + 3), spare (n + 2);
    unsigned seed = 10;
    // The lengths go up and down so that a short input follows a longer one, where stale samples
    // past its end would show. Lengths 200 and 256 exceed n/2 and wrap around, in the reference as
    // well.
    for (std::size_t count : {std::size_t (128), std::size_t (40), std::size_t (200), std::size_t (256), std::size_t (7)})
        for (std::size_t offset : {std::size_t (0), std::size_t (1)})
        {
            const auto x = noise (count, ++seed);
            double* out = storage.data() + offset;
            fft.autocorrelate (x.data(), count, out);
            EXPECT_EQ (std::vector<double> (out, out + n), roundTrip (x)) << count << " " << offset;
            // A forward transform fills the whole work area.
            const auto full = noise (n, ++seed);
            fft.forwardTransform (full.data(), spare.data());
        }
}
