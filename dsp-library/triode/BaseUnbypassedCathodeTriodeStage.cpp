#include "dsp-library/triode/BaseUnbypassedCathodeTriodeStage.h"

#include "dsp-library/triode/CurveTable.h"

#include <cmath>

namespace VantorLib
{
BaseUnbypassedCathodeTriodeStage::BaseUnbypassedCathodeTriodeStage (const TriodeTubeModel* tubeModel,
                                                                    const double* circuit, int node, double rate)
    : BaseTriodeStage (tubeModel, circuit, rate), outputNode (node)
{
}

void BaseUnbypassedCathodeTriodeStage::computeGain()
{
    gain = mu() * plateResistance / ((mu() + 1.0) * cathodeResistance + plateResistance + tube->rp);
}

void BaseUnbypassedCathodeTriodeStage::computeOutputResistance()
{
    const double r = (mu() + 1.0) * cathodeResistance + tube->rp;
    plateOutputResistance = plateResistance * r / (r + plateResistance);
    const double s = (tube->rp + plateResistance) / (mu() + 1.0);
    cathodeOutputResistance = cathodeResistance * s / (s + cathodeResistance);
    if (outputNode == 1)
        outputScale = (cathodeOutputResistance + cathodeLoadResistance) / cathodeLoadResistance;
    else
        outputScale = (plateOutputResistance + plateLoadResistance) / plateLoadResistance;
}

void BaseUnbypassedCathodeTriodeStage::buildTransferCurve()
{
    sweepLowPoint = restPoint;
    sweepHighPoint = restPoint;
    double lo = 0.0, hi = 0.0;
    // The sweeps end where the output repeats exactly (cut-off, saturation); the supply bound
    // on the way down only guards circuits that never repeat.
    if (supplyVoltage >= 0.0 && sweepLowPoint.plateVoltage <= supplyVoltage)
    {
        double a = 0.0, previous = 0.0;
        for (;;)
        {
            solveLoadedOperatingPoint (a, sweepLowPoint);
            const double o = nodeVoltage (sweepLowPoint);
            if (o == previous || std::isnan (o))
                break;
            a -= 0.1;
            if (sweepLowPoint.plateVoltage > supplyVoltage || a < -supplyVoltage)
                break;
            previous = o;
        }
        lo = a;
    }
    if (supplyVoltage >= 0.0 && sweepHighPoint.plateVoltage <= supplyVoltage)
    {
        double a = 0.0, previous = 0.0;
        for (;;)
        {
            solveLoadedOperatingPoint (a, sweepHighPoint);
            const double o = nodeVoltage (sweepHighPoint);
            if (o == previous || std::isnan (o))
                break;
            a += 0.1;
            if (sweepHighPoint.plateVoltage > supplyVoltage || a > supplyVoltage)
                break;
            previous = o;
        }
        hi = a;
    }

    CurveTable table (lo, hi, 0.1);
    OperatingPoint working = sweepLowPoint;
    for (int i = 0; i < table.count; ++i)
    {
        solveLoadedOperatingPoint (table.x[i], working);
        table.y[i] = nodeVoltage (working);
    }
    transferCurve = table.makeCurve();

    couplingHighPass.setState (nodeVoltage (restPoint), 0.0, true);
}
} // namespace VantorLib
