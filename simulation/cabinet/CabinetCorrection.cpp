/*
 * Derives a correction by dividing two magnitude spectra, cabinet over blended grid, and giving
 * the quotient a minimum phase. Every stage works in double precision on local buffers, so calls
 * share no state.
 */
#include "simulation/cabinet/CabinetCorrection.h"

#include "effects/OouraFFTProcessor.h"
#include "simulation/cabinet/RadialIRPosition.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vantor
{
void deriveCabinetCorrection (const RadialIRSet& set, const float* samples, int count, float x, float y, float z,
                              float w, float* correction)
{
    const std::size_t ns = (std::size_t) set.ns;
    std::fill (correction, correction + ns, 0.0f);
    // A power of two has a single bit set, so 4096 & 4095 is 0 while 3000 & 2999 is not. The
    // output is already zeroed, which makes this and the later early return yield silence.
    if (ns < 4 || (ns & (ns - 1)) != 0)
        return;
    const std::size_t half = ns / 2;

    RadialIRPosition position;
    position.locate (set, x, y, z, w);
    std::vector<float> grid (ns);
    position.blend (set, grid.data());

    OouraFFTProcessor fft (ns);
    // In-place spectra need ns / 2 + 1 complex pairs: a length of 8 gives 5 pairs, or 10 values.
    std::vector<double> b (ns + 2, 0.0), p (ns + 2, 0.0);
    // Samples past ns are cut off, a shorter response is padded with zeros, and a negative count
    // is taken as none.
    for (std::size_t n = 0; n < ns && n < (std::size_t) std::max (count, 0); ++n)
        b[n] = samples[n];
    for (std::size_t n = 0; n < ns; ++n)
        p[n] = grid[n];
    fft.forwardTransformInPlace (b.data());
    fft.forwardTransformInPlace (p.data());

    std::vector<double> ratio (half + 1);
    double largest = 0.0, sum = 0.0;
    for (std::size_t k = 0; k <= half; ++k)
    {
        const double bm = std::hypot (b[2 * k], b[2 * k + 1]);
        const double pm = std::hypot (p[2 * k], p[2 * k + 1]);
        // Where the grid has no energy there is nothing to correct (and no quotient to form).
        ratio[k] = pm > 0.0 ? bm / pm : 0.0;
        largest = std::max (largest, ratio[k]);
        sum += ratio[k];
    }
    if (! (largest > 0.0) || ! std::isfinite (largest))
        return;

    // Minimum phase of the floored magnitudes (192 dB below the largest), with the DC bin replaced by
    // the mean magnitude: the real cepstrum, folded onto its causal half, transformed back.
    const double floor = largest * std::pow (10.0, -192.0 / 20.0);
    std::vector<double> cepstrum (ns + 2, 0.0);
    for (std::size_t k = 0; k <= half; ++k)
        cepstrum[2 * k] = std::log (k == 0 ? std::max (sum / double (ns + 2), floor) : std::max (ratio[k], floor));
    fft.inverseTransformInPlace (cepstrum.data());
    std::vector<double> folded (ns, 0.0), re (half + 1), im (half + 1);
    folded[0] = cepstrum[0];
    for (std::size_t n = 1; n < half; ++n)
        folded[n] = 2.0 * cepstrum[n];
    folded[half] = cepstrum[half];
    fft.forwardTransformSplit (folded.data(), re.data(), im.data());

    std::vector<double> outRe (half + 1, 0.0), outIm (half + 1, 0.0), out (ns);
    // The imaginary part of the folded cepstrum's transform is the phase; the magnitude comes from
    // the unfloored ratio. Starting at 1 leaves bin 0 at zero, hence no DC.
    for (std::size_t k = 1; k <= half; ++k)
    {
        outRe[k] = ratio[k] * std::cos (im[k]);
        outIm[k] = ratio[k] * std::sin (im[k]);
    }
    fft.inverseTransformSplit (out.data(), outRe.data(), outIm.data());
    for (std::size_t n = 0; n < ns; ++n)
        correction[n] = float (out[n]);
}
} // namespace Vantor
