// The custom two-channel model over the test phrase at 4x (see AmpModelBench.h), per channel and
// circuit mode, with the preamp solvers' mean Newton iterations per sample (the clean path counts
// both of its circuits) and the reference loop of the shared harness in the same run.
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmare.h"

#include "bench/AmpModelBench.h"

namespace
{
using namespace Vantor::AmpModelBench;
using Model = VantorLib::FenwrightPurpleNightmare;

// Holds the concrete model type instead of going through the shared run function, because the
// solver counters are read from the model itself. The benchmark library may call this several
// times while it settles the iteration count; each call builds a new model.
void runCase (benchmark::State& state, std::vector<std::pair<std::int32_t, float>> parameters)
{
    auto phrase = Vantor::TestPhrase::guitar (modelRate);
    std::vector<double> out (phrase.size());
    auto model = std::make_unique<Model> ((float)modelRate);
    model->setSampleRate ((float)modelRate);
    model->reset();
    for (const auto& [index, value] : parameters)
    {
        model->parameters[index].value = value;
        model->setParameter (index, value);
    }
    // A tenth of a second, 19200 samples, lets the model settle before timing. The output buffer
    // must be at least as long as the input, which the phrase's length ensures here.
    std::vector<double> silence ((size_t)(0.1 * modelRate), 0.0);
    modelLoop (*model, silence, out);
    // The counters are running totals, so their values after the silence are subtracted later and
    // the settling does not enter the mean.
    const auto iterations0 = model->getSolverIterations();
    const auto samples0 = model->getSolvedSamples();

    double modelSeconds = 0.0, referenceSeconds = 0.0;
    for (auto _ : state)
    {
        referenceSeconds += referenceLoop (phrase, out);
        const double t = modelLoop (*model, phrase, out);
        modelSeconds += t;
        // Only the model's time is reported, so the minimum time set at registration is filled by
        // the model and not by the reference loop.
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
    const double solved = (double)(model->getSolvedSamples() - samples0);
    // A case in which no sample reaches the solvers reports 0 instead of dividing by zero.
    state.counters["iterations_per_sample"] =
        solved > 0.0 ? (double)(model->getSolverIterations() - iterations0) / solved : 0.0;
}

bool add (const char* name, std::vector<std::pair<std::int32_t, float>> parameters)
{
    // The lambda owns the parameter list and passes a copy to each call, so repeated calls start
    // from the same settings.
    benchmark::RegisterBenchmark ((std::string ("AmpModel/FenwrightPurpleNightmare/") + name).c_str(),
                                  [p = std::move (parameters)] (benchmark::State& s) { runCase (s, p); })
        ->UseManualTime()
        ->Unit (benchmark::kMillisecond)
        ->MinTime (2.0);
    // Must stay true: the registrations below are chained with &&, and a false would skip all
    // those after it.
    return true;
}

// Runs during static initialisation and registers the cases from left to right. An empty list
// leaves the model at its defaults; the others change one parameter each.
[[maybe_unused]] const bool registered = add ("Lead", {}) && add ("LeadFullGain", {{13, 1.0f}}) &&
                                         add ("Crunch", {{12, 0.0f}}) && add ("Clean", {{1, 0.0f}}) &&
                                         add ("LeadBoosted", {{2, 1.0f}}) && add ("PreampOnlyLead", {{25, 0.5f}}) &&
                                         add ("PowerSectionOnly", {{25, 1.0f}});
} // namespace
