#pragma once

#include "effects/BaseDynamicProcessor.h"

#include <cmath>

namespace Vantor
{
// A per-sample gate: its gain follows 1 with the attack time while the magnitude is above the
// threshold and 0 with the release time otherwise. No hold and no hysteresis; a magnitude equal to
// the threshold counts as below it. Real time: as BaseDynamicProcessor.
template<typename T>
class Gate;

template<>
class Gate<double> : public BaseDynamicProcessor<double>
{
public:
    // Threshold 0 dB, attack 10 ms and release 100 ms until the owner sets its own.
    explicit Gate (float rate = 44100.0f) noexcept : BaseDynamicProcessor<double> (44100.0f, 10.0, 100.0, 0.0)
    {
        if (rate != 44100.0f)
            BaseDynamicProcessor<double>::setSampleRate (rate);
    }

    double processSample (double x) noexcept override
    {
        follow (std::abs (x) - thresholdLinear > 0.0 ? 1.0 : 0.0);
        gain = envelope;
        return envelope * x;
    }

    double gain = 1.0;
};
} // namespace Vantor
