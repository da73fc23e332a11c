#pragma once

#include "online/PluginProcReport.h"

#include <cstdint>
#include <string>

/** One row of the usage table: the records of one processor instance merged, open (0) while it
    collects records, closed (2) when it waits for upload. */
struct ReportRow
{
    static constexpr std::int32_t open = 0;
    static constexpr std::int32_t closed = 2;

    std::int64_t mPrimaryId = -1;
    std::string mUserEmail;
    std::string mPackName;
    std::uint32_t mTotalUsec = 0;
    std::uint32_t mSamplerate = 0;
    std::uint32_t mTotalNumSamples = 0;
    std::uint32_t mPluginInstanceId = 0;
    std::int64_t mInitialTstamp = 0;
    std::int64_t mLastCallTstamp = 0;
    std::int32_t mEntryState = open;

    static ReportRow fromReport (const PluginProcReport& report);

    /** Samples x 1,000,000 / rate, truncated; 0 at a rate of 0. */
    static std::uint32_t computeTotalUsec (std::uint32_t numSamples, std::uint32_t sampleRate);

    bool matches (const PluginProcReport& report) const;
    void merge (const PluginProcReport& report);
};
