#pragma once

#include "effects/Polynomial.h"
#include "effects/PolyphaseIIRPrototype.h"
#include "effects/graph/VectorOperations.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <immintrin.h>
#include <type_traits>
#include <utility>

namespace Vantor
{
// Half-band resamplers by two: H(z) = A0(z^2) + z^-1 A1(z^2), each path a chain of first-order
// all-pass sections (a + z^-1) / (1 + a z^-1) on the lower rate, designed as an elliptic half-band
// filter. The two paths run together as a pair of doubles (SSE2); the sections of the usual counts
// run skewed (see run), the others section by section over the block. Either way the results are
// bit for bit those of running each section over the whole block in turn.
// Real time: construction allocates; processing and reset are allocation-free and wait-free. The
// caller passes the state arrays of the channel it processes, so one object serves both channels.

// Latency (samples at the higher rate) and coefficient count shared by both directions.
template<typename T>
class BasePolyphaseIIR2XResampler
{
public:
    virtual ~BasePolyphaseIIR2XResampler() = default;
    float getLatency() const noexcept { return latency; }
    int getCoefficientsPerPath() const noexcept { return coefficientsPerPath; }

    // N from the attenuation when a row gives 0 (order from the nome, odd, at least 3).
    static int coefficientsFor (const PolyphaseIIRPrototype<T>& row)
    {
        if (row.coefficientsPerPath > 0)
            return row.coefficientsPerPath;
        const double q = nome (row.transition);
        const double p = std::pow (10.0, -row.attenuation / 10.0);
        const double a = p / (1.0 - p);
        int order = static_cast<int> (std::log (a * a / 16.0) / std::log (q));
        if (order % 2 == 0)
            ++order;
        if (order == 1)
            order = 3;
        const int count = (order - 1) / 2;
        const int perPath = (count + 1) / 2;
        return perPath + perPath % 2;
    }

    // 2N coefficients in design order: even indices form path 0, odd ones path 1.
    static void design (int perPath, double transition, double* out)
    {
        const double k = square (std::tan ((1.0 - 2.0 * transition) * M_PI / 4.0));
        const double q = nome (transition);
        const int order = 4 * perPath + 1;
        for (int m = 0; m < 2 * perPath; ++m)
        {
            const int c = m + 1;
            double num = 0.0;
            for (int i = 0;; ++i)
            {
                const double term =
                    (i % 2 == 0 ? 1.0 : -1.0) * power (q, i * (i + 1)) * std::sin ((2 * i + 1) * c * M_PI / order);
                num += term;
                if (!(std::abs (term) > 1e-100))
                    break;
            }
            double den = 0.5;
            for (int i = 1;; ++i)
            {
                const double term = (i % 2 == 0 ? 1.0 : -1.0) * power (q, i * i) * std::cos (2 * i * c * M_PI / order);
                den += term;
                if (!(std::abs (term) > 1e-100))
                    break;
            }
            const double w = std::pow (q, 0.25) * num / den;
            const double w2 = w * w;
            const double x = std::sqrt ((1.0 - w2 * k) * (1.0 - w2 / k)) / (1.0 + w2);
            out[m] = (1.0 - x) / (1.0 + x);
        }
    }

protected:
    static double square (double x) noexcept { return x * x; }

    static double nome (double transition)
    {
        const double k = square (std::tan ((1.0 - 2.0 * transition) * M_PI / 4.0));
        const double r = std::pow (1.0 - k * k, 0.25);
        const double e = 0.5 * (1.0 - r) / (1.0 + r);
        const double e4 = square (square (e));
        return e * (1.0 + e4 * (2.0 + e4 * (15.0 + 150.0 * e4)));
    }

    // x^n by repeated squaring.
    static double power (double x, int n) noexcept
    {
        double result = 1.0;
        for (; n > 0; n >>= 1, x *= x)
            if (n & 1)
                result *= x;
        return result;
    }

    float latency = 0.0f;
    int coefficientsPerPath = 0;
};

// Coefficients and the per-channel states as aligned pairs (path 0, path 1), one per section.
// Level 1 is the two-lane SSE2 form, the only one there is.
template<typename T, int Level>
class PolyphaseIIR2XResampler : public BasePolyphaseIIR2XResampler<T>
{
    static_assert (std::is_same_v<T, double> && Level == 1, "pairs of doubles only");

public:
    // designed: 2N coefficients in design order (see design).
    PolyphaseIIR2XResampler (const double* designed, int perPath)
    {
        this->coefficientsPerPath = perPath;
        const int n = 2 * perPath;
        coefficients = VectorOperations::allocateAlignedDoubles (n);
        inputState0 = VectorOperations::allocateAlignedDoubles (n);
        outputState0 = VectorOperations::allocateAlignedDoubles (n);
        inputState1 = VectorOperations::allocateAlignedDoubles (n);
        outputState1 = VectorOperations::allocateAlignedDoubles (n);
        for (int i = 0; i < n; ++i)
            coefficients[i] = designed[i];
        this->latency = computeLatency();
    }

    ~PolyphaseIIR2XResampler() override
    {
        VectorOperations::releaseAligned (coefficients);
        VectorOperations::releaseAligned (inputState0);
        VectorOperations::releaseAligned (outputState0);
        VectorOperations::releaseAligned (inputState1);
        VectorOperations::releaseAligned (outputState1);
    }

    PolyphaseIIR2XResampler (const PolyphaseIIR2XResampler&) = delete;
    PolyphaseIIR2XResampler& operator= (const PolyphaseIIR2XResampler&) = delete;

    virtual void reset() noexcept
    {
        const std::size_t bytes = sizeof (double) * std::size_t (2 * this->coefficientsPerPath);
        std::memset (inputState0, 0, bytes);
        std::memset (outputState0, 0, bytes);
        std::memset (inputState1, 0, bytes);
        std::memset (outputState1, 0, bytes);
    }

    virtual void clearCoefficients() noexcept
    {
        std::memset (coefficients, 0, sizeof (double) * std::size_t (2 * this->coefficientsPerPath));
    }

    virtual void setMaximumBlockSize (int) noexcept {}

    // Pairs (path 0, path 1) of section i at 2i, 2i + 1.
    const double* getCoefficients() const noexcept { return coefficients; }
    double* getInputState (int channel) const noexcept { return channel == 0 ? inputState0 : inputState1; }
    double* getOutputState (int channel) const noexcept { return channel == 0 ? outputState0 : outputState1; }

protected:
    // Runs `pairs` input pairs through every section; take (pair index) -> input pair, give (pair
    // index, output pair). inputState[i] is the last input of section i, outputState[i] its last
    // output. Skewed: step j runs section i on pair j - i, so the N sections of one step are
    // independent and overlap instead of waiting on each other; every value is computed exactly as
    // when each section runs over the whole block in turn.
    template<int N, typename Take, typename Give>
    void run (int pairs, double* inputState, double* outputState, Take take, Give give) const noexcept
    {
        __m128d inPrevious[N], outPrevious[N];
        for (int i = 0; i < N; ++i)
        {
            inPrevious[i] = _mm_load_pd (inputState + 2 * i);
            outPrevious[i] = _mm_load_pd (outputState + 2 * i);
        }
        const auto section = [&] (int i, int k)
        {
            const __m128d u = i == 0 ? take (k) : outPrevious[i - 1];
            const __m128d y = _mm_add_pd (
                _mm_mul_pd (_mm_sub_pd (u, outPrevious[i]), _mm_load_pd (coefficients + 2 * i)), inPrevious[i]);
            inPrevious[i] = u;
            outPrevious[i] = y;
            if (i == N - 1)
                give (k, y);
        };
        // Filling and draining the skew: only the sections whose pair lies inside the block.
        const auto partialStep = [&] (int j)
        {
            for (int i = N - 1; i >= 0; --i)
                if (j - i >= 0 && j - i < pairs)
                    section (i, j - i);
        };
        const int steps = pairs + N - 1;
        int j = 0;
        for (; j < std::min (N - 1, steps); ++j)
            partialStep (j);
        // Downwards: section i reads what section i - 1 gave in the step before. Unrolled by the
        // fold, so the states stay in registers.
        const auto fullStep = [&]<int... I> (int step, std::integer_sequence<int, I...>)
        {
            (section (N - 1 - I, step - (N - 1 - I)), ...);
        };
        if constexpr (N == 8)
            if (j < pairs && hasAvx())
                j = runPackedSteps<N> (j, pairs, inPrevious, outPrevious, take, give);
        for (; j < pairs; ++j)
            fullStep (j, std::make_integer_sequence<int, N>{});
        for (; j < steps; ++j)
            partialStep (j);
        for (int i = 0; i < N; ++i)
        {
            _mm_store_pd (inputState + 2 * i, inPrevious[i]);
            _mm_store_pd (outputState + 2 * i, outPrevious[i]);
        }
    }

    static bool hasAvx() noexcept
    {
        static const bool available = __builtin_cpu_supports ("avx");
        return available;
    }

    // The full steps from `from` to `to` with four lanes: register m holds sections m and m + N/2,
    // so section m + N/2's input is register m - 1's upper half without any shuffle, and only the
    // first register mixes the new input with section N/2 - 1's output. The lane arithmetic is the
    // same as with pairs. Returns `to`.
    template<int N, typename Take, typename Give>
    __attribute__ ((target ("avx"))) int runPackedSteps (int from, int to, __m128d* inPrevious, __m128d* outPrevious,
                                                         Take& take, Give& give) const noexcept
    {
        constexpr int M = N / 2;
        __m256d c[M], in[M], out[M];
        for (int m = 0; m < M; ++m)
        {
            c[m] = _mm256_set_m128d (_mm_load_pd (coefficients + 2 * (m + M)), _mm_load_pd (coefficients + 2 * m));
            in[m] = _mm256_set_m128d (inPrevious[m + M], inPrevious[m]);
            out[m] = _mm256_set_m128d (outPrevious[m + M], outPrevious[m]);
        }
        for (int j = from; j < to; ++j)
        {
            const __m256d first = _mm256_set_m128d (_mm256_castpd256_pd128 (out[M - 1]), take (j));
            for (int m = M - 1; m >= 0; --m)
            {
                const __m256d u = m == 0 ? first : out[m - 1];
                const __m256d y = _mm256_add_pd (_mm256_mul_pd (_mm256_sub_pd (u, out[m]), c[m]), in[m]);
                in[m] = u;
                out[m] = y;
            }
            give (j - (N - 1), _mm256_extractf128_pd (out[M - 1], 1));
        }
        for (int m = 0; m < M; ++m)
        {
            inPrevious[m] = _mm256_castpd256_pd128 (in[m]);
            inPrevious[m + M] = _mm256_extractf128_pd (in[m], 1);
            outPrevious[m] = _mm256_castpd256_pd128 (out[m]);
            outPrevious[m + M] = _mm256_extractf128_pd (out[m], 1);
        }
        return to;
    }

    // Any N: each section over the whole block before the next, in place in `work` (pairs).
    void runSections (double* work, int pairs, double* inputState, double* outputState) const noexcept
    {
        for (int i = 0; i < this->coefficientsPerPath; ++i)
        {
            const __m128d c = _mm_load_pd (coefficients + 2 * i);
            __m128d uPrevious = _mm_load_pd (inputState + 2 * i), yPrevious = _mm_load_pd (outputState + 2 * i);
            for (int k = 0; k < pairs; ++k)
            {
                const __m128d u = _mm_load_pd (work + 2 * k);
                yPrevious = _mm_add_pd (_mm_mul_pd (_mm_sub_pd (u, yPrevious), c), uPrevious);
                uPrevious = u;
                _mm_store_pd (work + 2 * k, yPrevious);
            }
            _mm_store_pd (inputState + 2 * i, uPrevious);
            _mm_store_pd (outputState + 2 * i, yPrevious);
        }
    }

private:
    // -arg H / w at w = 2 pi 0.0001, H expanded into one rational function in z^-1.
    float computeLatency() const
    {
        const int n = this->coefficientsPerPath;
        Polynomial<double> num0 = Polynomial<double>::one(), den0 = Polynomial<double>::one();
        Polynomial<double> num1{0.0, 1.0}, den1{1.0, 0.0};
        for (int i = 0; i < n; ++i)
        {
            const double a = coefficients[2 * i], b = coefficients[2 * i + 1];
            num0 = num0 * Polynomial<double>{a, 0.0, 1.0};
            den0 = den0 * Polynomial<double>{1.0, 0.0, a};
            num1 = num1 * Polynomial<double>{b, 0.0, 1.0};
            den1 = den1 * Polynomial<double>{1.0, 0.0, b};
        }
        const Polynomial<double> numerator = num0 * den1 + num1 * den0;
        const Polynomial<double> denominator = (den0 * den1) / (den0 * den1)[0];
        const double w = 2.0 * M_PI * 0.0001;
        const std::complex<double> zInverse = std::polar (1.0, -w);
        const std::complex<double> h = numerator.evaluate (zInverse) / denominator.evaluate (zInverse);
        return static_cast<float> (-std::arg (h) / w);
    }

    double* coefficients = nullptr;
    double* inputState0 = nullptr;
    double* outputState0 = nullptr;
    double* inputState1 = nullptr;
    double* outputState1 = nullptr;
};

// Doubles the rate: n samples in, 2n out, path 0 first in each pair. Unity gain in the pass band.
template<typename T, int Level>
class PolyphaseIIR2XUpsampler final : public PolyphaseIIR2XResampler<T, Level>
{
public:
    using PolyphaseIIR2XResampler<T, Level>::PolyphaseIIR2XResampler;
    ~PolyphaseIIR2XUpsampler() override = default;

    void process (const double* input, double* output, int n, double* inputState, double* outputState) const noexcept
    {
        switch (this->coefficientsPerPath)
        {
        case 1:
            return runUp<1> (input, output, n, inputState, outputState);
        case 2:
            return runUp<2> (input, output, n, inputState, outputState);
        case 3:
            return runUp<3> (input, output, n, inputState, outputState);
        case 4:
            return runUp<4> (input, output, n, inputState, outputState);
        case 6:
            return runUp<6> (input, output, n, inputState, outputState);
        case 8:
            return runUp<8> (input, output, n, inputState, outputState);
        default:
            break;
        }
        // The output may be the input: spread from the end.
        for (int k = n - 1; k >= 0; --k)
            output[2 * k] = output[2 * k + 1] = input[k];
        this->runSections (output, n, inputState, outputState);
    }

private:
    template<int N>
    void runUp (const double* input, double* output, int n, double* inputState, double* outputState) const noexcept
    {
        this->template run<N> (
            n, inputState, outputState, [input] (int k) { return _mm_set1_pd (input[k]); },
            [output] (int k, __m128d y) { _mm_storeu_pd (output + 2 * k, y); });
    }
};

// Halves the rate: count samples in (even), count / 2 out; path 0 takes the even samples, path 1 the
// odd ones, and output k is 0.5 path0(k) + 0.5 path1(k - 1). The last path-1 output stays in the state.
template<typename T, int Level>
class PolyphaseIIR2XDownsampler final : public PolyphaseIIR2XResampler<T, Level>
{
public:
    using PolyphaseIIR2XResampler<T, Level>::PolyphaseIIR2XResampler;
    ~PolyphaseIIR2XDownsampler() override = default;

    void process (const double* input, double* output, int count, double* inputState,
                  double* outputState) const noexcept
    {
        const int pairs = count / 2;
        const int last = 2 * (this->coefficientsPerPath - 1);
        double previousOdd = 0.5 * outputState[last + 1];
        const auto give = [output, &previousOdd] (int k, __m128d y)
        {
            const __m128d half = _mm_mul_pd (y, _mm_set1_pd (0.5));
            output[k] = _mm_cvtsd_f64 (half) + previousOdd;
            previousOdd = _mm_cvtsd_f64 (_mm_unpackhi_pd (half, half));
        };
        const auto take = [input] (int k) { return _mm_loadu_pd (input + 2 * k); };
        switch (this->coefficientsPerPath)
        {
        case 1:
            return this->template run<1> (pairs, inputState, outputState, take, give);
        case 2:
            return this->template run<2> (pairs, inputState, outputState, take, give);
        case 3:
            return this->template run<3> (pairs, inputState, outputState, take, give);
        case 4:
            return this->template run<4> (pairs, inputState, outputState, take, give);
        case 6:
            return this->template run<6> (pairs, inputState, outputState, take, give);
        case 8:
            return this->template run<8> (pairs, inputState, outputState, take, give);
        default:
            break;
        }
        // Other counts: the sections in place over a copy would need scratch; run pair by pair instead.
        for (int k = 0; k < pairs; ++k)
        {
            alignas (16) double pair[2] = {input[2 * k], input[2 * k + 1]};
            this->runSections (pair, 1, inputState, outputState);
            give (k, _mm_load_pd (pair));
        }
    }
};
} // namespace Vantor
