// The per-sample cost that the processing graph adds to a kernel: the bound entry of a block (float,
// through the channel array, and the double bridge of a float block), and the crossfader while idle
// and while fading, each timed against the same kernel run as a plain loop in the same iteration.
// A continuous 2-second signal at 48 kHz, in blocks of 512 unless the argument says otherwise.

#include "effects/graph/SpecializedAudioProcessorCrossfader.h"
#include "framework/ParameterRange.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace
{
constexpr int signalLength = 96000;

// The kernel: a one-pole smoother with a gain, a few nanoseconds per sample. Not inlined, so the plain
// loop and the blocks run the same machine code and the difference is the graph's alone.
struct Kernel
{
    float gain = 0.8f, a = 0.2f, s = 0.0f;
    [[gnu::noinline]] void run (const float* in, float* out, int n)
    {
        float z = s;
        for (int i = 0; i < n; ++i)
        {
            z += a * (in[i] - z);
            out[i] = gain * z;
        }
        s = z;
    }
};

struct Block : Vantor::ProgrammableSpecializedAudioProcessor<float>
{
    Block() : ProgrammableSpecializedAudioProcessor ("Block", 1, 2, 2, 48000.0f)
    {
        defineParameter (0, "Gain", 0.8f, Vantor::ParameterRange());
        applyAllParameters();
    }
    void parameterChanged (int, float value) override { kernel.gain = value; }
    void renderMono (const float* in, float* out, int n) override { kernel.run (in, out, n); }
    void resetState() override { kernel.s = 0.0f; }
    Kernel kernel;
};

const std::vector<float>& testSignal()
{
    static const std::vector<float> signal = []
    {
        std::vector<float> v (signalLength);
        for (int i = 0; i < signalLength; ++i)
            v[(size_t)i] = 0.5f * std::sin (0.013f * (float)i) + 0.1f * std::sin (0.71f * (float)i);
        return v;
    }();
    return signal;
}

double seconds (std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double> (b - a).count();
}

// Runs subject (in, out, n) and the plain kernel over the whole signal each iteration and reports both
// per sample, the difference and the ratio.
template<typename Subject>
void againstPlainLoop (benchmark::State& state, int blockSize, Subject&& subject)
{
    const std::vector<float>& signal = testSignal();
    std::vector<float> a (signalLength), b (signalLength);
    Kernel plain;
    double subjectTime = 0.0, plainTime = 0.0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        for (int start = 0; start < signalLength; start += blockSize)
            subject (signal.data() + start, a.data() + start, std::min (blockSize, signalLength - start));
        benchmark::DoNotOptimize (a.data());
        const auto t1 = std::chrono::steady_clock::now();
        for (int start = 0; start < signalLength; start += blockSize)
            plain.run (signal.data() + start, b.data() + start, std::min (blockSize, signalLength - start));
        benchmark::DoNotOptimize (b.data());
        const auto t2 = std::chrono::steady_clock::now();
        subjectTime += seconds (t0, t1);
        plainTime += seconds (t1, t2);
        state.SetIterationTime (seconds (t0, t1));
    }
    const double samples = (double)state.iterations() * signalLength;
    state.counters["subject_ns_per_sample"] = 1e9 * subjectTime / samples;
    state.counters["plain_ns_per_sample"] = 1e9 * plainTime / samples;
    state.counters["overhead_ns_per_sample"] = 1e9 * (subjectTime - plainTime) / samples;
    state.counters["ratio_to_plain"] = subjectTime / plainTime;
    state.counters["realtime_fraction"] = subjectTime / ((double)state.iterations() * signalLength / 48000.0);
}

void graphFloatEntry (benchmark::State& state)
{
    Block block;
    block.setMaximumBlockSize (512);
    againstPlainLoop (state, (int)state.range (0), [&] (const float* in, float* out, int n) { block.processMono (in, out, n); });
}

void graphChannelArray (benchmark::State& state)
{
    Block block;
    block.setMaximumBlockSize (512);
    againstPlainLoop (state, (int)state.range (0),
                      [&] (const float* in, float* out, int n)
                      {
                          float* ins[] = {const_cast<float*> (in)};
                          float* outs[] = {out};
                          block.processChannels (ins, outs, 1, 1, n);
                      });
}

// A float block called in double: both conversions and the bound entry, on double buffers prepared once.
void graphDoubleBridge (benchmark::State& state)
{
    Block block;
    block.setMaximumBlockSize (512);
    const std::vector<float>& signal = testSignal();
    std::vector<double> in (signal.begin(), signal.end()), out (signalLength);
    againstPlainLoop (state, (int)state.range (0),
                      [&] (const float* x, float* y, int n)
                      {
                          const auto at = x - signal.data();
                          block.processMono (in.data() + at, out.data() + at, n);
                          y[0] = (float)out[(size_t)at];
                      });
}

// fading false: the crossfader only forwards; true: a change is published whenever a fade ends, so both
// instances run and every sample is faded (curve 3, the S-curve, 20 ms).
template<bool Fading>
void crossfader (benchmark::State& state)
{
    Vantor::SpecializedAudioProcessorCrossfader fader (new Block, new Block, 20.0f, 3);
    fader.setMaximumBlockSize (512);
    fader.addCrossfadedParameter (0);
    int step = 0;
    againstPlainLoop (state, (int)state.range (0),
                      [&] (const float* in, float* out, int n)
                      {
                          if (Fading && !fader.isFading())
                              fader.setParameter (0, (++step % 2) == 0 ? 0.8f : 0.6f);
                          fader.processMono (in, out, n);
                      });
    if (Fading)
        state.counters["note_both_instances_run"] = 1;
}
} // namespace

BENCHMARK (graphFloatEntry)->Arg (512)->Arg (64)->Arg (16)->UseManualTime();
BENCHMARK (graphChannelArray)->Arg (512)->Arg (64)->UseManualTime();
BENCHMARK (graphDoubleBridge)->Arg (512)->Arg (64)->UseManualTime();
BENCHMARK (crossfader<false>)->Arg (512)->Arg (64)->UseManualTime();
BENCHMARK (crossfader<true>)->Arg (512)->Arg (64)->UseManualTime();
