/*
 * Finds how far the input can move each way before the output node stops changing, tabulates the
 * loaded stage over that span and keeps the table as a clamped curve. The small-signal figures are
 * computed before the sweep. processSample then only evaluates the curve, so no operating point is
 * solved per sample.
 */
#include "dsp-library/triode/UnbypassedCathodeWithLoadToGridFeedbackTriodeStage.h"

#include "dsp-library/triode/CurveTable.h"

namespace VantorLib
{
UnbypassedCathodeWithLoadToGridFeedbackTriodeStage::UnbypassedCathodeWithLoadToGridFeedbackTriodeStage (
    const TriodeTubeModel* tubeModel, const double* circuit, int node, double rate)
    : BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage (tubeModel, circuit, rate), outputNode (node)
{
    computeGain();
    computeInputCapacitance();
    computeOutputResistance();

    sweepLowPoint = restPoint;
    sweepHighPoint = restPoint;
    double lo = 0.0, hi = 0.0;
    if (supplyVoltage >= 0.0)
    {
        // Ends where the output repeats exactly; the supply bound on the way down only guards
        // circuits that never repeat.
        double a = 0.0, previous = 0.0;
        for (;;)
        {
            // The same point is passed at every step: it enters the first solve as the rest point
            // and each later one with the result for an input 0.1 V away.
            solveLoadedOperatingPoint (a, sweepLowPoint);
            const double o = nodeVoltage (sweepLowPoint);
            if (o == previous || std::isnan (o) || a < -supplyVoltage)
                break;
            a -= 0.1;
            previous = o;
        }
        lo = a;

        a = 0.0;
        previous = 0.0;
        for (;;)
        {
            solveLoadedOperatingPoint (a, sweepHighPoint);
            const double o = nodeVoltage (sweepHighPoint);
            if (o == previous || std::isnan (o) || a > supplyVoltage)
                break;
            a += 0.1;
            previous = o;
        }
        hi = a;
    }

    CurveTable table (lo, hi, 0.1);
    // The table is filled from its low end upwards, so the working point enters with the solution
    // found there.
    OperatingPoint working = sweepLowPoint;
    for (int i = 0; i < table.count; ++i)
    {
        solveLoadedOperatingPoint (table.x[i], working);
        table.y[i] = nodeVoltage (working);
    }
    transferCurve = table.makeClampedCurve();

    couplingHighPass.setState (nodeVoltage (restPoint), 0.0, true);
}

void UnbypassedCathodeWithLoadToGridFeedbackTriodeStage::computeGain()
{
    gain = mu() * plateResistance / ((mu() + 1.0) * cathodeResistance + plateResistance + tube->rp);
}

void UnbypassedCathodeWithLoadToGridFeedbackTriodeStage::computeOutputResistance()
{
    const double g = sourceResistance + feedbackResistance;
    // Three paths in parallel: the plate resistor, the tube with its cathode resistor counted mu()
    // + 1 times, and the feedback path, whose conductance is multiplied by the same factor.
    plateOutputResistance =
        1.0 / (1.0 / plateResistance + 1.0 / (tube->rp + (mu() + 1.0) * cathodeResistance) + (mu() + 1.0) / g);
    // Resistance looking into the cathode: the plate-side resistances divided by mu() + 1. The
    // next line puts it in parallel with cathodeResistance.
    const double h = (tube->rp + plateResistance * g / (g + plateResistance)) / (mu() + 1.0);
    cathodeOutputResistance = cathodeResistance * h / (cathodeResistance + h);
    if (outputNode == 1)
        outputScale = (cathodeOutputResistance + cathodeLoadResistance) / cathodeLoadResistance;
    else
        outputScale = (plateOutputResistance + plateLoadResistance) / plateLoadResistance;
}
} // namespace VantorLib
