#pragma once

#include <cmath>

namespace VantorLib
{
// First-order high-pass of a coupling capacitor, y = a (x - x[n-1] + y[n-1]) with
// a = k / (1 + k), k = fs / (2 pi fc). Its state can be preset (and saved) at a stage's rest
// voltage so that processing starts without a step. An input that is not finite is read as the
// previous input, so one bad sample cannot leave the state poisoned. Held by value; no
// allocation, no lock; driven by one thread at a time.
class CouplingHighPass
{
public:
    void init (double cutoffHz, double rate) noexcept;
    void setSampleRate (double rate) noexcept;
    void setCutoffFrequency (double hz) noexcept;
    void setState (double input, double output, bool save) noexcept;
    void reset() noexcept;

    double processSample (double x) noexcept { return step (a, previousInput, previousOutput, x); }

    // One sample over state held elsewhere (a stage's state kept in locals over a run).
    static double step (double a, double& previousInput, double& previousOutput, double x) noexcept
    {
        if (!std::isfinite (x))
            x = previousInput;
        const double y = a * (x - previousInput + previousOutput);
        previousOutput = y;
        previousInput = x;
        return y;
    }

    double getCoefficient() const noexcept { return a; }
    double getCutoffFrequency() const noexcept { return cutoffFrequency; }
    double getSampleRate() const noexcept { return sampleRate; }
    double getPreviousInput() const noexcept { return previousInput; }
    double getPreviousOutput() const noexcept { return previousOutput; }

private:
    void computeCoefficient() noexcept;

    double a = 0.0;
    double cutoffFrequency = 0.0;
    double sampleRate = 0.0;
    double previousInput = 0.0, previousOutput = 0.0;
    double savedInput = 0.0, savedOutput = 0.0;
};
} // namespace VantorLib
