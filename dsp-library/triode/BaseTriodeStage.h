#pragma once

#include "dsp-library/devices/CouplingHighPass.h"
#include "dsp-library/devices/TriodeTubeModel.h"
#include "dsp-library/triode/OperatingPoint.h"
#include "dsp-library/triode/TriodeStageCircuit.h"

#include <cmath>

namespace VantorLib
{
// Common base of the common-cathode triode stages: circuit values, the rest and loaded cut-off
// points solved by Newton's method, the AC load line, the output coupling high-pass and the
// small-signal figures used to chain stages. Construction solves and allocates; setSampleRate
// and reset are wait-free; the owner serialises all calls (one audio thread per stage).
//
// Circuit values: those of TriodeStageCircuit.
class BaseTriodeStage : protected TriodeStageCircuit
{
public:
    BaseTriodeStage (const BaseTriodeStage&) = delete;
    BaseTriodeStage& operator= (const BaseTriodeStage&) = delete;

    virtual void setSampleRate (double newSampleRate) noexcept;
    virtual double getOutputResistance() const noexcept { return outputResistance; }
    virtual double getInputCapacitance() const noexcept { return inputCapacitance; }
    virtual const OperatingPoint* getOperatingPoint() const noexcept { return &state; }
    virtual const OperatingPoint* getState() const noexcept { return &state; }
    virtual const OperatingPoint* getRestOperatingPoint() const noexcept { return &restPoint; }
    virtual void reset() noexcept;
    virtual ~BaseTriodeStage() = default;

    const OperatingPoint& getLoadedCutoffPoint() const noexcept { return loadedCutoffPoint; }
    double getLoadedSlope() const noexcept { return loadedSlope; }
    double getLoadedCutoffPlateCathodeVoltage() const noexcept { return loadedCutoffPlateCathodeVoltage; }
    double getGain() const noexcept { return gain; }
    double getOutputScale() const noexcept { return outputScale; }
    double getSampleRate() const noexcept { return sampleRate; }
    const CouplingHighPass& getCouplingHighPass() const noexcept { return couplingHighPass; }

protected:
    BaseTriodeStage (const TriodeTubeModel* tube, const double* circuit, double sampleRate);

    virtual void computeGain() = 0;
    // The Miller input capacitance, shared by every stage of the family; returns the total
    // grid-plate capacitance.
    virtual double computeInputCapacitance();
    virtual void computeOutputResistance() = 0;
    virtual void onReset() {}

    // Newton on the three node balances, unloaded (the DC rest point) and with the loads hung
    // on capacitors that hold their rest voltages. p holds the start values and gets the result.
    // At most 100 iterations; a step that cannot be taken (singular or non-finite) ends the
    // iteration at the last finite iterate, so no NaN reaches a table or a rest point.
    void solveOperatingPoint (double input, OperatingPoint& p) const noexcept;
    void solveLoadedOperatingPoint (double input, OperatingPoint& p) const noexcept;

    double mu() const noexcept { return tube->plateLaw->getParameters()[0]; }

    // The high-pass reads a non-finite node voltage as its previous input, so it never sticks.
    double outputOf (double v) noexcept { return couplingHighPass.processSample (v) * outputScale; }

    double sampleRate = 0.0, samplePeriod = 0.0;
    double inputCapacitance = 0.0, inputCapacitanceReciprocal = 0.0;
    double gain = 0.0;
    double outputResistance = 0.0;
    double outputScale = 1.0;
    const TriodeTubeModel* tube;
    OperatingPoint restPoint, loadedCutoffPoint, sweepLowPoint, sweepHighPoint, state;
    double loadedSlope = 0.0, loadedSlopeReciprocal = 0.0, loadedCutoffPlateCathodeVoltage = 0.0;
    CouplingHighPass couplingHighPass;

private:
    void solve (double input, OperatingPoint& p, bool loaded) const noexcept;
};
} // namespace VantorLib
