// The per-block usage hook on the audio thread: filling the record and queueing it into the
// report handler's lock-free queue while its insert thread drains it (no database: nothing is
// stored). Reference: copying the record once, the least any hand-over costs.
#include "online/OnlineSettings.h"
#include "online/PluginProcessorReporter.h"
#include "online/ReportHandler.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace
{
class NoNetwork : public SharvanePluginInterface
{
public:
    ServiceConfiguration makeServiceConfiguration() override
    {
        return ::makeServiceConfiguration ("bench", "", "bench", "1", "1", "", "", "");
    }
    AccountProvider* getAccountProvider() override { return &provider; }
    AccountProvider provider;
};

void BM_RecordCopyReference (benchmark::State& state)
{
    PluginProcReport source, target;
    PluginProcReport::copyText (source.userEmail, PluginProcReport::emailCapacity, "someone@example.com");
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (&source);
        std::memcpy (&target, &source, sizeof (PluginProcReport));
        benchmark::DoNotOptimize (&target);
        benchmark::ClobberMemory();
    }
}

void BM_ReportBlockHook (benchmark::State& state)
{
    OnlineSettings::set ({});
    NoNetwork plugin;
    plugin.provider.setAccount ("someone@example.com", "");
    auto autoLogin = AutoLoginManager::getInstance (plugin);
    ReportHandler::Timing timing;
    timing.idleSleep = std::chrono::milliseconds (1);
    auto handler = ReportHandler::create (autoLogin, timing, "");
    PluginProcessorReporter reporter (handler, plugin.provider);
    std::int64_t dropped = 0;
    for (auto _ : state)
        dropped += reporter.reportBlock (48000.0, 512) ? 0 : 1;
    state.counters["dropped"] = (double) dropped;
}
} // namespace

BENCHMARK (BM_RecordCopyReference);
BENCHMARK (BM_ReportBlockHook);
