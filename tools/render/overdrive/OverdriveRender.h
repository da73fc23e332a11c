#pragma once

// The test phrase through the overdrive pedal at a chain rate, and the numbers to listen by: peak,
// RMS, DC, the largest sample step against the 99.9th-percentile step (a click stands out) and the
// energy above 4 kHz relative to the whole (how much the drive adds).
// Not for the audio thread: it allocates.
#include "simulation/amp/GorvathODModel.h"
#include "tools/testphrase/TestPhrase.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace Vantor::OverdriveRender
{
struct Setting
{
    std::string name;
    std::vector<std::pair<int, float>> parameters; // pedal index, normalised value
};

inline std::vector<Setting> settings()
{
    return {{"boost", {{1, 0.0f}, {2, 0.5f}, {3, 0.8f}}},
            {"crunch", {{1, 0.5f}, {2, 0.5f}, {3, 0.7f}}},
            {"lead", {{1, 1.0f}, {2, 0.6f}, {3, 0.7f}, {4, 1.0f}, {5, 1.0f}, {6, 1.0f}}},
            {"fat", {{1, 0.7f}, {2, 0.3f}, {3, 0.7f}, {7, 1.0f}}}};
}

inline std::vector<double> render (const Setting& s, double rate, double seconds)
{
    GorvathODModel pedal ("OD", (float)rate);
    pedal.setMaximumBlockSize (2048);
    for (const auto& [index, value] : s.parameters)
        pedal.setParameter (index, value);
    auto x = TestPhrase::guitar (rate);
    x.resize (std::min (x.size(), (size_t)(seconds * rate)));
    for (size_t at = 0; at < x.size(); at += 2048)
        pedal.processMono (x.data() + at, x.data() + at, (int)std::min<size_t> (2048, x.size() - at));
    return x;
}

struct Numbers
{
    bool finite = true;
    double peakDb = 0.0, rmsDb = 0.0, dc = 0.0, stepRatio = 0.0, highShareDb = 0.0;
};

inline Numbers measure (const std::vector<double>& y, double rate)
{
    Numbers n;
    std::vector<double> steps;
    double sum = 0.0, energy = 0.0, high = 0.0, previous = 0.0, hp = 0.0;
    // One-pole high-pass at 4 kHz for the share of the upper spectrum.
    const double r = 1.0 / (2.0 * 3.141592653589793 * 4000.0 / rate + 1.0);
    for (size_t i = 0; i < y.size(); ++i)
    {
        n.finite = n.finite && std::isfinite (y[i]);
        sum += y[i];
        energy += y[i] * y[i];
        hp = r * (hp + y[i] - previous);
        high += hp * hp;
        if (i > 0)
            steps.push_back (std::fabs (y[i] - previous));
        previous = y[i];
    }
    n.dc = sum / (double)std::max<size_t> (1, y.size());
    n.peakDb = TestPhrase::peakDb (y);
    n.rmsDb = TestPhrase::rmsDb (y);
    n.highShareDb = 10.0 * std::log10 (std::max (1e-300, high) / std::max (1e-300, energy));
    if (!steps.empty())
    {
        const double largest = *std::max_element (steps.begin(), steps.end());
        const size_t at = steps.size() * 999 / 1000;
        std::nth_element (steps.begin(), steps.begin() + (long)at, steps.end());
        n.stepRatio = steps[at] > 0.0 ? largest / steps[at] : 0.0;
    }
    return n;
}
} // namespace Vantor::OverdriveRender
