#pragma once

#include "online/IPluginProcReportHandler.h"

#include <array>
#include <atomic>

namespace VantorTest
{
// A report handler for processor tests: keeps the first records it is given in a fixed array
// (no allocation on the audio thread) and refuses the rest, like a full queue.
class FakeReportHandler : public IPluginProcReportHandler
{
public:
    static constexpr int capacity = 256;

    bool enqueueReport (ReportProducer&, const PluginProcReport& report) noexcept override
    {
        const int index = count.load();
        if (index >= capacity)
            return false;
        records[(size_t) index] = report;
        count.store (index + 1);
        return true;
    }

    std::uint32_t nextInstanceId() override { return nextId++; }
    std::unique_ptr<ReportProducer> makeProducer() override { return std::make_unique<ReportProducer>(); }

    int size() const noexcept { return count.load(); }
    const PluginProcReport& operator[] (int i) const noexcept { return records[(size_t) i]; }

private:
    std::array<PluginProcReport, capacity> records {};
    std::atomic<int> count { 0 };
    std::uint32_t nextId = 100;
};
} // namespace VantorTest
