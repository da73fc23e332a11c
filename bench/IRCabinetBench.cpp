// A user's impulse response: loading a 96 kHz file and converting the 20000 frames the loader takes
// to 48 kHz; and one cabinet (resonance, delay, level, convolution, filters) with a 2048-sample
// response at 48 kHz, block 256, against JUCE's uniformly partitioned convolution of the same
// response, in one run. The counter "ratio" is this project's time over the reference's.
#include "simulation/cabinet/IRCabinetProcessor.h"
#include "simulation/cabinet/Kavro.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Two seconds make 96000 samples, exactly 375 blocks of 256. The processing loops run whole blocks
// only, so another size could leave a tail unprocessed, though the counters divide by the full
// length.
constexpr int block = 256;
constexpr int seconds = 2;
constexpr double rate = 48000.0;

// Decaying noise from a fixed seed, so repeated runs use the same response. Its values stay within
// -1 to 1, and the envelope has fallen to about 0.002 after 2048 samples.
std::vector<float> response (int n)
{
    std::mt19937 rng (3);
    std::uniform_real_distribution<float> d (-1.0f, 1.0f);
    std::vector<float> h ((std::size_t) n);
    for (int i = 0; i < n; ++i)
        h[(std::size_t) i] = d (rng) * std::exp (-0.003f * (float) i);
    return h;
}

// Builds a mono 16-bit WAV file in memory, writes it out and returns its path; the caller removes
// the file.
std::string write96kFile()
{
    const auto h = response (30000);
    const std::string path = "/tmp/vantor-bench-ir-96k.wav";
    std::vector<unsigned char> data;
    for (float v : h)
    {
        // A peak of 1 becomes 30000, which fits 16 bits without clipping.
        const auto s = (std::int16_t) std::lround (v * 30000.0f);
        data.push_back ((unsigned char) (s & 0xFF));
        data.push_back ((unsigned char) ((s >> 8) & 0xFF));
    }
    // Appends the n lowest bytes of v, lowest first, whatever the host's byte order: 96000 in four
    // bytes becomes 00 77 01 00 in hex.
    auto le = [] (std::vector<unsigned char>& b, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back ((unsigned char) (v >> (8 * i)));
    };
    std::vector<unsigned char> f {'R', 'I', 'F', 'F'};
    // The 36 bytes are the 4 of WAVE, 24 of the format chunk and 8 of the data header. With 60000
    // data bytes the field holds 60036.
    le (f, 36 + (std::uint32_t) data.size(), 4);
    for (char c : std::string ("WAVEfmt "))
        f.push_back ((unsigned char) c);
    // The 192000 bytes per second follow from 96000 frames of 2 bytes, so it must change together
    // with the rate or the sample width.
    le (f, 16, 4), le (f, 1, 2), le (f, 1, 2), le (f, 96000, 4), le (f, 192000, 4), le (f, 2, 2), le (f, 16, 2);
    for (char c : std::string ("data"))
        f.push_back ((unsigned char) c);
    le (f, (std::uint32_t) data.size(), 4);
    f.insert (f.end(), data.begin(), data.end());
    std::FILE* out = std::fopen (path.c_str(), "wb");
    std::fwrite (f.data(), 1, f.size(), out);
    std::fclose (out);
    return path;
}

// The file is written once, before the loop, so the timing covers the loader's work but not the
// writing.
void LoadAndResample (benchmark::State& state)
{
    const std::string path = write96kFile();
    std::vector<float> h;
    for (auto _ : state)
    {
        Vantor::Kavro<float, 1, 1>::loadResponse (path.c_str(), 48000.0f, h);
        benchmark::DoNotOptimize (h.data());
    }
    state.counters["samples_out"] = (double) h.size();
    std::remove (path.c_str());
}
BENCHMARK (LoadAndResample)->Unit (benchmark::kMillisecond);

// Every iteration sets up both convolvers anew, but the counters sum only the two block loops, t0
// to t1 and t2 to t3.
void CabinetAgainstJuceConvolution (benchmark::State& state)
{
    const auto h = response (2048);
    std::vector<float> x ((std::size_t) (seconds * rate));
    std::mt19937 rng (5);
    std::uniform_real_distribution<float> d (-0.5f, 0.5f);
    for (auto& v : x)
        v = d (rng);

    double own = 0, reference = 0;
    for (auto _ : state)
    {
        Vantor::IRCabinetProcessor<float, 1> cabinet ((float) rate);
        cabinet.setMaximumBlockSize (block);
        cabinet.setImpulseResponse (h.data(), (int) h.size());
        std::vector<float> y ((std::size_t) block);
        auto t0 = std::chrono::steady_clock::now();
        for (std::size_t at = 0; at + block <= x.size(); at += block)
            cabinet.processMono (x.data() + at, y.data(), block);
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize (y.data());

        juce::dsp::Convolution conv;
        conv.prepare ({rate, (juce::uint32) block, 1});
        juce::AudioBuffer<float> ir (1, (int) h.size());
        ir.copyFrom (0, 0, h.data(), (int) h.size());
        // No trimming and an unchanged rate keep the response at its full length, which the wait
        // below compares against. Without normalisation its level stays as given.
        conv.loadImpulseResponse (std::move (ir), rate, juce::dsp::Convolution::Stereo::no,
                                  juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
        juce::AudioBuffer<float> buffer (1, block);
        // JUCE prepares the response on a background thread and takes it up during processing, so
        // process has to be called while waiting. Otherwise the timed loop could start before the
        // response is in use. The limit of 2000 tries bounds the wait.
        for (int tries = 0; conv.getCurrentIRSize() != (int) h.size() && tries < 2000; ++tries)
        {
            juce::dsp::AudioBlock<float> b (buffer);
            conv.process (juce::dsp::ProcessContextReplacing<float> (b));
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        auto t2 = std::chrono::steady_clock::now();
        for (std::size_t at = 0; at + block <= x.size(); at += block)
        {
            // The context works in place, so each block is copied first and x stays intact for the
            // next iteration. The copy is part of the reference's time.
            buffer.copyFrom (0, 0, x.data() + at, block);
            juce::dsp::AudioBlock<float> b (buffer);
            conv.process (juce::dsp::ProcessContextReplacing<float> (b));
        }
        auto t3 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        own += std::chrono::duration<double> (t1 - t0).count();
        reference += std::chrono::duration<double> (t3 - t2).count();
    }
    const double samples = (double) x.size() * (double) state.iterations();
    state.counters["ns_per_sample"] = 1e9 * own / samples;
    state.counters["juce_ns_per_sample"] = 1e9 * reference / samples;
    state.counters["cpu_s_per_s"] = own / (seconds * (double) state.iterations());
    state.counters["ratio"] = own / reference;
}
// There is no manual time here, so the library's own time column includes setup and the wait for
// JUCE; the counters hold the comparison. The iteration count is fixed at 3, which makes 6 seconds
// of audio for each side.
BENCHMARK (CabinetAgainstJuceConvolution)->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace
