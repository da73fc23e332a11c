#pragma once

#include "online/AccountProvider.h"
#include "online/IPluginProcReportHandler.h"

#include <memory>

/**
    A processor's usage reporter: holds the shared report handler, the processor's instance id and
    its queue producer, and turns each processed block into one record.

    Construction (off the audio thread) takes the instance id and the producer. reportBlock runs
    on the audio thread at the start of every block: it fills the record in place (the e-mail
    through the provider's wait-free copy) and queues it; no allocation, lock or wait.
    Destruction releases the handler; the last release ends the handler's threads.
*/
class PluginProcessorReporter
{
public:
    PluginProcessorReporter (std::shared_ptr<IPluginProcReportHandler> handler, AccountProvider& provider);
    ~PluginProcessorReporter();

    /** Audio thread. False when the record was dropped (queue full). */
    bool reportBlock (double sampleRate, int numSamples) noexcept;

    std::uint32_t getInstanceId() const noexcept { return instanceId; }

    static constexpr const char* packName = "Ansel Fenwright";

private:
    std::shared_ptr<IPluginProcReportHandler> handler;
    AccountProvider& provider;
    std::unique_ptr<ReportProducer> producer;
    std::uint32_t instanceId = 0;
    PluginProcReport record;
};
