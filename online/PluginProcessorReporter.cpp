#include "online/PluginProcessorReporter.h"

#include <chrono>

PluginProcessorReporter::PluginProcessorReporter (std::shared_ptr<IPluginProcReportHandler> h, AccountProvider& p)
    : handler (std::move (h)), provider (p)
{
    if (handler != nullptr)
    {
        instanceId = handler->nextInstanceId();
        producer = handler->makeProducer();
    }
    PluginProcReport::copyText (record.packName, PluginProcReport::packNameCapacity, packName);
    record.instanceId = instanceId;
}

PluginProcessorReporter::~PluginProcessorReporter()
{
    // The producer belongs to the handler's queue: it goes first.
    producer.reset();
    handler.reset();
}

bool PluginProcessorReporter::reportBlock (double sampleRate, int numSamples) noexcept
{
    if (handler == nullptr || producer == nullptr)
        return false;
    static_assert (PluginProcReport::emailCapacity == AccountProvider::maxEmailLength + 1);
    provider.copyEmail (record.userEmail);
    record.sampleRate = sampleRate > 0.0 && sampleRate < 4294967296.0 ? (std::uint32_t) sampleRate : 0u;
    record.numSamples = numSamples > 0 ? (std::uint32_t) numSamples : 0u;
    record.timeMs = std::chrono::duration_cast<std::chrono::milliseconds> (
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return handler->enqueueReport (*producer, record);
}
