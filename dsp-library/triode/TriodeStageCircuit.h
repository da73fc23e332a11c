#pragma once

#include "dsp-library/triode/OperatingPoint.h"

namespace VantorLib
{
// The circuit values that the common-cathode triode stages share, with their reciprocals, and the
// node currents that follow from a solved operating point. Plain data; no allocation, any thread.
//
// Circuit values, in this order: supplyVoltage, sourceResistance, plateResistance, cathodeResistance,
// plateLoadResistance, cathodeLoadResistance, extraGridPlateCapacitance, couplingCapacitance,
// reserved (SI units).
struct TriodeStageCircuit
{
    static constexpr int size = 9;

    void setCircuitValues (const double* circuit) noexcept;

    // Newton's start for the rest point: grid at ground, plate at half the supply, cathode carrying
    // that plate current.
    void setRestStart (OperatingPoint& p) const noexcept;
    // Plate current through the plate resistor, grid current as the cathode current less it.
    void setRestCurrents (OperatingPoint& p) const noexcept;
    // Plate and grid currents of a point solved from the input, unloaded or with the plate load
    // hung on a capacitor that holds the rest plate voltage.
    void setCurrents (double input, OperatingPoint& p) const noexcept;
    void setLoadedCurrents (double input, OperatingPoint& p, const OperatingPoint& rest) const noexcept;

    double supplyVoltage = 0.0;
    double sourceResistance = 0.0, sourceConductance = 0.0;
    double plateResistance = 0.0, plateConductance = 0.0;
    double cathodeResistance = 0.0, cathodeConductance = 0.0;
    double plateLoadResistance = 0.0, plateLoadConductance = 0.0;
    double cathodeLoadResistance = 0.0, cathodeLoadConductance = 0.0;
    double extraGridPlateCapacitance = 0.0, extraGridPlateCapacitanceReciprocal = 0.0;
    double couplingCapacitance = 0.0, couplingCapacitanceReciprocal = 0.0;
    double reserved = 0.0, reservedReciprocal = 0.0;
};
} // namespace VantorLib
