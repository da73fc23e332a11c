#include "online/ReportRow.h"

#include <cmath>
#include <cstring>

namespace
{
template<size_t capacity>
std::string textOf (const char (&text)[capacity])
{
    return std::string (text, ::strnlen (text, capacity));
}
} // namespace

std::uint32_t ReportRow::computeTotalUsec (std::uint32_t numSamples, std::uint32_t sampleRate)
{
    if (sampleRate == 0)
        return 0;
    const double usec = std::trunc ((double) numSamples * 1000000.0 / (double) sampleRate);
    // Beyond 32 bits only at absurd rates; held at the largest value rather than wrapped.
    return usec >= 4294967295.0 ? 4294967295u : (std::uint32_t) usec;
}

ReportRow ReportRow::fromReport (const PluginProcReport& r)
{
    ReportRow row;
    row.mUserEmail = textOf (r.userEmail);
    row.mPackName = textOf (r.packName);
    row.mSamplerate = r.sampleRate;
    row.mTotalNumSamples = r.numSamples;
    row.mPluginInstanceId = r.instanceId;
    row.mTotalUsec = computeTotalUsec (r.numSamples, r.sampleRate);
    row.mInitialTstamp = row.mLastCallTstamp = r.timeMs;
    return row;
}

bool ReportRow::matches (const PluginProcReport& r) const
{
    return mUserEmail == textOf (r.userEmail) && mPackName == textOf (r.packName) && mSamplerate == r.sampleRate
           && mPluginInstanceId == r.instanceId;
}

void ReportRow::merge (const PluginProcReport& r)
{
    mTotalNumSamples += r.numSamples;
    mTotalUsec = computeTotalUsec (mTotalNumSamples, mSamplerate);
    mLastCallTstamp = r.timeMs;
}
