#pragma once

#include "online/PluginProcReport.h"

#include <cstdint>
#include <memory>

/** One processor's lane into the report queue; made off the audio thread, used by one audio
    thread at a time. */
class ReportProducer
{
public:
    virtual ~ReportProducer() = default;
};

/**
    What a processor calls on the shared usage-report handler.

    enqueueReport is the audio thread's per-block hook: it copies the plain record into a bounded
    lock-free queue through the processor's producer, and never allocates, locks or waits; a full
    queue drops the record and answers false. The other two are for the processor's construction.
*/
class IPluginProcReportHandler
{
public:
    virtual ~IPluginProcReportHandler() = default;
    virtual bool enqueueReport (ReportProducer& producer, const PluginProcReport& report) noexcept = 0;
    virtual std::uint32_t nextInstanceId() = 0;
    virtual std::unique_ptr<ReportProducer> makeProducer() = 0;
};
