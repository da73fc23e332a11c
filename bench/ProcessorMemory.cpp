// Resident memory that each added, prepared instance costs, read from /proc/self/statm: the whole
// processor (budget 50 MB) and each module kind it holds several of (an oversampler wrapper with its
// two amplifier simulators, a plate reverb, a ping-pong delay). Every kind builds one instance first,
// so that tables shared across instances are counted once and not per instance, then adds
// `count` more, prepares them as the host does (48 kHz, 256-sample blocks) and runs two seconds of
// a signal through them, so that pages the processing touches are counted too.
// Counters: MB per added instance ("MBPerInstance"), its ratio to the processor budget, and what the
// first instance of the kind cost ("FirstInstanceMB").
#include "processor/PluginProcessor.h"
#include "tests/support/XvfbDisplay.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace
{
constexpr double hostRate = 48000.0;
constexpr int hostBlock = 256;
constexpr int count = 4;
constexpr double budgetMB = 50.0;
using Wrapper = Vantor::PolyphaseIIROversamplerWrapper<double, 1>;

double residentMB()
{
    long pages = 0, resident = 0;
    if (auto* f = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (f);
    }
    return double (resident) * double (sysconf (_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

juce::ScopedJuceInitialiser_GUI& juceInitialiser()
{
    static const bool display = VantorTest::ensureDisplay();
    (void)display;
    static auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
    return *initialiser;
}

std::vector<double> signal (int n)
{
    std::vector<double> x ((size_t)n);
    for (int i = 0; i < n; ++i)
        x[(size_t)i] = 0.25 * std::sin (2.0 * M_PI * 110.0 * i / hostRate) * (i % 4800 < 2400 ? 1.0 : 0.1);
    return x;
}

// Two seconds in blocks, mono in, stereo out where the module has two outputs.
void run (Vantor::AudioProcessor& p)
{
    static const auto in = signal (int (2 * hostRate));
    std::vector<double> a (hostBlock), b (hostBlock);
    for (size_t at = 0; at + hostBlock <= in.size(); at += hostBlock)
        p.processMonoToStereo (in.data() + at, a.data(), b.data(), hostBlock);
    benchmark::DoNotOptimize (a.data());
}

template <typename Module>
void measure (benchmark::State& state, const std::function<std::unique_ptr<Module>()>& make,
              const std::function<void (Module&)>& play)
{
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<Module>> kept;
        malloc_trim (0);
        const double start = residentMB();
        kept.push_back (make());
        play (*kept.back());
        malloc_trim (0);
        const double before = residentMB();
        for (int i = 0; i < count; ++i)
        {
            kept.push_back (make());
            play (*kept.back());
        }
        const double perInstance = (residentMB() - before) / count;
        state.counters["MBPerInstance"] = perInstance;
        state.counters["BudgetRatio"] = perInstance / budgetMB;
        // The first instance also builds what every later one shares (and, for the processor, JUCE's
        // and the process's own first-use state): paid once per process.
        state.counters["FirstInstanceMB"] = before - start;
        kept.clear();
        malloc_trim (0);
    }
}

void AmpWrapper (benchmark::State& state)
{
    measure<Wrapper> (
        state,
        [] {
            auto w = std::make_unique<Wrapper> (Wrapper::defaultPrototypes(), 44100.0f);
            for (int c = 0; c < 2; ++c)
                w->addProcessor (new AmpSimulator (44100.0f));
            w->setOversamplingFactor (4);
            w->setSampleRate ((float)hostRate);
            w->setMaximumBlockSize (hostBlock);
            return w;
        },
        [] (Wrapper& w) { run (w); });
}

void Reverb (benchmark::State& state)
{
    measure<Vantor::FilteredLongPlateReverb> (
        state,
        [] {
            auto r = std::make_unique<Vantor::FilteredLongPlateReverb> ("Long Plate Reverb", 44100.0f);
            r->setSampleRate ((float)hostRate);
            r->setMaximumBlockSize (hostBlock);
            return r;
        },
        [] (Vantor::FilteredLongPlateReverb& r) { run (r); });
}

void Delay (benchmark::State& state)
{
    using Delay = Vantor::FilteredPingPongDelayEffect<double>;
    measure<Delay> (
        state,
        [] {
            auto d = std::make_unique<Delay> ("Filtered Ping Pong Delay", 0.01f, 1000.0f, 44100.0f);
            d->setSampleRate ((float)hostRate);
            d->setMaximumBlockSize (hostBlock);
            return d;
        },
        [] (Delay& d) { run (d); });
}

void Processor (benchmark::State& state)
{
    juceInitialiser();
    measure<CRVSonmoraAFAudioProcessor> (
        state,
        [] {
            auto p = std::make_unique<CRVSonmoraAFAudioProcessor>();
            const char refused = 'x';
            p->setStateInformation (&refused, 1);
            p->setRateAndBufferSizeDetails (hostRate, hostBlock);
            p->prepareToPlay (hostRate, hostBlock);
            return p;
        },
        [] (CRVSonmoraAFAudioProcessor& p) {
            juce::AudioBuffer<float> buffer (2, hostBlock);
            juce::MidiBuffer midi;
            static const auto in = signal (int (2 * hostRate));
            for (size_t at = 0; at + hostBlock <= in.size(); at += hostBlock)
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < hostBlock; ++i)
                        buffer.setSample (c, i, float (in[at + (size_t)i]));
                p.processBlock (buffer, midi);
            }
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        });
}
} // namespace

BENCHMARK (AmpWrapper)->Name ("Memory/AmpWrapperTwoChannels")->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (Reverb)->Name ("Memory/PlateReverb")->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (Delay)->Name ("Memory/PingPongDelay")->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (Processor)->Name ("Memory/Processor")->Iterations (1)->Unit (benchmark::kMillisecond);
