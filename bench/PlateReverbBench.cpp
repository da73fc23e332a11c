// The stereo long plate reverb's cost per second of 48 kHz audio (steady, and while a size change
// fades between its two cores), the plate core alone and the noise gate, each timed against the same
// reference in the same iteration: a plain stereo loop of one feedback comb with a one-pole damper per
// channel (one delay-line write and read per sample and channel). A continuous 4-second signal in
// blocks of 512.

#include "effects/DattorroReverb.h"
#include "effects/FilteredLongPlateReverb.h"
#include "effects/NoiseGate.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
// 192000 samples make exactly 375 blocks of 512, so the std::min in the loops below shortens a
// block only if these constants change.
constexpr int signalLength = 4 * 48000;
constexpr int blockSize = 512;

const std::vector<double>& testSignal()
{
    static const std::vector<double> signal = []
    {
        std::vector<double> v (signalLength);
        std::uint32_t seed = 1;
        for (int i = 0; i < signalLength; ++i)
        {
            // A linear congruential generator that relies on unsigned 32-bit wraparound. The shift
            // drops the low eight bits, which have the shortest periods, and leaves 24 bits that
            // scale to [-0.5, 0.5).
            seed = seed * 1664525u + 1013904223u;
            const double noise = double (seed >> 8) / double (1u << 24) - 0.5;
            // The envelope falls from 1 to about exp(-6) = 0.0025 over 24000 samples, then jumps
            // back to 1 for the next note.
            const double pluck = std::exp (-double (i % 24000) / 4000.0); // a note every half second
            v[size_t (i)] = pluck * (0.4 * std::sin (2.0 * M_PI * 196.0 * i / rate) + 0.1 * noise);
        }
        return v;
    }();
    return signal;
}

// The reference: a damped feedback comb per channel.
struct Reference
{
    // Delays of about 42 and 48 ms at 48 kHz, starting out silent. Unequal lengths keep the two
    // channels from producing the same output for the same input.
    std::vector<double> lines[2]{std::vector<double> (1999), std::vector<double> (2311)};
    size_t at[2]{};
    double state[2]{};
    // Kept out of line so that the reference loop is compiled as a function of its own and not
    // merged into the code of each benchmark that times it.
    [[gnu::noinline]] void run (const double* inLeft, const double* inRight, double* left, double* right, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            const double x[2] = {inLeft[i], inRight[i]};
            double* y[2] = {left + i, right + i};
            for (int c = 0; c < 2; ++c)
            {
                // The slot holds the sample written one full line length ago. It must be read into
                // the damper and the output before the new value replaces it.
                double& d = lines[c][at[c]];
                // The weights add up to 1, so the damper passes a constant level unchanged, and
                // the feedback of 0.8 keeps the loop decaying. With d = 1, state 0 and no input,
                // state becomes 0.3 and 0.24 is written back.
                state[c] = 0.3 * d + 0.7 * state[c];
                *y[c] = d;
                d = x[c] + 0.8 * state[c];
                if (++at[c] == lines[c].size())
                    at[c] = 0;
            }
        }
    }
};

double seconds (std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double> (b - a).count();
}

// The subject is called as (in, left, right, n) with one mono input. It and the reference keep
// their state between passes, so later passes continue from the tail of the one before.
template<typename Subject>
void againstReference (benchmark::State& state, Subject&& subject)
{
    const std::vector<double>& x = testSignal();
    std::vector<double> l (signalLength), r (signalLength), l2 (signalLength), r2 (signalLength);
    Reference reference;
    double subjectTime = 0.0, referenceTime = 0.0;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        for (int start = 0; start < signalLength; start += blockSize)
            subject (x.data() + start, l.data() + start, r.data() + start, std::min (blockSize, signalLength - start));
        benchmark::DoNotOptimize (l.data());
        const auto t1 = std::chrono::steady_clock::now();
        for (int start = 0; start < signalLength; start += blockSize)
            reference.run (x.data() + start, x.data() + start, l2.data() + start, r2.data() + start,
                           std::min (blockSize, signalLength - start));
        benchmark::DoNotOptimize (l2.data());
        const auto t2 = std::chrono::steady_clock::now();
        subjectTime += seconds (t0, t1);
        referenceTime += seconds (t1, t2);
        // Only the subject's time is handed to the library, which sizes the run by it; the
        // reference shows up in the counters alone. UseManualTime in the registrations below
        // depends on this call.
        state.SetIterationTime (seconds (t0, t1));
    }
    const double samples = double (state.iterations()) * signalLength;
    state.counters["ns_per_sample"] = 1e9 * subjectTime / samples;
    state.counters["reference_ns_per_sample"] = 1e9 * referenceTime / samples;
    state.counters["ratio_to_reference"] = subjectTime / referenceTime;
    // samples / rate is the audio length in seconds, 4 s per pass: 0.02 s of work for one pass
    // reports 0.005.
    state.counters["cpu_per_audio_second"] = subjectTime / (samples / rate);
}

// fading false: steady; true: "Time" moves whenever a fade has ended, so both cores always run.
template<bool Fading>
void longPlateReverbStereo (benchmark::State& state)
{
    Vantor::FilteredLongPlateReverb reverb ("Long Plate Reverb", 44100.0f);
    reverb.setSampleRate (float (rate));
    reverb.setMaximumBlockSize (blockSize);
    reverb.setShape (Vantor::ChannelShape::Stereo);
    reverb.setParameter (Vantor::FilteredLongPlateReverb::Decay, 0.6f);
    reverb.setParameter (Vantor::FilteredLongPlateReverb::PreModulationDepth, 0.5f);
    // Lives outside the lambda, so the alternation carries on from one pass to the next.
    int step = 0;
    againstReference (state,
                      [&] (const double* in, double* l, double* r, int n)
                      {
                          // Checked once per block, before processing. The value must differ from
                          // the last one to move the size: the first change sets 0.6, the second
                          // 0.8, then 0.6 again. In the steady variant the constant Fading skips
                          // both the query and the change.
                          if (Fading && !reverb.getCores().isFading())
                              reverb.setParameter (Vantor::FilteredLongPlateReverb::Time,
                                                   (++step % 2) == 0 ? 0.8f : 0.6f);
                          reverb.processStereo (in, in, l, r, n);
                      });
}

void plateCoreStereo (benchmark::State& state)
{
    Vantor::DattorroReverb<double> core;
    // Position i is the value for parameter index i, so the order matters and the count must match
    // the loop below.
    const double values[10] = {0.0, 0.5, 1.0, 0.6, 0.5, 0.45, 1.0, 1.0, 0.0, 1.0};
    for (int i = 0; i < 10; ++i)
        core.setParameter (i, values[i]);
    core.setSampleRate (float (rate));
    againstReference (state,
                      [&] (const double* in, double* l, double* r, int n) { core.processStereo (in, in, l, r, n); });
}

// One gate per channel, as the processor runs them.
void noiseGatePair (benchmark::State& state)
{
    // The channels need separate objects so that neither gate's state is driven by the other
    // channel's call.
    Vantor::NoiseGate gates[2]{{"Noise Gate", float (rate)}, {"Noise Gate", float (rate)}};
    for (auto& g : gates)
    {
        g.setMaximumBlockSize (blockSize);
        g.applyAllParameters();
    }
    againstReference (state,
                      [&] (const double* in, double* l, double* r, int n)
                      {
                          gates[0].processMono (in, l, n);
                          gates[1].processMono (in, r, n);
                      });
}
} // namespace

BENCHMARK (longPlateReverbStereo<false>)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (longPlateReverbStereo<true>)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (plateCoreStereo)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (noiseGatePair)->UseManualTime()->Unit (benchmark::kMillisecond);
