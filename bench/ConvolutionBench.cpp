// Zero-latency convolution with a 2048-sample response at 48 kHz: the project's convolver against
// JUCE's uniformly partitioned convolution, block sizes 64, 256 and 1024, over the same signal;
// and the real FFT behind it against FFTW's (double, plans made beforehand). Each reference runs
// in the same process; the "ratio" counter is this project's time over the reference's.
#include "effects/FFTConvolver.h"
#include "effects/OouraFFTProcessor.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <juce_dsp/juce_dsp.h>

#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace
{
constexpr int irLength = 2048;
constexpr double rate = 48000.0;
// One second of audio. The loops take whole blocks only: 750 of 64 samples, 187 of 256 or 46 of
// 1024. Both convolvers stop at the same sample, so the ratio compares equal work.
constexpr int signalLength = 48000;

// Seeded, so each run gets the same samples. The default decay of 0 makes the exponential 1
// throughout, which gives level noise; 0.002 brings a 2048-sample response down to about 0.017 at
// its end.
std::vector<float> noise (int n, unsigned seed, float decay = 0.0f)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> d (-1.0f, 1.0f);
    std::vector<float> x ((std::size_t) n);
    for (int i = 0; i < n; ++i)
        x[(std::size_t) i] = d (rng) * std::exp (-decay * (float) i);
    return x;
}

const std::vector<float>& response()
{
    static const auto h = noise (irLength, 1, 0.002f);
    return h;
}

const std::vector<float>& signal()
{
    static const auto x = noise (signalLength, 2);
    return x;
}

// Builds a new convolver on each call, so every pass starts without history, and starts the clock
// only after the constructor has taken the response. The final factor turns elapsed time into
// seconds per second of audio; it is 1 while the signal lasts one second and keeps the unit right
// if its length changes.
double ownSecondsPerAudioSecond (int block)
{
    Vantor::FFTConvolver<float, 1> conv (response().data(), irLength, block, 0.0f);
    std::vector<float> out ((std::size_t) block);
    const auto start = std::chrono::steady_clock::now();
    for (int at = 0; at + block <= signalLength; at += block)
        conv.process (signal().data() + at, out.data(), block);
    benchmark::DoNotOptimize (out.data());
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() * rate / signalLength;
}

double juceSecondsPerAudioSecond (int block)
{
    juce::dsp::Convolution conv; // uniformly partitioned, no latency
    conv.prepare ({rate, (juce::uint32) block, 1});
    juce::AudioBuffer<float> ir (1, irLength);
    ir.copyFrom (0, 0, response().data(), irLength);
    // Trimming would change the length that the wait below compares with irLength, and normalising
    // would change the response's level.
    conv.loadImpulseResponse (std::move (ir), rate, juce::dsp::Convolution::Stereo::no,
                              juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
    juce::AudioBuffer<float> buffer (1, block);
    // The response is installed by a background thread; wait until the engine has it.
    for (int tries = 0; conv.getCurrentIRSize() != irLength && tries < 2000; ++tries)
    {
        juce::dsp::AudioBlock<float> b (buffer);
        conv.process (juce::dsp::ProcessContextReplacing<float> (b));
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    // Clears the history left by the blocks processed while waiting, so the timed pass starts a
    // new stream.
    conv.reset();
    const auto start = std::chrono::steady_clock::now();
    for (int at = 0; at + block <= signalLength; at += block)
    {
        // Processing is in place, so the buffer holds the previous output and must be refilled
        // before each block; this copy counts towards the reference's time.
        buffer.copyFrom (0, 0, signal().data() + at, block);
        juce::dsp::AudioBlock<float> b (buffer);
        conv.process (juce::dsp::ProcessContextReplacing<float> (b));
    }
    benchmark::DoNotOptimize (buffer.getReadPointer (0));
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() * rate / signalLength;
}

void Convolution (benchmark::State& state)
{
    const int block = (int) state.range (0);
    double own = 0, reference = 0;
    // Both sides run in every iteration, so a slow spell of the machine tends to reach both and
    // disturbs the ratio less than two separate runs would.
    for (auto _ : state)
    {
        own += ownSecondsPerAudioSecond (block);
        reference += juceSecondsPerAudioSecond (block);
    }
    state.counters["cpu_s_per_s"] = own / (double) state.iterations();
    state.counters["juce_cpu_s_per_s"] = reference / (double) state.iterations();
    state.counters["ratio"] = own / reference;
}
BENCHMARK (Convolution)->Arg (64)->Arg (256)->Arg (1024)->Unit (benchmark::kMillisecond)->Iterations (5);

void RealFFT (benchmark::State& state)
{
    const int n = (int) state.range (0);
    Vantor::OouraFFTProcessor own ((std::size_t) n);
    // A real input of n samples has n / 2 + 1 distinct bins, both ends included: 1025 for n =
    // 2048.
    std::vector<double> in ((std::size_t) n), re ((std::size_t) n / 2 + 1), im ((std::size_t) n / 2 + 1);
    for (int i = 0; i < n; ++i)
        in[(std::size_t) i] = std::sin (0.1 * i);
    std::vector<double> fin ((std::size_t) n);
    std::vector<fftw_complex> fout ((std::size_t) n / 2 + 1);
    // Planning with FFTW_MEASURE runs trial transforms and overwrites both arrays, so the input
    // may be filled only afterwards. The plan keeps the two pointers; the assignment below is
    // between vectors of equal size and leaves the storage where it is.
    fftw_plan plan = fftw_plan_dft_r2c_1d (n, fin.data(), fout.data(), FFTW_MEASURE);
    fin = in;
    // A single transform is too short to time on its own, so each clock interval spans this many.
    // This out-of-place real transform leaves its input intact, so each round does the same work.
    constexpr int rounds = 2000;
    double ownTime = 0, fftwTime = 0;
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        for (int r = 0; r < rounds; ++r)
        {
            own.forwardTransformSplit (in.data(), re.data(), im.data());
            benchmark::DoNotOptimize (re.data());
        }
        // Ends the first interval and starts the second, so the two sides run back to back.
        auto t1 = std::chrono::steady_clock::now();
        for (int r = 0; r < rounds; ++r)
        {
            fftw_execute (plan);
            benchmark::DoNotOptimize (fout.data());
        }
        auto t2 = std::chrono::steady_clock::now();
        ownTime += std::chrono::duration<double> (t1 - t0).count();
        fftwTime += std::chrono::duration<double> (t2 - t1).count();
    }
    fftw_destroy_plan (plan);
    // Nanoseconds per transform: five iterations of 2000 rounds divide the total by 10000.
    state.counters["own_ns"] = 1e9 * ownTime / (rounds * (double) state.iterations());
    state.counters["fftw_ns"] = 1e9 * fftwTime / (rounds * (double) state.iterations());
    state.counters["ratio"] = ownTime / fftwTime;
}
BENCHMARK (RealFFT)->Arg (128)->Arg (512)->Arg (2048)->Unit (benchmark::kMillisecond)->Iterations (5);
} // namespace
