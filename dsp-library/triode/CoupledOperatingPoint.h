#pragma once

namespace VantorLib
{
// Working point of a gain triode (1) whose plate drives a cathode follower (2) directly; the
// follower's grid is the first plate and its plate sits at its supply.
struct CoupledOperatingPoint
{
    double gridVoltage1 = 0.0, cathodeVoltage1 = 0.0, plateVoltage1 = 0.0, plateCurrent1 = 0.0, gridCurrent1 = 0.0;
    double gridVoltage2 = 0.0, cathodeVoltage2 = 0.0, plateVoltage2 = 0.0, plateCurrent2 = 0.0, gridCurrent2 = 0.0;
};
} // namespace VantorLib
