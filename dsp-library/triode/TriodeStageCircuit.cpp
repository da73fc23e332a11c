/*
 * Turns the circuit array into named values with reciprocals, and derives node currents by Ohm's
 * law. setRestStart fills only the voltages of a first guess; the current methods read the
 * voltages of a solved point and fill only its two currents.
 */
#include "dsp-library/triode/TriodeStageCircuit.h"

namespace VantorLib
{
void TriodeStageCircuit::setCircuitValues (const double* circuit) noexcept
{
    // Entries from index 1 on must be nonzero for their reciprocals to be finite.
    supplyVoltage = circuit[0];
    sourceResistance = circuit[1];
    sourceConductance = 1.0 / circuit[1];
    plateResistance = circuit[2];
    plateConductance = 1.0 / circuit[2];
    cathodeResistance = circuit[3];
    cathodeConductance = 1.0 / circuit[3];
    plateLoadResistance = circuit[4];
    plateLoadConductance = 1.0 / circuit[4];
    cathodeLoadResistance = circuit[5];
    cathodeLoadConductance = 1.0 / circuit[5];
    extraGridPlateCapacitance = circuit[6];
    extraGridPlateCapacitanceReciprocal = 1.0 / circuit[6];
    couplingCapacitance = circuit[7];
    couplingCapacitanceReciprocal = 1.0 / circuit[7];
    reserved = circuit[8];
    reservedReciprocal = 1.0 / circuit[8];
}

void TriodeStageCircuit::setRestStart (OperatingPoint& p) const noexcept
{
    p.gridVoltage = 0.0;
    p.plateVoltage = 0.5 * supplyVoltage;
    // With 300 V, 100 k and 1.5 k, 150 V across the plate resistor is 1.5 mA, so the cathode
    // starts at 2.25 V.
    p.cathodeVoltage = (supplyVoltage - 0.5 * supplyVoltage) / plateResistance * cathodeResistance;
}

void TriodeStageCircuit::setRestCurrents (OperatingPoint& p) const noexcept
{
    p.plateCurrent = (supplyVoltage - p.plateVoltage) / plateResistance;
    p.gridCurrent = p.cathodeVoltage / cathodeResistance - p.plateCurrent;
}

void TriodeStageCircuit::setCurrents (double input, OperatingPoint& p) const noexcept
{
    p.plateCurrent = (supplyVoltage - p.plateVoltage) / plateResistance;
    p.gridCurrent = (input - p.gridVoltage) / sourceResistance;
}

void TriodeStageCircuit::setLoadedCurrents (double input, OperatingPoint& p, const OperatingPoint& rest) const noexcept
{
    // The load draws nothing at the rest plate voltage, where this equals setCurrents; above it,
    // the load's share is taken off the plate current.
    p.plateCurrent =
        (supplyVoltage - p.plateVoltage) / plateResistance - (p.plateVoltage - rest.plateVoltage) / plateLoadResistance;
    p.gridCurrent = (input - p.gridVoltage) / sourceResistance;
}
} // namespace VantorLib
