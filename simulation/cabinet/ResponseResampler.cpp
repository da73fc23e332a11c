#include "simulation/cabinet/ResponseResampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vantor
{
namespace
{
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
    static const std::vector<double> table = [] {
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
            t[(std::size_t) i] = fc * sinc * besselI0 (beta * std::sqrt (std::max (0.0, 1.0 - r * r))) / norm;
        }
        return t;
    }();
    return table;
}
} // namespace

ResponseResampler::ResponseResampler() : table (kernelTable().data()) {}

void ResponseResampler::process (const float* in, int inLength, float* out, int outLength, double fromRate,
                                 double toRate) const noexcept
{
    if (! (fromRate > 0.0) || ! (toRate > 0.0) || in == nullptr || inLength < 1)
    {
        std::fill (out, out + std::max (outLength, 0), 0.0f);
        return;
    }
    // Downwards the kernel widens by the ratio, so its cut-off follows the lower Nyquist frequency.
    const double scale = std::min (1.0, toRate / fromRate);
    const double reach = zeroCrossings / scale;
    const double step = fromRate / toRate;
    const double steps = tableStepsPerCrossing * scale;
    for (int m = 0; m < outLength; ++m)
    {
        const double t = m * step;
        const int first = std::max (0, (int) std::ceil (t - reach));
        const int last = std::min (inLength - 1, (int) std::floor (t + reach));
        double sum = 0.0;
        for (int n = first; n <= last; ++n)
        {
            const double position = std::fabs (t - n) * steps;
            const int i = std::min ((int) position, zeroCrossings * tableStepsPerCrossing);
            const double f = position - i;
            sum += in[n] * (table[i] + f * (table[i + 1] - table[i]));
        }
        out[m] = float (sum * scale);
    }
}
} // namespace Vantor
