// The whole product processor as a host runs it: 48 kHz, stereo buffers, 256-sample blocks, over the
// test phrase (8 s, continuous, never reset). "Processor/Default" is the default program (chain A at
// 4x with its cabinet and the equaliser; the gate off, threshold 0), "Processor/GateOn" the same with
// the gate on, "Processor/DualChain" the default program with both chains and the mixer. Reported as
// CPU seconds per second of host audio against the budgets (0.030; the dual chain twice that), beside
// two references run over the same phrase in the same run: one amplifier chain alone (oversampler at
// 4x around the first model) and the shared reference loop (one tanh and one biquad per oversampled
// sample). Beside them the default amplifier model alone (its facade at 4x over the phrase at the
// default input level through its voicing filters, as the chain feeds it; the dual chain's two
// models, the first and the second): overhead_cpu_s_per_s is what the processor spends around its
// models. "Processor/MemoryPerInstance" reports the resident growth per added, prepared instance.
#include "bench/AmpModelBench.h"
#include "processor/PluginProcessor.h"
#include "simulation/amp/AmplifierVoicings.h"
#include "tests/support/XvfbDisplay.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace Vantor::AmpModelBench;
using Wrapper = Vantor::PolyphaseIIROversamplerWrapper<double, 1>;

constexpr int hostBlock = 256;
constexpr double defaultBudget = 0.030;

// Kept until the process ends: shutting JUCE down from an exit handler would outlive the
// process-wide look-and-feel that its desktop still points at.
juce::ScopedJuceInitialiser_GUI& juceInitialiser()
{
    static const bool display = VantorTest::ensureDisplay();
    (void)display;
    static auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
    return *initialiser;
}

// The default program with its default values: a block the state reader refuses restores it.
std::unique_ptr<CRVSonmoraAFAudioProcessor> makeProcessor (const std::vector<std::pair<int, float>>& changes)
{
    juceInitialiser();
    auto p = std::make_unique<CRVSonmoraAFAudioProcessor>();
    const char refused = 'x';
    p->setStateInformation (&refused, 1);
    for (auto [index, value] : changes)
        p->getParameters()[index]->setValueNotifyingHost (value);
    p->setRateAndBufferSizeDetails (hostRate, hostBlock);
    p->prepareToPlay (hostRate, hostBlock);
    return p;
}

double processorLoop (CRVSonmoraAFAudioProcessor& p, const std::vector<float>& in, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    const double start = threadCpuSeconds();
    for (size_t at = 0; at + hostBlock <= in.size(); at += hostBlock)
    {
        buffer.copyFrom (0, 0, in.data() + at, hostBlock);
        buffer.copyFrom (1, 0, in.data() + at, hostBlock);
        p.processBlock (buffer, midi);
    }
    benchmark::DoNotOptimize (buffer.getReadPointer (0));
    benchmark::ClobberMemory();
    return threadCpuSeconds() - start;
}

double chainLoop (Wrapper& w, const std::vector<double>& in, std::vector<double>& out) noexcept
{
    const double start = threadCpuSeconds();
    for (size_t at = 0; at < in.size(); at += hostBlock)
    {
        const int n = (int)std::min<size_t> (hostBlock, in.size() - at);
        w.processMono (in.data() + at, out.data() + at, n);
    }
    benchmark::DoNotOptimize (out.data());
    benchmark::ClobberMemory();
    return threadCpuSeconds() - start;
}

// A model's own input: the oversampled phrase at the processor's default input level (0 dB on the
// input knob is a gain of 2) through the model's voicing filters.
std::vector<double> voicedPhrase (const std::vector<double>& oversampled, int model)
{
    constexpr double defaultInputGain = 2.0;
    auto cascades = AmplifierVoicings::makeCascades (AmplifierVoicings::voicing (model + 1), (float)modelRate);
    std::vector<double> voiced (oversampled.size());
    for (size_t i = 0; i < voiced.size(); ++i)
        voiced[i] = defaultInputGain * oversampled[i];
    Vantor::processVicanekCascade (*cascades.pre, voiced.data(), voiced.data(), (int)voiced.size());
    return voiced;
}

double bareModelLoop (AmplifierModel::Model& model, const std::vector<double>& in, std::vector<double>& out) noexcept
{
    const double start = threadCpuSeconds();
    for (size_t at = 0; at < in.size(); at += hostBlock * oversampling)
    {
        const int n = (int)std::min<size_t> (hostBlock * oversampling, in.size() - at);
        model.processMono (in.data() + at, out.data() + at, n);
    }
    benchmark::DoNotOptimize (out.data());
    benchmark::ClobberMemory();
    return threadCpuSeconds() - start;
}

// models: the simulator positions of the amplifier models the program plays.
void runProcessor (benchmark::State& state, const std::vector<std::pair<int, float>>& changes, double budget,
                   const std::vector<int>& models)
{
    const auto phrase = Vantor::TestPhrase::guitar (hostRate);
    const std::vector<float> input (phrase.begin(), phrase.end());
    const auto oversampledPhrase = Vantor::TestPhrase::guitar (modelRate);
    std::vector<double> referenceOut (oversampledPhrase.size()), chainOut (phrase.size());

    auto processor = makeProcessor (changes);
    Wrapper chain (Wrapper::defaultPrototypes(), (float)hostRate);
    chain.addProcessor (new AmpSimulator ((float)hostRate));
    chain.setOversamplingFactor (oversampling);
    chain.setSampleRate ((float)hostRate);
    chain.setMaximumBlockSize (hostBlock);

    AmpSimulator bare ((float)modelRate);
    std::vector<std::vector<double>> modelIn;
    for (int k : models)
        modelIn.push_back (voicedPhrase (oversampledPhrase, k));
    std::vector<double> modelOut (oversampledPhrase.size());

    juce::AudioBuffer<float> buffer (2, hostBlock);
    const std::vector<float> silence ((size_t)(0.2 * hostRate), 0.0f);
    processorLoop (*processor, silence, buffer);

    double seconds = 0.0, chainSeconds = 0.0, referenceSeconds = 0.0, modelSeconds = 0.0;
    for (auto _ : state)
    {
        referenceSeconds += referenceLoop (oversampledPhrase, referenceOut);
        chainSeconds += chainLoop (chain, phrase, chainOut);
        for (size_t k = 0; k < models.size(); ++k)
            modelSeconds += bareModelLoop (bare.getAmplifierModel (models[k]).getModel(), modelIn[k], modelOut);
        const double t = processorLoop (*processor, input, buffer);
        seconds += t;
        state.SetIterationTime (t);
    }
    const double audioSeconds = (double)state.iterations() * (double)(input.size() / hostBlock * hostBlock) / hostRate;
    state.counters["cpu_s_per_s"] = seconds / audioSeconds;
    state.counters["of_budget"] = seconds / audioSeconds / budget;
    state.counters["chain_cpu_s_per_s"] = chainSeconds / audioSeconds;
    state.counters["ratio_vs_chain"] = seconds / chainSeconds;
    state.counters["reference_cpu_s_per_s"] = referenceSeconds / audioSeconds;
    state.counters["ratio_vs_reference"] = seconds / referenceSeconds;
    const double modelPerSecond = modelSeconds / ((double)state.iterations() * (double)modelOut.size() / modelRate);
    state.counters["model_cpu_s_per_s"] = modelPerSecond;
    state.counters["overhead_cpu_s_per_s"] = seconds / audioSeconds - modelPerSecond;
}

double residentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (f);
    }
    return (double)resident * (double)sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}

void memoryPerInstance (benchmark::State& state)
{
    constexpr int added = 4;
    std::vector<std::unique_ptr<CRVSonmoraAFAudioProcessor>> instances;
    instances.push_back (makeProcessor ({})); // the process-wide catalogue and look-and-feel
    juce::AudioBuffer<float> buffer (2, hostBlock);
    const std::vector<float> silence ((size_t)hostBlock * 4, 0.0f);
    processorLoop (*instances.back(), silence, buffer);
    double growth = 0.0;
    for (auto _ : state)
    {
        const double before = residentMegabytes();
        for (int i = 0; i < added; ++i)
        {
            instances.push_back (makeProcessor ({}));
            processorLoop (*instances.back(), silence, buffer);
        }
        growth = (residentMegabytes() - before) / added;
    }
    state.counters["resident_MB_per_instance"] = growth;
    state.counters["of_budget"] = growth / 50.0;
}

bool registerAll()
{
    auto add = [] (const std::string& name, std::vector<std::pair<int, float>> changes, double budget,
                   std::vector<int> models)
    {
        benchmark::RegisterBenchmark (("Processor/" + name).c_str(),
                                      [=] (benchmark::State& s) { runProcessor (s, changes, budget, models); })
            ->UseManualTime()
            ->Unit (benchmark::kMillisecond)
            ->MinTime (2.0);
    };
    add ("Default", {}, defaultBudget, {0});
    add ("GateOn", {{3, 0.25f}}, defaultBudget, {0});            // "Noise Gate Threshold": on at -67.5 dB
    add ("DualChain", {{216, 1.0f}}, 2.0 * defaultBudget, {0, 1}); // "Mixer Mode"; chain B plays the second model
    benchmark::RegisterBenchmark ("Processor/MemoryPerInstance", memoryPerInstance)->Iterations (1)->Unit (benchmark::kMillisecond);
    return true;
}

[[maybe_unused]] const bool registered = registerAll();
} // namespace
