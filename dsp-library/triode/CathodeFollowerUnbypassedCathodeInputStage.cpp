/*
 * Folds a gain triode and the cathode follower it drives into one static curve from source voltage
 * to follower cathode voltage. Two walks from 0 V find where the output stops changing; the table
 * is then filled from the low end up, each solve starting from the one before. Without
 * precomputeCurve the constructor stops after the small-signal values and the curve stays null.
 */
#include "dsp-library/triode/CathodeFollowerUnbypassedCathodeInputStage.h"

#include "dsp-library/triode/CurveTable.h"

namespace VantorLib
{
CathodeFollowerUnbypassedCathodeInputStage::CathodeFollowerUnbypassedCathodeInputStage (
    const TriodeTubeModel* tubeModel, const double* circuit, double rate, bool precomputeCurve)
    : BaseCathodeFollowerCoupledStage (tubeModel, circuit, rate)
{
    computeGain();
    computeInputCapacitance();
    computeOutputResistance();
    if (!precomputeCurve)
        return;

    const double vs = supplyVoltage[0];
    sweepLowPoint = restPoint;
    sweepHighPoint = restPoint;
    double a = 0.0, previous = 0.0;
    // Also ends on NaN, outside the supply range, or when the plate passes the supply.
    while (vs >= sweepLowPoint.plateVoltage1 && !std::isnan (previous) && -vs <= a && a <= vs)
    {
        solveLoadedOperatingPoint (a, sweepLowPoint);
        const double o = sweepLowPoint.cathodeVoltage2;
        // The bound moves before the test below: an exact repeat at -3.0 V gives -3.0 V, but a
        // change of 5e-10 V gives -3.1 V.
        if (o != previous)
            a -= 0.1;
        if (std::abs (o - previous) <= 1e-9)
            break;
        previous = o;
    }
    const double lo = a;

    // Fifths of a step keep the upward walk on the branch through grid conduction.
    double b = 0.0;
    previous = 0.0;
    while (vs >= sweepHighPoint.plateVoltage1 && !std::isnan (previous) && -vs <= b && b <= vs)
    {
        solveLoadedOperatingPoint (b, sweepHighPoint);
        const double o = sweepHighPoint.cathodeVoltage2;
        if (o != previous)
        {
            // o was read at b before these solves, so the flatness test still compares whole 0.1 V
            // steps.
            for (int k = 1; k <= 4; ++k)
                solveLoadedOperatingPoint (b + 0.02 * k, sweepHighPoint);
            b += 0.1;
        }
        if (std::abs (o - previous) <= 1e-9)
            break;
        previous = o;
    }
    const double hi = b;

    CurveTable table (lo, hi, 0.1);
    CoupledOperatingPoint working = sweepLowPoint;
    for (int i = 0; i < table.count; ++i)
    {
        solveLoadedOperatingPoint (table.x[i], working);
        table.y[i] = working.cathodeVoltage2;
        for (int k = 1; k <= 4; ++k)
            solveLoadedOperatingPoint (table.x[i] + 0.02 * k, working);
    }
    transferCurve = table.makeCurve();
}

void CathodeFollowerUnbypassedCathodeInputStage::computeGain()
{
    const double m = mu(), rp = tube->rp;
    // The unbypassed cathode resistor counts mu + 1 times: mu 100, 100 kOhm plate, 1.5 kOhm
    // cathode and rp 62.5 kOhm give 31.8.
    gain[0] = m * plateResistance[0] / ((m + 1.0) * cathodeResistance[0] + plateResistance[0] + rp);
    gain[1] = m * cathodeResistance[1] / ((m + 1.0) * cathodeResistance[1] + rp);
}

void CathodeFollowerUnbypassedCathodeInputStage::computeInputCapacitance()
{
    inputCapacitance[0] = (gain[0] + 1.0) * (tube->cGP + extraGridPlateCapacitance[0]) + tube->cGK;
    inputCapacitance[1] = tube->cGP + extraGridPlateCapacitance[1] + tube->cGK * (1.0 - gain[1]);
    for (int t = 0; t < 2; ++t)
        inputCapacitanceReciprocal[t] = 1.0 / inputCapacitance[t];
}

void CathodeFollowerUnbypassedCathodeInputStage::computeOutputResistance()
{
    const double m = mu(), rp = tube->rp;
    // The same values make the tube 214 kOhm seen from the plate, and 68.2 kOhm in parallel with
    // the plate resistor.
    const double r = (m + 1.0) * cathodeResistance[0] + rp;
    outputResistance[0] = plateResistance[0] * r / (r + plateResistance[0]);
    const double s = (rp + plateResistance[0]) / (m + 1.0);
    outputResistance[1] = cathodeResistance[1] * s / (s + cathodeResistance[1]);
    outputScale = (outputResistance[1] + cathodeLoadResistance[1]) / cathodeLoadResistance[1];
}
} // namespace VantorLib
