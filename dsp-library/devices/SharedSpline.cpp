/*
 * Keeps one live spline per distinct table for the whole process. A request hashes the table's
 * bits, confirms a hit by comparing the tables, and returns the live spline or builds and
 * registers a new one. One mutex covers lookup, building and sweeping, so two threads asking for
 * the same table get the same spline.
 */
#include "dsp-library/devices/SharedSpline.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace VantorLib
{
namespace
{
struct Registry
{
    std::mutex lock;
    // Weak pointers let a spline die with its last holder; a multimap, because different tables
    // may share a hash.
    std::unordered_multimap<std::uint64_t, std::weak_ptr<const SharedCubicSpline>> splines;
    std::size_t sweepAt = 64;
};

Registry& registry()
{
    static Registry r;
    return r;
}

std::uint64_t hashOf (const double* x, const double* y, int count) noexcept
{
    std::uint64_t h = 1469598103934665603ull ^ std::uint64_t (count);
    const auto mix = [&h] (const double* v, int n) {
        for (int i = 0; i < n; ++i)
        {
            std::uint64_t bits;
            std::memcpy (&bits, v + i, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
            h ^= h >> 29;
        }
    };
    mix (x, count);
    mix (y, count);
    return h;
}

bool sameTable (const SharedCubicSpline& s, const double* x, const double* y, int count) noexcept
{
    const auto bytes = sizeof (double) * static_cast<std::size_t> (count);
    // The count is compared first, so memcmp never reads past the shorter table. Bits are
    // compared, so 0.0 and -0.0 differ.
    return s.getCount() == count && std::memcmp (s.getX(), x, bytes) == 0 && std::memcmp (s.getY(), y, bytes) == 0;
}
} // namespace

std::shared_ptr<const SharedCubicSpline> shareCubicSpline (double*& x, double*& y, int count)
{
    const std::uint64_t key = hashOf (x, y, count);
    auto& r = registry();
    std::lock_guard<std::mutex> guard (r.lock);
    auto [first, last] = r.splines.equal_range (key);
    for (auto it = first; it != last; ++it)
        if (auto spline = it->second.lock(); spline != nullptr && sameTable (*spline, x, y, count))
        {
            std::free (x);
            std::free (y);
            x = nullptr;
            y = nullptr;
            return spline;
        }

    auto spline = std::make_shared<const SharedCubicSpline> (x, y, count);
    r.splines.emplace (key, spline);
    // Entries of freed splines are dropped now and then, so the registry stays as small as the live set.
    if (r.splines.size() >= r.sweepAt)
    {
        for (auto it = r.splines.begin(); it != r.splines.end();)
            it = it->second.expired() ? r.splines.erase (it) : std::next (it);
        // The limit grows with the live set, which keeps sweeps rare: with 10 entries left, the
        // next one waits for 84.
        r.sweepAt = 2 * r.splines.size() + 64;
    }
    return spline;
}

int countSharedCubicSplines()
{
    auto& r = registry();
    std::lock_guard<std::mutex> guard (r.lock);
    int n = 0;
    // Expired entries may still be waiting for a sweep, so size() could count too many.
    for (const auto& [key, spline] : r.splines)
        n += spline.expired() ? 0 : 1;
    return n;
}
} // namespace VantorLib
