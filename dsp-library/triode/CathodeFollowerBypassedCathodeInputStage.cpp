/*
 * Reduces a gain triode and its cathode follower to two curves over the first grid-cathode
 * voltage: the follower's cathode voltage and the first plate current. The constructor walks down
 * and up from near the rest point to find the range, then solves the table points across it. A
 * solve starts from the last solved point, so small steps in order matter. processSample reads
 * both curves and integrates the first cathode voltage itself.
 */
#include "dsp-library/triode/CathodeFollowerBypassedCathodeInputStage.h"

#include "dsp-library/triode/CurveTable.h"

namespace VantorLib
{
CathodeFollowerBypassedCathodeInputStage::CathodeFollowerBypassedCathodeInputStage (const TriodeTubeModel* tubeModel,
                                                                                    const double* circuit, double rate)
    : BaseCathodeFollowerCoupledStage (tubeModel, circuit, rate)
{
    cathodeCapacitance = circuit[9];
    cathodeCapacitanceReciprocal = 1.0 / circuit[9];
    // Gain comes first, since the input capacitances are computed from it.
    computeGain();
    computeInputCapacitance();
    computeOutputResistance();

    // The sweeps end where the follower's output repeats (cut-off, saturation); the bound at
    // the first supply only guards circuits that never repeat.
    const double vs = supplyVoltage[0];
    sweepLowPoint = restPoint;
    sweepHighPoint = restPoint;
    // The walks start on a whole volt: a rest value of -1.4 V starts them at -1 V.
    const double start = std::round (restPoint.gridVoltage1 - restPoint.cathodeVoltage1);

    double a = start, previous = 0.0;
    bool ok = solveAtGridCathodeVoltage (a, sweepLowPoint);
    double o = sweepLowPoint.cathodeVoltage2;
    // A failed step leaves the point unchanged, so the output repeats and the walk stops there as
    // well.
    while (o != previous && !std::isnan (o) && a > -vs)
    {
        previous = o;
        a -= 0.1;
        ok = solveAtGridCathodeVoltage (a, sweepLowPoint);
        o = sweepLowPoint.cathodeVoltage2;
    }
    if (!ok)
    {
        // Goes back one step: after a failure at -5.3 V the table begins at -5.2 V.
        a += 0.1;
        solveAtGridCathodeVoltage (a, sweepLowPoint);
    }
    const double lo = a;

    double b = start;
    previous = 0.0;
    ok = solveAtGridCathodeVoltage (b, sweepHighPoint);
    o = sweepHighPoint.cathodeVoltage2;
    while (o != previous && !std::isnan (o) && b < vs)
    {
        previous = o;
        // Fifths of a step only bring the starting guess closer to the next 0.1 V point; their
        // results are not checked.
        for (int k = 1; k <= 4; ++k)
            solveAtGridCathodeVoltage (b + 0.02 * k, sweepHighPoint);
        b += 0.1;
        ok = solveAtGridCathodeVoltage (b, sweepHighPoint);
        o = sweepHighPoint.cathodeVoltage2;
    }
    if (!ok)
    {
        b -= 0.1;
        solveAtGridCathodeVoltage (b, sweepHighPoint);
    }
    const double hi = b;

    CurveTable outputTable (lo, hi, 0.1);
    CurveTable currentTable (lo, hi, 0.1);
    // Starts at the low end because the tables are filled upwards; a point that fails repeats the
    // last solved voltages.
    CoupledOperatingPoint working = sweepLowPoint;
    for (int i = 0; i < outputTable.count; ++i)
    {
        const double x = outputTable.x[i];
        solveAtGridCathodeVoltage (x, working);
        outputTable.y[i] = working.cathodeVoltage2;
        // The solver writes voltages only, so the current is evaluated from them here.
        currentTable.y[i] =
            tube->plateLaw->current (working.gridVoltage1, working.cathodeVoltage1, working.plateVoltage1);
        for (int k = 1; k <= 4; ++k)
            solveAtGridCathodeVoltage (x + 0.02 * k, working);
    }
    outputCurve = outputTable.makeCurve();
    plateCurrentCurve = currentTable.makeCurve();
}

bool CathodeFollowerBypassedCathodeInputStage::solveAtGridCathodeVoltage (double d,
                                                                          CoupledOperatingPoint& p) const noexcept
{
    double v[4] = {p.gridVoltage1, p.cathodeVoltage1, p.plateVoltage1, p.cathodeVoltage2};
    bool converged = false;
    for (int iteration = 1; iteration <= 100; ++iteration)
    {
        const Currents c = evaluateLaws (v[0], v[1], v[2], v[3]);
        // Rows: the imposed grid-cathode voltage, then the current balances of first cathode,
        // first plate and second cathode. The first plate is also the second grid, so the third
        // column carries the grid derivatives of ip2 and ig2.
        double f[4] = {
            v[0] - v[1] - d,
            v[1] * cathodeConductance[0] - c.ip1 - c.ig1,
            (supplyVoltage[0] - v[2]) * plateConductance[0] - c.ip1 - c.ig2,
            (v[3] - restPoint.cathodeVoltage2) * cathodeLoadConductance[1] + v[3] * cathodeConductance[1] - c.ip2 -
                c.ig2,
        };
        double j[4][4] = {
            {1.0, -1.0, 0.0, 0.0},
            {-c.ip1G - c.ig1G, cathodeConductance[0] - c.ip1K - c.ig1K, -c.ip1P - c.ig1P, 0.0},
            {-c.ip1G, -c.ip1K, -plateConductance[0] - c.ip1P - c.ig2G, -c.ig2K},
            {0.0, 0.0, -c.ip2G - c.ig2G, cathodeLoadConductance[1] + cathodeConductance[1] - c.ip2K - c.ig2K},
        };
        bool done = false;
        if (!step (v, j, f, done))
            break;
        if (done)
        {
            converged = iteration < 100;
            break;
        }
    }
    if (!converged)
        return false;
    // Written only after convergence, so the caller's point stays usable as the next starting
    // guess.
    p.gridVoltage1 = v[0];
    p.cathodeVoltage1 = v[1];
    p.plateVoltage1 = v[2];
    p.cathodeVoltage2 = v[3];
    return true;
}

void CathodeFollowerBypassedCathodeInputStage::computeGain()
{
    const double m = mu(), rp = tube->rp;
    // With the cathode bypassed its resistor drops out: mu 100, 100 kOhm plate and rp 62.5 kOhm
    // give 61.5.
    gain[0] = m * plateResistance[0] / (plateResistance[0] + rp);
    gain[1] = m * cathodeResistance[1] / ((m + 1.0) * cathodeResistance[1] + rp);
}

void CathodeFollowerBypassedCathodeInputStage::computeInputCapacitance()
{
    // The grid-plate capacitance counts gain + 1 times, 62.5 times at a gain of 61.5.
    inputCapacitance[0] = (gain[0] + 1.0) * (tube->cGP + extraGridPlateCapacitance[0]) + tube->cGK;
    inputCapacitance[1] = tube->cGP + extraGridPlateCapacitance[1] + tube->cGK * (1.0 - gain[1]);
    for (int t = 0; t < 2; ++t)
        inputCapacitanceReciprocal[t] = 1.0 / inputCapacitance[t];
}

void CathodeFollowerBypassedCathodeInputStage::computeOutputResistance()
{
    const double m = mu(), rp = tube->rp;
    outputResistance[0] = rp * plateResistance[0] / (rp + plateResistance[0]);
    const double s = (rp + plateResistance[0]) / (m + 1.0);
    outputResistance[1] = cathodeResistance[1] * s / (s + cathodeResistance[1]);
    // Unloaded over loaded voltage of the output divider: 1 kOhm into 1 MOhm gives 1.001.
    outputScale = (outputResistance[1] + cathodeLoadResistance[1]) / cathodeLoadResistance[1];
}
} // namespace VantorLib
