#pragma once

namespace VantorLib
{
// Node voltages and currents of a pentode stage at one grid drive. The solvers read drive only
// through their argument and do not update it.
struct PentodeOperatingPoint
{
    double drive;
    double vG, vK, vS, vP;
    double iS, iP, iG;
};
} // namespace VantorLib
