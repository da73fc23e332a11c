/*
 * Builds the static plate current curve of a triode stage around its rest point. The constructor
 * sweeps the grid-cathode voltage down and then up, each step a Newton solve started from the
 * previous solution, and the two end voltages bound the table. Both sweeps must precede the
 * tabulation, which starts its own solves from the low end point.
 */
#include "dsp-library/triode/BaseBypassedCathodeTriodeStage.h"

#include "dsp-library/triode/CurveTable.h"
#include "dsp-library/triode/SmallLinearSystem.h"

#include <cmath>

namespace VantorLib
{
BaseBypassedCathodeTriodeStage::BaseBypassedCathodeTriodeStage (const TriodeTubeModel* tubeModel, const double* circuit,
                                                                double rate)
    : BaseTriodeStage (tubeModel, circuit, rate)
{
    cathodeCapacitance = circuit[9];
    cathodeCapacitanceReciprocal = 1.0 / circuit[9];
    sweepLowPoint = restPoint;
    sweepHighPoint = restPoint;
    // Rounding starts both sweeps at the same whole volt: a rest bias of -1.3 V gives -1.0 V.
    const double start = std::round (restPoint.gridVoltage - restPoint.cathodeVoltage);
    const double lo = sweepGridCathodeVoltage (start, sweepLowPoint, -0.1);
    const double hi = sweepGridCathodeVoltage (start, sweepHighPoint, 0.1);
    tabulate (lo, hi, 0.1);
}

bool BaseBypassedCathodeTriodeStage::solveAtGridCathodeVoltage (double d, OperatingPoint& p) const noexcept
{
    double vG = p.gridVoltage, vK = p.cathodeVoltage, vP = p.plateVoltage;
    bool converged = false;
    for (int iteration = 1; iteration <= 1000; ++iteration)
    {
        double ig, igG, igK, igP, ip, ipG, ipK, ipP;
        tube->gridLaw->currentAndDerivatives (vG, vK, vP, ig, igG, igK, igP);
        tube->plateLaw->currentAndDerivatives (vG, vK, vP, ip, ipG, ipK, ipP);
        // The residuals are the cathode current balance, the plate balance, where the load draws
        // current only for departures from the rest plate voltage, and the imposed grid-cathode
        // voltage. The rows of j are their derivatives in the same order, so the two must change
        // together.
        const double f[3] = {
            vK * cathodeConductance - ip - ig,
            (supplyVoltage - vP) * plateConductance - ip - (vP - restPoint.plateVoltage) * plateLoadConductance,
            vG - vK - d,
        };
        const double j[3][3] = {
            {-ipG - igG, cathodeConductance - ipK - igK, -ipP - igP},
            {-ipG, -ipK, -plateConductance - plateLoadConductance - ipP},
            {1.0, -1.0, 0.0},
        };
        double delta[3];
        if (!SmallLinearSystem::solve3 (j, f, delta))
            break;
        vG -= delta[0];
        vK -= delta[1];
        vP -= delta[2];
        if (std::abs (delta[0]) <= 1e-6 && std::abs (delta[1]) <= 1e-6 && std::abs (delta[2]) <= 1e-6)
        {
            converged = iteration < 1000;
            break;
        }
    }
    if (!converged || !std::isfinite (vG) || !std::isfinite (vK) || !std::isfinite (vP))
        return false;
    p.gridVoltage = vG;
    p.cathodeVoltage = vK;
    p.plateVoltage = vP;
    return true;
}

double BaseBypassedCathodeTriodeStage::sweepGridCathodeVoltage (double start, OperatingPoint& p,
                                                                double step) const noexcept
{
    double a = start, previous = 0.0;
    bool ok = false;
    while (-supplyVoltage < a && a < supplyVoltage && p.plateVoltage <= supplyVoltage)
    {
        ok = solveAtGridCathodeVoltage (a, p);
        // After the first step, a failed solve also ends the walk here, because p keeps its old
        // plate voltage; ok tells that case from a settled plate.
        if (p.plateVoltage == previous || std::isnan (p.plateVoltage))
            break;
        a += step;
        previous = p.plateVoltage;
    }
    if (!ok)
    {
        a -= step;
        solveAtGridCathodeVoltage (a, p);
    }
    return a;
}

void BaseBypassedCathodeTriodeStage::tabulate (double lo, double hi, double step)
{
    CurveTable table (lo, hi, step);
    OperatingPoint working = sweepLowPoint;
    for (int i = 0; i < table.count; ++i)
    {
        solveAtGridCathodeVoltage (table.x[i], working);
        // Where the plate balance is solved, resistor current minus load current equals the tube's
        // plate current. A failed solve repeats the previous entry.
        table.y[i] = (supplyVoltage - working.plateVoltage) * plateConductance -
                     (working.plateVoltage - restPoint.plateVoltage) * plateLoadConductance;
    }
    plateCurrentCurve = table.makeCurve();
}
} // namespace VantorLib
