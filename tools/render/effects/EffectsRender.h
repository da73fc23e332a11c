#pragma once

// The test phrase through the long plate reverb (stereo, followed by 4 s of silence for the tail) and
// through the noise gate (followed by 1.5 s of the phrase's own noise floor alone), and the numbers
// to listen by: peak, RMS, the largest sample step against the 99.9th-percentile step (a click stands
// out), the reverb tail's fall and the gate's residual floor.
// Not for the audio thread: it allocates.
#include "effects/FilteredLongPlateReverb.h"
#include "effects/NoiseGate.h"
#include "tools/testphrase/TestPhrase.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vantor::EffectsRender
{
constexpr int blockSize = 512;

struct Stereo
{
    std::vector<double> left, right;
};

inline double rmsDb (const std::vector<double>& x, size_t from, size_t to)
{
    double e = 0.0;
    to = std::min (to, x.size());
    for (size_t i = from; i < to; ++i)
        e += x[i] * x[i];
    return 10.0 * std::log10 (std::max (1e-300, e / double (std::max<size_t> (1, to - from))));
}

// Largest step against the 99.9th-percentile step.
inline double stepRatio (const std::vector<double>& y)
{
    std::vector<double> steps;
    for (size_t i = 1; i < y.size(); ++i)
        steps.push_back (std::fabs (y[i] - y[i - 1]));
    if (steps.empty())
        return 0.0;
    const double largest = *std::max_element (steps.begin(), steps.end());
    const size_t at = steps.size() * 999 / 1000;
    std::nth_element (steps.begin(), steps.begin() + long (at), steps.end());
    return steps[at] > 0.0 ? largest / steps[at] : 0.0;
}

inline bool allFinite (const std::vector<double>& y)
{
    return std::all_of (y.begin(), y.end(), [] (double v) { return std::isfinite (v); });
}

inline size_t phraseLength (double rate)
{
    return TestPhrase::guitar (rate).size();
}

// Wet 0.35, decay 0.6, everything else at its default.
inline Stereo reverb (double rate)
{
    FilteredLongPlateReverb r ("Long Plate Reverb", 44100.0f);
    r.setSampleRate (float (rate));
    r.setMaximumBlockSize (blockSize);
    r.setShape (ChannelShape::MonoToStereo);
    r.setParameter (FilteredLongPlateReverb::WetLevel, 0.35f);
    r.setParameter (FilteredLongPlateReverb::Decay, 0.6f);
    auto x = TestPhrase::guitar (rate);
    x.resize (x.size() + size_t (4.0 * rate), 0.0);
    Stereo y{std::vector<double> (x.size()), std::vector<double> (x.size())};
    for (size_t at = 0; at < x.size(); at += blockSize)
        r.processMonoToStereo (x.data() + at, y.left.data() + at, y.right.data() + at,
                               int (std::min<size_t> (blockSize, x.size() - at)));
    return y;
}

// The phrase followed by its noise floor alone (-80 dBFS), so the gate has something to close on.
inline std::vector<double> gateInput (double rate)
{
    auto x = TestPhrase::guitar (rate);
    TestPhrase::Random random (7);
    const double floor = std::pow (10.0, -80.0 / 20.0);
    for (size_t i = 0, n = size_t (1.5 * rate); i < n; ++i)
        x.push_back (floor * random.bipolar());
    return x;
}

// The gate at its defaults once applied: -54 dB, 5 ms attack, 50.75 ms decay.
inline std::vector<double> gate (const std::vector<double>& x, double rate)
{
    NoiseGate g ("Noise Gate", float (rate));
    g.setMaximumBlockSize (blockSize);
    g.applyAllParameters();
    std::vector<double> y (x.size());
    for (size_t at = 0; at < x.size(); at += blockSize)
        g.processMono (x.data() + at, y.data() + at, int (std::min<size_t> (blockSize, x.size() - at)));
    return y;
}
} // namespace Vantor::EffectsRender
