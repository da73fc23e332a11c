/*
 * Converts a response between sample rates with a sinc kernel under a Kaiser window, read from a
 * shared table by linear interpolation. prepare works out the filter weights for one pair of
 * whole-number rates; process uses them when called with exactly that pair and otherwise evaluates
 * the kernel directly. Both ways treat input beyond its ends as silence. process allocates
 * nothing: the table and the weights are built earlier, in the constructor and in prepare.
 */
#include "simulation/cabinet/ResponseResampler.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Vantor
{
namespace
{
// Power series of the modified Bessel function I0, each term made from the one before: for x = 2
// they run 1, 1, 0.25 and so on. It stops once a term is too small to change a double.
double besselI0 (double x)
{
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 64; ++k)
    {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
        if (term < 1e-20 * sum)
            break;
    }
    return sum;
}

// The kernel at 0, 1/L, 2/L ... zeroCrossings (one extra step past the end reads zero).
const std::vector<double>& kernelTable()
{
    static const std::vector<double> table = []
    {
        constexpr int z = ResponseResampler::zeroCrossings, l = ResponseResampler::tableStepsPerCrossing;
        constexpr double beta = 14.0, fc = ResponseResampler::cutoff;
        const double pi = 3.14159265358979323846;
        std::vector<double> t ((std::size_t) (z * l + 2), 0.0);
        const double norm = besselI0 (beta);
        for (int i = 0; i <= z * l; ++i)
        {
            const double x = double (i) / l;
            const double u = pi * fc * x;
            const double sinc = i == 0 ? 1.0 : std::sin (u) / u;
            const double r = x / z;
            t[(std::size_t)i] = fc * sinc * besselI0 (beta * std::sqrt (std::max (0.0, 1.0 - r * r))) / norm;
        }
        return t;
    }();
    return table;
}
} // namespace

ResponseResampler::ResponseResampler() : table (kernelTable().data()) {}

double ResponseResampler::kernel (double distance) const noexcept
{
    const double position = std::fabs (distance) * tableStepsPerCrossing;
    // Written as a negated comparison so that NaN also returns 0 and never becomes an index.
    if (!(position < zeroCrossings * tableStepsPerCrossing))
        return 0.0;
    const int i = (int)position;
    return table[i] + (position - i) * (table[i + 1] - table[i]);
}

void ResponseResampler::prepare (double fromRate, double toRate)
{
    // Cleared first, so that a pair refused below leaves process on its direct path instead of on
    // old weights.
    preparedFrom = preparedTo = 0.0;
    const auto a = (long)std::llround (fromRate), b = (long)std::llround (toRate);
    if (a <= 0 || b <= 0 || (double)a != fromRate || (double)b != toRate)
        return;
    // Greatest common divisor: 44100 and 48000 share 300, so going from the first to the second
    // gives up = 160 and down = 147, and the fractional offsets repeat after 160 output samples.
    long g = a, r = b;
    while (r != 0)
        g = std::exchange (r, g % r);
    up = b / g;
    down = a / g;
    if (up > maxPhases)
        return;
    const double scale = std::min (1.0, toRate / fromRate);
    half = (int)std::ceil (zeroCrossings / scale);
    taps = 2 * half;
    weights.assign ((std::size_t) (up * taps), 0.0f);
    for (long q = 0; q < up; ++q)
    {
        const double fraction = double (q) / double (up);
        // Tap k weighs the input sample k + 1 - half places from the whole part of the output
        // time, hence this distance. The factor scale makes up for the larger sum of the wider
        // kernel when the rate goes down.
        for (int k = 0; k < taps; ++k)
            weights[(std::size_t) (q * taps + k)] = float (scale * kernel (scale * (fraction + half - 1 - k)));
    }
    preparedFrom = fromRate;
    preparedTo = toRate;
}

void ResponseResampler::process (const float* in, int inLength, float* out, int outLength, double fromRate,
                                 double toRate) const noexcept
{
    if (!(fromRate > 0.0) || !(toRate > 0.0) || in == nullptr || inLength < 1)
    {
        std::fill (out, out + std::max (outLength, 0), 0.0f);
        return;
    }
    if (fromRate == preparedFrom && toRate == preparedTo)
    {
        for (int m = 0; m < outLength; ++m)
        {
            // Time in units of 1/up input samples. With up = 160 and down = 147, m = 3 gives 441:
            // whole part 2, row 121, which matches 3 * 44100 / 48000 = 2.75625.
            const long long position = (long long)m * down;
            const long first = (long)(position / up) - half + 1;
            const float* w = weights.data() + (position % up) * taps;
            // Limits the row to the taps that fall inside the input.
            const int k0 = (int)std::max (0L, -first), k1 = (int)std::min ((long)taps, (long)inLength - first);
            // Eight running sums, so the products vectorise without reordering any one sum.
            const float* x = in + first;
            float sums[8] = {};
            int k = k0;
            for (; k + 8 <= k1; k += 8)
                for (int j = 0; j < 8; ++j)
                    sums[j] += w[k + j] * x[k + j];
            for (; k < k1; ++k)
                sums[0] += w[k] * x[k];
            out[m] = ((sums[0] + sums[1]) + (sums[2] + sums[3])) + ((sums[4] + sums[5]) + (sums[6] + sums[7]));
        }
        return;
    }
    // Downwards the kernel widens by the ratio, so its cut-off follows the lower Nyquist frequency.
    const double scale = std::min (1.0, toRate / fromRate);
    const double reach = zeroCrossings / scale;
    const double step = fromRate / toRate;
    const double steps = tableStepsPerCrossing * scale;
    constexpr int end = zeroCrossings * tableStepsPerCrossing;
    for (int m = 0; m < outLength; ++m)
    {
        const double t = m * step;
        double sum = 0.0;
        if (scale == 1.0)
        {
            // Upwards every tap on one side shares the table fraction: step whole crossings.
            const int base = (int)std::floor (t);
            // With the output a quarter past base, the left samples are 0.25, 1.25 and so on away
            // and the right ones 0.75, 1.75 and so on, so one fraction per side is enough.
            const double d = (t - base) * tableStepsPerCrossing;
            const int iLeft = (int)d, iRight = std::min ((int)(tableStepsPerCrossing - d), tableStepsPerCrossing);
            const double fLeft = d - iLeft, fRight = (tableStepsPerCrossing - d) - iRight;
            for (int j = 0, i = iLeft, n = base; i <= end && n >= 0; ++j, i += tableStepsPerCrossing, --n)
                if (n < inLength)
                    sum += in[n] * (table[i] + fLeft * (table[i + 1] - table[i]));
            for (int j = 0, i = iRight, n = base + 1; i <= end && n < inLength; ++j, i += tableStepsPerCrossing, ++n)
                if (n >= 0)
                    sum += in[n] * (table[i] + fRight * (table[i + 1] - table[i]));
            out[m] = float (sum);
            continue;
        }
        const int first = std::max (0, (int)std::ceil (t - reach));
        const int last = std::min (inLength - 1, (int)std::floor (t + reach));
        for (int n = first; n <= last; ++n)
        {
            const double position = std::fabs (t - n) * steps;
            // Rounding may carry the position past the end; the spare table entry keeps i + 1
            // readable.
            const int i = std::min ((int)position, end);
            const double f = position - i;
            sum += in[n] * (table[i] + f * (table[i + 1] - table[i]));
        }
        // At half the rate the kernel covers twice as many input samples, so the sum is halved.
        out[m] = float (sum * scale);
    }
}
} // namespace Vantor
