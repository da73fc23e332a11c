// The cabinet stage of one chain at 48 kHz, block 256, mono, both cabinets heard (balance 0.5):
// with two built-in cabinets, and with two 2048-sample response files; against two JUCE
// convolutions of 2048-sample responses over the same test phrase, in one run. The counter
// "ratio" is this project's time over the reference's, "cpu_s_per_s" CPU seconds per second of
// audio. Then one microphone move: blend, correction and conversion to the rate, and the hand-over.
#include "simulation/cabinet/CabSimulator.h"
#include "simulation/cabinet/RadialIR4DCabinetProcessor.h"
#include "tools/testphrase/TestPhrase.h"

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
// Frames per process call, on both sides. The timing loops run whole blocks only and would drop a
// shorter tail; four seconds at 48 kHz are 192000 samples, which is exactly 750 blocks.
constexpr int block = 256;
constexpr double rate = 48000.0;

const std::vector<float>& phrase()
{
    // Built on the first call and then shared. The timed functions fetch the reference before they
    // start their clock, so generating the phrase is not measured. The cut at 4 * 48000 keeps at
    // most four seconds and also holds for a shorter phrase.
    static const std::vector<float> x = []
    {
        const auto d = Vantor::TestPhrase::guitar (rate);
        return std::vector<float> (d.begin(), d.begin() + (std::ptrdiff_t)std::min<std::size_t> (d.size(), 4 * 48000));
    }();
    return x;
}

// Noise under a decaying exponential. The same seed gives the same response on each run, and no
// value exceeds 1 in magnitude, which writeFile relies on. At sample 2047 the envelope is down to
// exp(-6.14), about 0.002.
std::vector<float> response (int n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> d (-1.0f, 1.0f);
    std::vector<float> h ((std::size_t)n);
    for (int i = 0; i < n; ++i)
        h[(std::size_t)i] = d (rng) * std::exp (-0.003f * (float)i);
    return h;
}

// Assembles a mono 16-bit PCM WAV in memory and writes it in one go: 44 header bytes, then two per
// sample. A 2048-sample response has 4096 data bytes, a RIFF size field of 36 + 4096 = 4132, and
// 4140 bytes in all.
std::string writeFile (const std::vector<float>& h, const char* name)
{
    std::vector<unsigned char> f;
    // Appends the low n bytes of v, lowest first, whatever the byte order of the machine: 4132
    // (0x1024) in four bytes becomes 24 10 00 00.
    auto le = [&f] (std::uint32_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            f.push_back ((unsigned char)(v >> (8 * i)));
    };
    // Copies exactly four characters without a terminator, which is why the format tag needs its
    // trailing space.
    auto tag = [&f] (const char* t) { f.insert (f.end(), t, t + 4); };
    tag ("RIFF"), le (36 + 2 * (std::uint32_t)h.size(), 4), tag ("WAVE"), tag ("fmt ");
    // The format chunk in its fixed order: chunk length 16, PCM, one channel, sample rate, bytes
    // per second, bytes per frame, bits per sample. The two byte figures follow from mono 16-bit
    // samples and must change with them.
    le (16, 4), le (1, 2), le (1, 2), le ((std::uint32_t)rate, 4), le ((std::uint32_t)rate * 2, 4), le (2, 2),
        le (16, 2);
    tag ("data"), le (2 * (std::uint32_t)h.size(), 4);
    // With values inside -1 to 1 the scale keeps the result within 30000 either way, clear of the
    // 16-bit limit. The cast through int16_t keeps the two's complement pattern: -1.0 gives
    // -30000, stored as 0x8AD0, bytes D0 8A.
    for (float v : h)
        le ((std::uint16_t) (std::int16_t)std::lround (v * 30000.0f), 2);
    const std::string path = std::string ("/tmp/") + name;
    std::FILE* out = std::fopen (path.c_str(), "wb");
    std::fwrite (f.data(), 1, f.size(), out);
    std::fclose (out);
    return path;
}

// Wall-clock seconds for one pass of the phrase. The caller must already have set the rate, the
// block size and the cabinets, so none of that setup is counted. Each block overwrites the same
// output buffer.
double timeSimulator (CabSimulator& sim)
{
    const auto& x = phrase();
    std::vector<float> y ((std::size_t)block);
    const auto t0 = std::chrono::steady_clock::now();
    for (std::size_t at = 0; at + block <= x.size(); at += block)
        sim.processMono (x.data() + at, y.data(), block);
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize (y.data());
    return std::chrono::duration<double> (t1 - t0).count();
}

// Two JUCE convolutions of 2048 samples, both fed the phrase, their outputs summed.
double timeReference()
{
    juce::dsp::Convolution convolutions[2];
    for (int c = 0; c < 2; ++c)
    {
        auto& conv = convolutions[c];
        conv.prepare ({rate, (juce::uint32)block, 1});
        // Seeds 10 and 11 give the two convolutions different responses.
        const auto h = response (2048, 10u + (unsigned)c);
        juce::AudioBuffer<float> ir (1, (int)h.size());
        ir.copyFrom (0, 0, h.data(), (int)h.size());
        // Without trimming or normalising, the installed response keeps its 2048 samples, the
        // length the loop below waits for.
        conv.loadImpulseResponse (std::move (ir), rate, juce::dsp::Convolution::Stereo::no,
                                  juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
        juce::AudioBuffer<float> warm (1, block);
        // JUCE prepares the response on a background thread, and processing blocks lets the
        // convolution take over the finished engine. Starting the clock earlier would time it
        // without its full response. The limit of 2000 tries, with a sleep of 1 ms in each, keeps
        // the wait from going on for ever.
        for (int tries = 0; conv.getCurrentIRSize() != 2048 && tries < 2000; ++tries)
        {
            juce::dsp::AudioBlock<float> b (warm);
            conv.process (juce::dsp::ProcessContextReplacing<float> (b));
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    }
    const auto& x = phrase();
    juce::AudioBuffer<float> a (1, block), b (1, block);
    const auto t0 = std::chrono::steady_clock::now();
    for (std::size_t at = 0; at + block <= x.size(); at += block)
    {
        // The replacing context writes its result over its input, so each convolution needs its
        // own copy of the block. The copies and the mix below are part of the measured time.
        a.copyFrom (0, 0, x.data() + at, block);
        b.copyFrom (0, 0, x.data() + at, block);
        juce::dsp::AudioBlock<float> ba (a), bb (b);
        convolutions[0].process (juce::dsp::ProcessContextReplacing<float> (ba));
        convolutions[1].process (juce::dsp::ProcessContextReplacing<float> (bb));
        a.applyGain (0.5f);
        a.addFrom (0, 0, b, 0, 0, block, 0.5f);
    }
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize (a.getReadPointer (0));
    return std::chrono::duration<double> (t1 - t0).count();
}

// Both arguments are totals over all iterations, and each iteration must have run the phrase once
// per side. With three iterations of a four-second phrase the divisor is 12 s of audio. A ratio
// below 1 means the simulator took less time than the JUCE convolutions.
void report (benchmark::State& state, double own, double reference)
{
    const double audio = (double)phrase().size() / rate * (double)state.iterations();
    state.counters["cpu_s_per_s"] = own / audio;
    state.counters["juce_cpu_s_per_s"] = reference / audio;
    state.counters["ratio"] = own / reference;
}

void TwoInternalCabinets (benchmark::State& state)
{
    // The two sums come from separate clocks around the audio loops. The time the benchmark
    // library prints for an iteration also spans construction, setup and the reference, so the
    // counters are the figures to compare.
    double own = 0, reference = 0;
    for (auto _ : state)
    {
        // A new simulator for each iteration, so no pass inherits filter history from the one
        // before. It is built at 44.1 kHz and moved to the benchmark's rate before any audio runs.
        CabSimulator sim (44100.0f);
        sim.setSampleRate ((float)rate);
        sim.setMaximumBlockSize (block);
        sim.setParameter (CabSimulator::Balance, 0.5f);
        sim.setMetadata ("InternalCabinet2", Vantor::Variant (Vantor::String ("Cab 3")));
        own += timeSimulator (sim);
        reference += timeReference();
    }
    report (state, own, reference);
}
BENCHMARK (TwoInternalCabinets)->Unit (benchmark::kMillisecond)->Iterations (3);

// The default program's cabinet stage: stereo, cabinet 1 alone; against one JUCE convolution per
// channel (two in all, as above).
void DefaultCabinetStereo (benchmark::State& state)
{
    const auto& x = phrase();
    double own = 0, reference = 0;
    for (auto _ : state)
    {
        CabSimulator sim (44100.0f);
        sim.setSampleRate ((float) rate);
        sim.setMaximumBlockSize (block);
        sim.setShape (Vantor::ChannelShape::Stereo);
        std::vector<float> l ((std::size_t) block), r ((std::size_t) block);
        // The clock starts after construction, setup and buffer allocation. Both inputs are the
        // same phrase, while the outputs go to separate buffers.
        const auto t0 = std::chrono::steady_clock::now();
        for (std::size_t at = 0; at + block <= x.size(); at += block)
            sim.processStereo (x.data() + at, x.data() + at, l.data(), r.data(), block);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize (r.data());
        own += std::chrono::duration<double> (t1 - t0).count();
        reference += timeReference();
    }
    report (state, own, reference);
}
BENCHMARK (DefaultCabinetStereo)->Unit (benchmark::kMillisecond)->Iterations (3);

void TwoFileCabinets (benchmark::State& state)
{
    // Written once, before the loop, because each iteration's simulator is given these paths
    // again; they are removed only after the last iteration. Different seeds make the two cabinets
    // differ.
    const std::string first = writeFile (response (2048, 1), "vantor-bench-cab-1.wav");
    const std::string second = writeFile (response (2048, 2), "vantor-bench-cab-2.wav");
    double own = 0, reference = 0;
    for (auto _ : state)
    {
        CabSimulator sim (44100.0f);
        sim.setSampleRate ((float)rate);
        sim.setMaximumBlockSize (block);
        sim.setMetadata ("IRPath", Vantor::Variant (Vantor::String (first.c_str())));
        sim.setMetadata ("IRPath2", Vantor::Variant (Vantor::String (second.c_str())));
        // The built-in case leaves these two model parameters at their defaults; here both are set
        // along with the file paths.
        sim.setParameter (CabSimulator::CabModel, 1.0f);
        sim.setParameter (CabSimulator::Cab2Model, 1.0f);
        sim.setParameter (CabSimulator::Balance, 0.5f);
        own += timeSimulator (sim);
        reference += timeReference();
    }
    report (state, own, reference);
    std::remove (first.c_str());
    std::remove (second.c_str());
}
BENCHMARK (TwoFileCabinets)->Unit (benchmark::kMillisecond)->Iterations (3);

// One response build after a move, at the rate given in Hz.
void MicrophonePositionChange (benchmark::State& state)
{
    // One processor serves all iterations, so its construction is not measured, only the move and
    // the rebuild.
    Vantor::RadialIR4DCabinetProcessor radial (CabinetHandler::getInstance().getIRHandler(), (float)state.range (0));
    radial.setMaximumBlockSize (block);
    int step = 0;
    for (auto _ : state)
    {
        // Steps the first coordinate from -1 to 0.98 in steps of 0.02, then wraps to -1 after 100
        // iterations. Consecutive iterations thus never ask for the same position, and each
        // rebuild follows a real change.
        const float t = float (step++ % 100) / 100.0f;
        radial.setPosition (2.0f * t - 1.0f, 0.3f);
        radial.rebuildResponse();
        benchmark::DoNotOptimize (radial.getResponse());
    }
    // Reported beside the time so that the three rates can be compared with the response length
    // each one works on.
    state.counters["response_samples"] = radial.getResponseLength();
}
BENCHMARK (MicrophonePositionChange)->Arg (44100)->Arg (48000)->Arg (96000)->Unit (benchmark::kMicrosecond);
} // namespace
