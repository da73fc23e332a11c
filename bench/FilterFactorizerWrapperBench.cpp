// The factorised wrapper against the direct form of the same transfer function, and the cost of one
// knob change (stage recomputation, publication and the rebuild on the audio thread) against the
// budget of a 64-sample block at 176.4 kHz.

#include "dsp-library/filters/FilterFactorizerWrapper.h"
#include "dsp-library/filters/ParametricIIRFilter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace
{
constexpr double twoPi = 6.283185307179586;

// Order N: pole pairs (and one real pole for odd N) spread over the band from knob 0, over zeros of
// every kind: a notch pair, a real zero and zeros at the origin, as tone stacks have.
template<int N>
class BenchStage : public VantorLib::ParametricIIRFilter<double, N, 1, VantorLib::TDFII, 0>
{
public:
    explicit BenchStage (float rate) : VantorLib::ParametricIIRFilter<double, N, 1, VantorLib::TDFII, 0> (rate)
    {
        this->initialiseParameters();
    }

    void computeCoefficients() override
    {
        double den[N + 1]{1.0}, num[N + 1]{1.0};
        int dd = 0, dn = 0;
        auto multiply = [] (double* p, int& degree, const double* q, int qDegree)
        {
            for (int i = degree + qDegree; i >= 0; --i)
            {
                double s = 0.0;
                for (int j = 0; j <= qDegree; ++j)
                    if (i - j >= 0 && i - j <= degree)
                        s += p[i - j] * q[j];
                p[i] = s;
            }
            degree += qDegree;
        };
        double w = twoPi * 150.0 * std::pow (4.0, (double)this->parameterValues[0]);
        for (int n = 0; n < N / 2; ++n, w *= 2.2)
        {
            const double pair[3] = {w * w, w / (0.6 + 0.4 * n), 1.0};
            multiply (den, dd, pair, 2);
        }
        if (N % 2 == 1)
        {
            const double real[2] = {twoPi * 3000.0, 1.0};
            multiply (den, dd, real, 1);
        }
        const double notch[3] = {w * w / 9.0, 0.0, 1.0}, zero[2] = {twoPi * 500.0, 1.0}, origin[2] = {0.0, 1.0};
        multiply (num, dn, notch, 2);
        multiply (num, dn, zero, 1);
        while (dn < N - 1)
            multiply (num, dn, origin, 1);
        for (int k = 0; k <= N; ++k)
        {
            this->analogDenominator[k] = den[k];
            this->analogNumerator[k] = num[k] / (w * w);
        }
        this->updateDigitalCoefficients();
    }
};

template<int N>
using Wrapper =
    VantorLib::FilterFactorizerWrapper<double, VantorLib::ParametricIIRFilter<double, N, 1, VantorLib::TDFII, 0>, N>;

template<int N>
std::unique_ptr<Wrapper<N>> makeWrapper (float rate)
{
    return std::make_unique<Wrapper<N>> (std::make_unique<BenchStage<N>> (rate), 1, 0, 0, 1, 1000.0, false);
}

double seconds (std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double> (b - a).count();
}

// One 512-sample block through the wrapper and through the stage's own direct form, timed in turn.
template<int N, bool PerSample>
void wrapperAgainstDirectForm (benchmark::State& state)
{
    constexpr int blockSize = 512;
    const float rate = 48000.0f;
    auto wrapper = makeWrapper<N> (rate);
    BenchStage<N> direct (rate);
    std::vector<double> in (blockSize), a (blockSize), b (blockSize);
    for (int i = 0; i < blockSize; ++i)
        in[(size_t)i] = std::sin (0.01 * i) + 0.3 * std::sin (0.37 * i);
    double wrapperTime = 0.0, directTime = 0.0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        if constexpr (PerSample)
            for (int i = 0; i < blockSize; ++i)
                a[(size_t)i] = wrapper->processSample (in[(size_t)i]);
        else
            wrapper->processBlock (in.data(), a.data(), blockSize);
        benchmark::DoNotOptimize (a.data());
        const auto t1 = std::chrono::steady_clock::now();
        if constexpr (PerSample)
            for (int i = 0; i < blockSize; ++i)
                b[(size_t)i] = direct.processSample (in[(size_t)i]);
        else
            direct.processBlock (in.data(), b.data(), blockSize);
        benchmark::DoNotOptimize (b.data());
        const auto t2 = std::chrono::steady_clock::now();
        wrapperTime += seconds (t0, t1);
        directTime += seconds (t1, t2);
        state.SetIterationTime (seconds (t0, t1));
    }
    const double samples = (double)state.iterations() * blockSize;
    state.counters["wrapper_ns_per_sample"] = 1e9 * wrapperTime / samples;
    state.counters["direct_ns_per_sample"] = 1e9 * directTime / samples;
    state.counters["wrapper_vs_direct"] = wrapperTime / directTime;
    state.counters["realtime_fraction"] = wrapperTime / (samples / rate);
}

// One knob change: the stage recomputed and published on the calling thread, then the rebuild that
// the next processing call runs. Crossfades are off so that every change is taken at once.
template<int N>
void knobChange (benchmark::State& state)
{
    const float rate = 176400.0f;
    const double budget = 64.0 / rate;
    auto wrapper = makeWrapper<N> (rate);
    wrapper->setFadeMode (0);
    int round = 0;
    double total = 0.0;
    std::vector<double> times;
    times.reserve (1 << 22);
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        wrapper->setParameter (0, (round++ % 16) / 15.0);
        wrapper->processBlock (nullptr, nullptr, 0);
        const auto t1 = std::chrono::steady_clock::now();
        const double t = seconds (t0, t1);
        total += t;
        if (times.size() < times.capacity())
            times.push_back (t);
        state.SetIterationTime (t);
    }
    state.counters["us_per_change"] = 1e6 * total / (double)state.iterations();
    state.counters["block64_budget_us"] = 1e6 * budget;
    state.counters["budget_fraction"] = total / (double)state.iterations() / budget;
    std::sort (times.begin(), times.end());
    state.counters["p99_budget_fraction"] = times.empty() ? 0.0 : times[times.size() * 99 / 100] / budget;
}
} // namespace

BENCHMARK (wrapperAgainstDirectForm<3, false>)->Name ("FilterFactorizerWrapper/processBlock/order3")->UseManualTime();
BENCHMARK (wrapperAgainstDirectForm<6, false>)->Name ("FilterFactorizerWrapper/processBlock/order6")->UseManualTime();
BENCHMARK (wrapperAgainstDirectForm<10, false>)->Name ("FilterFactorizerWrapper/processBlock/order10")->UseManualTime();
BENCHMARK (wrapperAgainstDirectForm<6, true>)->Name ("FilterFactorizerWrapper/processSample/order6")->UseManualTime();
BENCHMARK (wrapperAgainstDirectForm<8, true>)->Name ("FilterFactorizerWrapper/processSample/order8")->UseManualTime();
BENCHMARK (knobChange<3>)->Name ("FilterFactorizerWrapper/knobChange/order3")->UseManualTime();
BENCHMARK (knobChange<6>)->Name ("FilterFactorizerWrapper/knobChange/order6")->UseManualTime();
BENCHMARK (knobChange<10>)->Name ("FilterFactorizerWrapper/knobChange/order10")->UseManualTime();
