// Direct-form processing per sample, orders 2 to 10, against a naive direct-form loop over the same
// coefficients measured in the same iteration. 48 kHz, 512-sample blocks.

#include "dsp-library/filters/IIRFilter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace
{
constexpr int blockSize = 512;
constexpr float sampleRate = 48000.0f;

// A fixed filter of order N in the chosen form. Its digital coefficients also feed the naive loop,
// so both compute the same transfer function.
template<int N, template<typename> class Form>
class BenchStage : public VantorLib::IIRFilter<double, N, Form, 0>
{
public:
    BenchStage() : VantorLib::IIRFilter<double, N, Form, 0> (sampleRate)
    {
        // (s + w)^N over (s + 2w)^N: stable, with coefficients of sensible scale.
        const double w = 6.283185307179586 * 800.0;
        // Binomial expansion in ascending powers of s.
        double c = 1.0;
        // For N = 2, c runs 1, 2, 1, giving the numerator w^2, 2w, 1 and the denominator 4w^2, 4w,
        // 1. Multiplying before dividing keeps c a whole number at each step.
        for (int k = 0; k <= N; ++k)
        {
            this->analogNumerator[k] = c * std::pow (w, N - k);
            this->analogDenominator[k] = c * std::pow (2.0 * w, N - k);
            c = c * (N - k) / (k + 1);
        }
        // This has to follow the loop, since it works from the finished analog arrays.
        this->updateDigitalCoefficients();
    }
};

// The textbook loop: full input and output histories shifted every sample.
template<int N>
struct NaiveDirectForm
{
    // x[k] and y[k] hold the input and output of k samples ago; y[0] stays unused. Zeroed arrays
    // start the filter from rest.
    double x[N + 1]{}, y[N + 1]{};

    // a is the denominator and b the numerator, both in ascending delay. The sum is not divided by
    // a[0], so a has to be normalised to a[0] = 1. Both are plain pointers, so the compiler would
    // accept them swapped.
    void process (const double* a, const double* b, const double* in, double* out, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
        {
            // Shifting runs from the oldest entry down; in the other direction x[0] would be
            // copied into every place.
            for (int k = N; k > 0; --k)
                x[k] = x[k - 1];
            x[0] = in[i];
            double acc = 0.0;
            for (int k = 0; k <= N; ++k)
                acc += b[k] * x[k];
            for (int k = 1; k <= N; ++k)
                acc -= a[k] * y[k];
            // Stopping at 2 leaves y[1] free for the new output, which the next sample then reads
            // as the output one sample ago. For N = 2, y[2] takes the old y[1] and y[1] takes acc.
            for (int k = N; k > 1; --k)
                y[k] = y[k - 1];
            y[1] = acc;
            out[i] = acc;
        }
    }
};

template<int N, template<typename> class Form>
void directForm (benchmark::State& state)
{
    BenchStage<N, Form> filter;
    NaiveDirectForm<N> reference;
    std::vector<double> in (blockSize), out (blockSize), refOut (blockSize);
    // At 48 kHz these are sines of about 76 Hz and 2.8 kHz. The same block is fed in each
    // iteration, while both filters keep their state across the seam.
    for (int i = 0; i < blockSize; ++i)
        in[(size_t)i] = std::sin (0.01 * i) + 0.25 * std::sin (0.37 * i);

    using Clock = std::chrono::steady_clock;
    double libSeconds = 0.0, refSeconds = 0.0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        filter.processBlock (in.data(), out.data(), blockSize);
        // These two calls make the output count as used, so the compiler can't drop the filter's
        // work or its stores.
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        reference.process (filter.digitalDenominator, filter.digitalNumerator, in.data(), refOut.data(), blockSize);
        benchmark::DoNotOptimize (refOut.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double lib = std::chrono::duration<double> (t1 - t0).count();
        libSeconds += lib;
        refSeconds += std::chrono::duration<double> (t2 - t1).count();
        // The reported time is the library filter's alone; the naive loop appears only in the
        // counters.
        state.SetIterationTime (lib);
    }
    const double samples = (double)state.iterations() * blockSize;
    state.counters["ns_per_sample"] = 1e9 * libSeconds / samples;
    state.counters["naive_ns_per_sample"] = 1e9 * refSeconds / samples;
    // Below 1 the library form is faster than the naive loop.
    state.counters["ratio_to_naive"] = libSeconds / refSeconds;
    state.counters["realtime_fraction"] = libSeconds / (samples / sampleRate);
    state.SetItemsProcessed ((int64_t)samples);
}
} // namespace

// Manual time is needed because each iteration also runs the naive loop.
BENCHMARK (directForm<2, VantorLib::TDFII>)->UseManualTime()->Name ("TDFII/2");
BENCHMARK (directForm<3, VantorLib::TDFII>)->UseManualTime()->Name ("TDFII/3");
BENCHMARK (directForm<4, VantorLib::TDFII>)->UseManualTime()->Name ("TDFII/4");
BENCHMARK (directForm<5, VantorLib::TDFII>)->UseManualTime()->Name ("TDFII/5");
BENCHMARK (directForm<6, VantorLib::TDFII>)->UseManualTime()->Name ("TDFII/6");
BENCHMARK (directForm<7, VantorLib::TDFII>)->UseManualTime()->Name ("TDFII/7");
BENCHMARK (directForm<8, VantorLib::TDFII>)->UseManualTime()->Name ("TDFII/8");
BENCHMARK (directForm<10, VantorLib::TDFII>)->UseManualTime()->Name ("TDFII/10");
BENCHMARK (directForm<2, VantorLib::DFI>)->UseManualTime()->Name ("DFI/2");
