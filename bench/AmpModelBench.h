#pragma once

// The amplifier models' shared benchmark: a model's cost as CPU seconds per second of 48 kHz audio
// at 4x oversampling, i.e. the model at 192 kHz, over the project's test phrase (8 s, continuous:
// the model is never reset and the phrase is not one block repeated, so the solvers see real
// transitions). A reference loop (one tanh and one biquad per sample) runs over the same phrase in
// the same run; its cost and the model's ratio to it are reported beside the budget.
//
// A model joins with one line in bench/<Model>Bench.cpp:
//
//   VANTOR_AMP_MODEL_BENCH (UberschallLead, {"Uberschall/Lead", make, {{1, 1.0f}}});
//
// and a bench/<Model>Bench.cmake with vantor_add_bench(<name> SOURCES <Model>Bench.cpp LIBS vantor_models).
#include "dsp-library/AudioProcessorLite.h"
#include "tools/testphrase/TestPhrase.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vantor::AmpModelBench
{
using Model = VantorLib::AudioProcessorLite<double>;

constexpr double hostRate = 48000.0;
constexpr int oversampling = 4;
constexpr double modelRate = hostRate * oversampling;
constexpr int blockSize = 512 * oversampling; // a 512-sample host block, oversampled
constexpr double budgetCpuSecondsPerSecond = 0.025;

struct Setup
{
    std::string name;
    std::function<std::unique_ptr<Model> (float sampleRate)> make;
    std::vector<std::pair<std::int32_t, float>> parameters; // record written, then setParameter
    double inputGain = 1.0;                                  // phrase full scale in volts
    bool bassPhrase = false;
};

template<typename M>
std::function<std::unique_ptr<Model> (float)> factory()
{
    return [] (float rate) { return std::unique_ptr<Model> (new M (rate)); };
}

inline double threadCpuSeconds() noexcept
{
    timespec t{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

// The reference: y = biquad(tanh(8 x)), a Butterworth low-pass at 5 kHz (at 192 kHz).
inline double referenceLoop (const std::vector<double>& in, std::vector<double>& out) noexcept
{
    const double b0 = 0.005988546284779575, b1 = 2.0 * b0, b2 = b0;
    const double a1 = -1.7694710382281464, a2 = 0.7934252233672648;
    double s1 = 0.0, s2 = 0.0;
    const double start = threadCpuSeconds();
    for (size_t n = 0; n < in.size(); ++n)
    {
        const double x = std::tanh (8.0 * in[n]);
        const double y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        out[n] = y;
    }
    benchmark::DoNotOptimize (out.data());
    benchmark::ClobberMemory();
    return threadCpuSeconds() - start;
}

inline double modelLoop (Model& model, const std::vector<double>& in, std::vector<double>& out) noexcept
{
    const double start = threadCpuSeconds();
    for (size_t at = 0; at < in.size(); at += blockSize)
    {
        const int n = (int)std::min<size_t> (blockSize, in.size() - at);
        model.processMono (in.data() + at, out.data() + at, n);
    }
    benchmark::DoNotOptimize (out.data());
    benchmark::ClobberMemory();
    return threadCpuSeconds() - start;
}

inline void run (benchmark::State& state, const Setup& setup)
{
    auto phrase = setup.bassPhrase ? TestPhrase::bass (modelRate) : TestPhrase::guitar (modelRate);
    for (auto& v : phrase)
        v *= setup.inputGain;
    std::vector<double> out (phrase.size());
    auto model = setup.make ((float)modelRate);
    for (const auto& [index, value] : setup.parameters)
    {
        model->parameters[index].value = value;
        model->setParameter (index, value);
    }
    std::vector<double> silence ((size_t)(0.1 * modelRate), 0.0);
    modelLoop (*model, silence, out);

    double modelSeconds = 0.0, referenceSeconds = 0.0;
    for (auto _ : state)
    {
        referenceSeconds += referenceLoop (phrase, out);
        const double t = modelLoop (*model, phrase, out);
        modelSeconds += t;
        state.SetIterationTime (t);
    }
    const double samplesRun = (double)state.iterations() * (double)phrase.size();
    const double audioSeconds = samplesRun / modelRate;
    state.SetItemsProcessed ((std::int64_t)samplesRun);
    state.counters["ns_per_sample"] = 1e9 * modelSeconds / samplesRun;
    state.counters["cpu_s_per_s"] = modelSeconds / audioSeconds;
    state.counters["of_budget"] = modelSeconds / audioSeconds / budgetCpuSecondsPerSecond;
    state.counters["reference_ns_per_sample"] = 1e9 * referenceSeconds / samplesRun;
    state.counters["ratio_vs_reference"] = modelSeconds / referenceSeconds;
}

inline bool add (Setup setup)
{
    const std::string name = "AmpModel/" + setup.name;
    benchmark::RegisterBenchmark (name.c_str(), [s = std::move (setup)] (benchmark::State& state) { run (state, s); })
        ->UseManualTime()
        ->Unit (benchmark::kMillisecond)
        ->MinTime (2.0);
    return true;
}
} // namespace Vantor::AmpModelBench

#define VANTOR_AMP_MODEL_BENCH(id, ...) \
    [[maybe_unused]] static const bool vantorAmpModelBench_##id = ::Vantor::AmpModelBench::add (__VA_ARGS__)
