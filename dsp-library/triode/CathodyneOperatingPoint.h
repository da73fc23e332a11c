#pragma once

namespace VantorLib
{
// One working point of the split-load stage; voltages against ground.
struct CathodyneOperatingPoint
{
    double gridVoltage = 0.0;
    double cathodeVoltage = 0.0;
    double junctionVoltage = 0.0;
    double plateVoltage = 0.0;
    double plateCurrent = 0.0;
    double gridCurrent = 0.0;
};
} // namespace VantorLib
