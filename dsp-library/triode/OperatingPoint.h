#pragma once

namespace VantorLib
{
// One working point of a common-cathode triode stage; voltages against ground.
struct OperatingPoint
{
    double gridVoltage = 0.0;
    double cathodeVoltage = 0.0;
    double plateVoltage = 0.0;
    double plateCurrent = 0.0;
    double gridCurrent = 0.0;
};
} // namespace VantorLib
