#include "effects/PitchDetector.h"

#include "effects/graph/VectorOperations.h"

#include <algorithm>
#include <cmath>

namespace Vantor
{
namespace
{
constexpr double smallestNormal = 1.1754944e-38;
double square (double x) noexcept
{
    return x * x;
}
} // namespace

template<typename T>
PitchDetector<T>::PitchDetector (int n, float rate)
    : fft (static_cast<std::size_t> (2 * n)), sampleRate (rate), frameSize (n)
{
    correlation = VectorOperations::allocateAlignedDoubles (4 * static_cast<std::int64_t> (n));
    headEnergy = VectorOperations::allocateAlignedDoubles (n / 2);
    tailEnergy = VectorOperations::allocateAlignedDoubles (n / 2);
}

template<typename T>
PitchDetector<T>::~PitchDetector()
{
    VectorOperations::releaseAligned (correlation);
    VectorOperations::releaseAligned (headEnergy);
    VectorOperations::releaseAligned (tailEnergy);
}

template<typename T>
bool PitchDetector<T>::isPeak (int t) const noexcept
{
    const double* r = correlation;
    return r[t] > 0.0 && r[t] > r[t - 1] && r[t] >= r[t + 1];
}

template<typename T>
double PitchDetector<T>::peakHeight (int t) const noexcept
{
    const double* r = correlation;
    return r[t] - square ((r[t + 1] - r[t - 1]) / 4.0) / ((r[t + 1] + r[t - 1]) / 2.0 - r[t]);
}

template<typename T>
double PitchDetector<T>::difference (int t) const noexcept
{
    return headEnergy[t] + tailEnergy[t] - 2.0 * correlation[t];
}

template<typename T>
int PitchDetector<T>::pickPeak (int method, int start) const noexcept
{
    const int lags = frameSize / 2;
    // Ratios compared by cross-multiplication, never divided out.
    double bestNum = 0.0, bestDen = 1.0;
    int best = -1;
    const auto ratio = [this, method] (int t, double height, double& num, double& den)
    {
        if (method == 0)
        {
            num = height;
            den = headEnergy[t] + tailEnergy[t];
        }
        else
        {
            num = height * height;
            den = headEnergy[t] * tailEnergy[t];
        }
    };

    int t = start;
    bool strong = false;
    while (t < lags)
    {
        if (!isPeak (t))
        {
            ++t;
            continue;
        }
        double num, den;
        ratio (t, peakHeight (t), num, den);
        // Where the frame's two parts share no energy, a ratio means nothing.
        if (den >= smallestNormal && num * bestDen > bestNum * den)
        {
            bestNum = num;
            bestDen = den;
            best = t;
            if (method == 2 && num > 0.25 * den)
            {
                strong = true;
                break;
            }
        }
        t += 2;
    }
    if (method != 2)
        return best;
    if (!strong)
        return -1;

    // Up to about five periods beyond the strong peak, later peaks weighted down by d each.
    const double d = 0.1 / best;
    const int limit = std::min (lags, t + 2 - static_cast<int> (std::trunc (-0.5 / d)));
    double weight = 1.0;
    for (int k = t + 2; k < limit;)
    {
        if (!isPeak (k))
        {
            ++k;
            continue;
        }
        weight -= d;
        const double num = square (weight * peakHeight (k)), den = headEnergy[k] * tailEnergy[k];
        if (den >= smallestNormal && num * bestDen > bestNum * den)
        {
            bestNum = num;
            bestDen = den;
            best = k;
        }
        k += 2;
    }
    return best;
}

template<typename T>
double PitchDetector<T>::detectByDifference (int method, Result& result) noexcept
{
    const int n = frameSize, lags = n / 2;
    double* const w = correlation + 2 * n;        // weighted difference function, lags 0 .. L - 1
    double* const c = correlation + 2 * n + lags; // its cumulative-mean normalised form
    w[0] = 0.0;
    c[0] = 1.0;
    double sum = 0.0;
    for (int t = 1; t < lags; ++t)
    {
        const double s = static_cast<double> (t) / lags;
        w[t] = difference (t) * (((0.4624f * s - 0.0152f) * s + 0.5528f) * s + 1.0);
        sum += w[t];
        c[t] = sum > 0.0 ? w[t] * t / sum : 1.0;
    }

    double best = 1.0;
    int lag = -1;
    for (int t = 1, limit = lags - 1; t < limit; ++t)
    {
        if (!(c[t] < c[t - 1] && c[t] <= c[t + 1]))
            continue;
        const double value = c[t] - square ((c[t + 1] - c[t - 1]) / 4.0) / ((c[t + 1] + c[t - 1]) / 2.0 - c[t]);
        if (value < best)
        {
            best = value;
            lag = t;
            if (value < 0.1f && limit >= t + t / 5 + 1)
                limit = t + t / 5 + 1;
        }
    }
    if (lag < 1)
        return 0.0;

    double offset = 0.0;
    if (method == 3)
    {
        const double s = (w[lag + 1] - w[lag - 1]) / 4.0, h = (w[lag - 1] + w[lag + 1]) / 2.0 - w[lag];
        if (std::abs (s) < std::abs (h))
            offset = -s / h;
        result.clarity = std::clamp (1.0 - best, 0.0, 1.0);
    }
    result.frequency = 1.0 / (lag + offset);
    return result.frequency;
}

template<typename T>
double PitchDetector<T>::detectPitch (const T* frame, int method, Result& result) noexcept
{
    result = {};
    const int n = frameSize, lags = n / 2;
    // Four running sums: the one-sum loop waits on every addition in turn.
    double e[4] = {0.0, 0.0, 0.0, 0.0};
    int i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k)
            e[k] += square (static_cast<double> (frame[i + k]));
    double energy = (e[0] + e[1]) + (e[2] + e[3]);
    for (; i < n; ++i)
        energy += square (static_cast<double> (frame[i]));
    if (!(energy >= smallestNormal) || !std::isfinite (energy) || lags < 3)
        return 0.0;

    // Linear autocorrelation: the frame padded to 2N, its power spectrum transformed back.
    double* const r = correlation;
    fft.autocorrelate (frame, static_cast<std::size_t> (n), r);
    // What the transforms' rounding leaves of an exact zero is zero: a lone click must not show
    // negative correlations (a start lag) or tiny peaks.
    const double roundoff = 1e-12 * r[0];
    for (int t = 1; t <= lags; ++t)
        if (std::abs (r[t]) <= roundoff)
            r[t] = 0.0;

    double head = energy, tail = energy;
    for (int t = 0; t < lags; ++t)
    {
        headEnergy[t] = head;
        tailEnergy[t] = tail;
        head -= square (static_cast<double> (frame[n - 1 - t]));
        tail -= square (static_cast<double> (frame[t]));
    }

    if (method >= 3)
        return detectByDifference (method, result);

    int start = lags;
    for (int t = 1; t < lags; ++t)
        if (r[t] < 0.0)
        {
            start = t;
            break;
        }
    int lag = pickPeak (method, start);
    if (lag < 0 && method != 2)
        lag = start;
    // The refinement needs both neighbours inside the lag range.
    if (lag < 1 || lag > lags - 2)
        return 0.0;

    const double a = difference (lag - 1), b = difference (lag), c = difference (lag + 1);
    const double s = (c - a) / 4.0, h = (a + c) / 2.0 - b;
    double offset = 0.0, minimum = b;
    if (std::abs (s) < std::abs (h))
    {
        offset = -s / h;
        minimum = b + s * offset;
    }
    const double lagEnergy = headEnergy[lag] + tailEnergy[lag];
    result.clarity = lagEnergy < smallestNormal ? 0.0 : std::clamp (1.0 - minimum / lagEnergy, 0.0, 1.0);
    result.frequency = 1.0 / (lag + offset);
    return result.frequency;
}

template class PitchDetector<double>;
} // namespace Vantor
