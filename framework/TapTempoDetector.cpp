#include "framework/TapTempoDetector.h"

#include <algorithm>
#include <chrono>

namespace Vantor
{
TapTempoDetector::TapTempoDetector (int numTaps, std::int64_t maximumInterval, double minimumTempo, double maximumTempo)
    : numTaps (std::max (numTaps, 2)), // one interval at least, so the average never divides by zero
      maximumInterval (maximumInterval), minimumTempo (minimumTempo), maximumTempo (maximumTempo),
      tapTimes (this->numTaps)
{
    std::fill (tapTimes.getData(), tapTimes.getData() + this->numTaps, std::int64_t (0));
}

bool TapTempoDetector::addTap (std::int64_t timeMs) noexcept
{
    for (int i = numTaps - 1; i > 0; --i)
        tapTimes[i] = tapTimes[i - 1];
    tapTimes[0] = timeMs;

    std::int64_t sum = 0;
    for (int i = 0; i < numTaps - 1; ++i)
    {
        // Unsigned difference: wraps instead of overflowing for any pair of times.
        const auto d = static_cast<std::int64_t> (static_cast<std::uint64_t> (tapTimes[i]) -
                                                  static_cast<std::uint64_t> (tapTimes[i + 1]));
        // A clock stepped back breaks the series like a pause: a negative average would read as 2 BPM.
        if (d > maximumInterval || d < 0)
            return false;
        sum = static_cast<std::int64_t> (static_cast<std::uint64_t> (sum) + static_cast<std::uint64_t> (d));
    }

    averageInterval = static_cast<double> (sum) / static_cast<double> (numTaps - 1);
    return true;
}

bool TapTempoDetector::tap() noexcept
{
    return addTap (currentTimeMillis());
}

double TapTempoDetector::getTempo() const noexcept
{
    const double a = 60000.0 / averageInterval;
    if (a > minimumTempo)
        return std::min (a, maximumTempo);
    return minimumTempo;
}

std::int64_t TapTempoDetector::currentTimeMillis() noexcept
{
    using namespace std::chrono;
    return duration_cast<milliseconds> (system_clock::now().time_since_epoch()).count();
}
} // namespace Vantor
