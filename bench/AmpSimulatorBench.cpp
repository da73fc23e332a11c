// One amplifier chain as the product runs it: the oversampler at 4x around one amplifier simulator,
// 48 kHz host rate, 512-sample host blocks, mono, over the test phrase (8 s, continuous, never reset).
// "Chain/Default" is a fresh simulator (first model, overdrive and fuzz bypassed); "Chain/Model<k>"
// selects model k, and "Chain/Model1WithPedals" adds the overdrive and the fuzz. Reported as CPU
// seconds per second of host audio, against the budget of one model at 4x (0.025), beside the
// shared reference loop (one tanh and one biquad per oversampled sample) run over the same phrase
// in the same run.
#include "bench/AmpModelBench.h"
#include "effects/PolyphaseIIROversamplerWrapper.h"
#include "simulation/amp/AmpSimulator.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Wrapper = Vantor::PolyphaseIIROversamplerWrapper<double, 1>;
using namespace Vantor::AmpModelBench;

constexpr int hostBlock = 512;

struct Chain
{
    std::unique_ptr<Wrapper> wrapper;
    AmpSimulator* simulator;
};

Chain makeChain (int model, bool pedals)
{
    Chain c{std::make_unique<Wrapper> (Wrapper::defaultPrototypes(), (float)hostRate), nullptr};
    c.simulator = new AmpSimulator ((float)hostRate);
    c.wrapper->addProcessor (c.simulator);
    c.wrapper->setOversamplingFactor (oversampling);
    c.wrapper->setSampleRate ((float)hostRate);
    c.wrapper->setMaximumBlockSize (hostBlock);
    if (model >= 0)
        c.simulator->setParameter (AmpSimulator::AmpModel, ((float)model + 0.5f) / 6.0f);
    if (pedals)
    {
        c.simulator->setParameter (AmpSimulator::ODStatus, 1.0f);
        c.simulator->setParameter (AmpSimulator::FuzzStatus, 1.0f);
    }
    return c;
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

void runChain (benchmark::State& state, int model, bool pedals)
{
    const auto phrase = Vantor::TestPhrase::guitar (hostRate);
    // The reference runs over the phrase at the oversampled rate, as in the models' own benchmarks.
    const auto oversampledPhrase = Vantor::TestPhrase::guitar (modelRate);
    std::vector<double> out (phrase.size()), referenceOut (oversampledPhrase.size());
    auto chain = makeChain (model, pedals);
    std::vector<double> silence ((size_t)(0.1 * hostRate), 0.0);
    chainLoop (*chain.wrapper, silence, out);

    double chainSeconds = 0.0, referenceSeconds = 0.0;
    for (auto _ : state)
    {
        referenceSeconds += referenceLoop (oversampledPhrase, referenceOut);
        const double t = chainLoop (*chain.wrapper, phrase, out);
        chainSeconds += t;
        state.SetIterationTime (t);
    }
    const double audioSeconds = (double)state.iterations() * (double)phrase.size() / hostRate;
    state.counters["cpu_s_per_s"] = chainSeconds / audioSeconds;
    state.counters["of_budget"] = chainSeconds / audioSeconds / budgetCpuSecondsPerSecond;
    state.counters["reference_cpu_s_per_s"] = referenceSeconds / audioSeconds;
    state.counters["ratio_vs_reference"] = chainSeconds / referenceSeconds;
}

bool registerAll()
{
    auto add = [] (const std::string& name, int model, bool pedals)
    {
        benchmark::RegisterBenchmark (("Chain/" + name).c_str(),
                                      [=] (benchmark::State& s) { runChain (s, model, pedals); })
            ->UseManualTime()
            ->Unit (benchmark::kMillisecond)
            ->MinTime (2.0);
    };
    add ("Default", -1, false);
    for (int k = 0; k < 6; ++k)
        add ("Model" + std::to_string (k + 1), k, false);
    add ("Model1WithPedals", 0, true);
    return true;
}

[[maybe_unused]] const bool registered = registerAll();
} // namespace
