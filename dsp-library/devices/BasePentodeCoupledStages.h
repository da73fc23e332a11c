#pragma once

#include "dsp-library/devices/CouplingHighPass.h"

namespace VantorLib
{
// Two pentode stages whose outputs meet in one 10 Hz coupling high-pass. Built off the audio
// thread; setSampleRate, reset and saveFilterState are wait-free.
class BasePentodeCoupledStages
{
public:
    static constexpr int circuitSize = 22;

    BasePentodeCoupledStages (const double* circuit, double sampleRate) noexcept;
    virtual ~BasePentodeCoupledStages() = default;
    BasePentodeCoupledStages (const BasePentodeCoupledStages&) = delete;
    BasePentodeCoupledStages& operator= (const BasePentodeCoupledStages&) = delete;

    virtual void setSampleRate (double rate) noexcept;
    virtual void reset() noexcept;
    // The filter's present input/output pair becomes its reset state.
    virtual void saveFilterState() noexcept;
    virtual void resetStages() noexcept {}

    const CouplingHighPass& getCouplingFilter() const noexcept { return couplingFilter; }

protected:
    double sampleRate, invSampleRate;
    double circuit[circuitSize];
    double reciprocals[circuitSize];
    CouplingHighPass couplingFilter;
};
} // namespace VantorLib
