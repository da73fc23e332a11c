#pragma once

#include "core/common/HeapBlock.h"

#include <cstdint>

namespace Vantor
{
// Turns taps into an average interval over a short history (newest first) and a tempo limited to a
// BPM range. A new estimate needs every interval of the history within maximumInterval.
// Real time: construction allocates; addTap, getAverageInterval and getTempo allocate nothing. Not
// synchronised: one thread at a time.
class TapTempoDetector
{
public:
    // Every detector of the system uses 3 taps, 3000 ms, 2 BPM and 960 BPM.
    TapTempoDetector (int numTaps, std::int64_t maximumInterval, double minimumTempo, double maximumTempo);
    TapTempoDetector (const TapTempoDetector&) = delete;
    TapTempoDetector& operator= (const TapTempoDetector&) = delete;

    // True when the history now gives a new average interval.
    bool addTap (std::int64_t timeMs) noexcept;
    // addTap with the wall-clock time in milliseconds.
    bool tap() noexcept;

    double getAverageInterval() const noexcept { return averageInterval; }
    // BPM from the average interval; minimumTempo before the first estimate.
    double getTempo() const noexcept;

    // Milliseconds since the epoch.
    static std::int64_t currentTimeMillis() noexcept;

private:
    int numTaps;
    std::int64_t maximumInterval;
    double minimumTempo;
    double maximumTempo;
    HeapBlock<std::int64_t> tapTimes;
    double averageInterval = -1.0;
};
} // namespace Vantor
