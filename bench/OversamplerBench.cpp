// The oversampler (up, a pass-through inner processor, down) against juce::dsp::Oversampling with
// its polyphase IIR filters (maximum quality, fractional latency) at factors 2, 4 and 8: CPU time per
// input sample over 10 s of noise at 48 kHz in 512-sample blocks, mono, both measured in the same
// run; "ratio" is this project's time over JUCE's (float, its usual type; double beside it). Then the
// pitch accumulator of the tuner (4096-sample frames every 1024 samples) as CPU seconds per second.
#include "effects/PitchAccumulator.h"
#include "effects/PolyphaseIIROversamplerWrapper.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;
// Ten seconds at 48 kHz. The timing loops run whole blocks: 480000 / 512 gives 937 of them, and
// the last 256 samples are left out alike for the wrapper, JUCE and the tuner.
constexpr int signalLength = 480000;

// Built on the first call and shared from then on. The fixed seed gives the wrapper and JUCE the
// same noise, and both timing functions call this before they start their clock, so generating it
// is not timed.
const std::vector<double>& signal()
{
    static const auto x = []
    {
        std::mt19937 rng (7);
        std::uniform_real_distribution<double> d (-0.5, 0.5);
        std::vector<double> v (signalLength);
        for (auto& s : v)
            s = d (rng);
        return v;
    }();
    return x;
}

class PassThrough final : public Vantor::SpecializedAudioProcessor<double>
{
public:
    PassThrough() : SpecializedAudioProcessor<double> (1, 1, 48000.0f) {}

protected:
    void renderMono (const double* in, double* out, int n) override
    {
        // An in-place call already has its output, so the copy is skipped; std::copy must not be
        // given a destination that starts inside its source range.
        if (in != out)
            std::copy (in, in + n, out);
    }
    using SpecializedAudioProcessor<double>::renderMono;
};

// Builds and configures a fresh wrapper per call and starts the clock after that, so setup and
// allocation stay out of the result.
double ownSecondsPerSample (int factor)
{
    using Wrapper = Vantor::PolyphaseIIROversamplerWrapper<double, 1>;
    Wrapper w (Wrapper::defaultPrototypes(), static_cast<float> (rate));
    w.addProcessor (new PassThrough());
    w.addProcessor (new PassThrough());
    w.setOversamplingFactor (static_cast<unsigned> (factor));
    w.setMaximumBlockSize (block);
    std::vector<double> out (block);
    const double* const x = signal().data();
    const auto start = std::chrono::steady_clock::now();
    for (int at = 0; at + block <= signalLength; at += block)
        w.processMono (x + at, out.data(), block);
    // Makes the output count as used, so the compiler cannot discard the work that produced it.
    benchmark::DoNotOptimize (out.data());
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() / signalLength;
}

template<typename Sample>
double juceSecondsPerSample (int factor)
{
    // JUCE takes the number of 2x stages, not the factor itself: 2, 4 and 8 become 1, 2 and 3. A
    // factor that is not a power of two would be truncated to the stage count below it.
    juce::dsp::Oversampling<Sample> os (1, static_cast<size_t> (std::log2 (factor)),
                                        juce::dsp::Oversampling<Sample>::filterHalfBandPolyphaseIIR, true, false);
    os.initProcessing (block);
    // The noise is converted to Sample ahead of the clock, so the float run is not charged for the
    // conversion.
    std::vector<Sample> in (signal().begin(), signal().end());
    juce::AudioBuffer<Sample> buffer (1, block);
    const auto start = std::chrono::steady_clock::now();
    for (int at = 0; at + block <= signalLength; at += block)
    {
        // The block has to be reloaded each time because processSamplesDown writes its result back
        // into this same buffer. JUCE's time therefore includes one short copy per block.
        buffer.copyFrom (0, 0, in.data() + at, block);
        juce::dsp::AudioBlock<Sample> b (buffer);
        auto high = os.processSamplesUp (b);
        // Nothing processes the signal between up and down, so this marks the oversampled data as
        // used.
        benchmark::DoNotOptimize (high.getChannelPointer (0));
        os.processSamplesDown (b);
    }
    benchmark::DoNotOptimize (buffer.getReadPointer (0));
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() / signalLength;
}

void Oversampler (benchmark::State& state)
{
    const int factor = static_cast<int> (state.range (0));
    double own = 0, reference = 0, referenceDouble = 0;
    for (auto _ : state)
    {
        // The three measurements alternate within one pass, so slow changes in machine load or
        // clock speed touch them about equally. The benchmark's own time column covers all three
        // plus their setup; the counters hold the separate results.
        own += ownSecondsPerSample (factor);
        reference += juceSecondsPerSample<float> (factor);
        referenceDouble += juceSecondsPerSample<double> (factor);
    }
    // The sums hold seconds per sample, one term per pass, so dividing by the passes gives the
    // mean. The ratios need no such division, since the count cancels.
    const double n = static_cast<double> (state.iterations());
    state.counters["ns_per_sample"] = 1e9 * own / n;
    state.counters["juce_float_ns"] = 1e9 * reference / n;
    state.counters["juce_double_ns"] = 1e9 * referenceDouble / n;
    state.counters["ratio"] = own / reference;
    state.counters["ratio_double"] = own / referenceDouble;
}
BENCHMARK (Oversampler)->Arg (2)->Arg (4)->Arg (8)->Unit (benchmark::kMillisecond)->Iterations (5);

// The tuner's analysis over a sung-like signal: a 196 Hz tone with harmonics and noise.
void PitchDetection (benchmark::State& state)
{
    std::vector<double> x (signalLength);
    std::mt19937 rng (3);
    std::uniform_real_distribution<double> d (-0.01, 0.01);
    for (int i = 0; i < signalLength; ++i)
        x[i] =
            0.4 * std::sin (2.0 * M_PI * 196.0 * i / rate) + 0.2 * std::sin (4.0 * M_PI * 196.0 * i / rate) + d (rng);
    Vantor::PitchAccumulator<double> accumulator (4096, 1024, static_cast<float> (rate), 2);
    double seconds = 0;
    for (auto _ : state)
    {
        // Starts every pass from the same state, outside the timed span.
        accumulator.reset();
        const auto start = std::chrono::steady_clock::now();
        for (int at = 0; at + block <= signalLength; at += block)
            accumulator.push (x.data() + at, block);
        seconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        double result = 0;
        accumulator.getResult (result);
        benchmark::DoNotOptimize (result);
    }
    // Mean seconds per pass divided by the audio length, 480000 / 48000 = 10 s: a pass of 0.05 s
    // reports 0.005.
    state.counters["cpu_s_per_s"] = seconds / static_cast<double> (state.iterations()) * rate / signalLength;
}
BENCHMARK (PitchDetection)->Unit (benchmark::kMillisecond)->Iterations (5);
} // namespace
