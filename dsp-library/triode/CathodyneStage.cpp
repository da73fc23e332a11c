/*
 * Tabulates the split-load stage's chosen node voltage over source voltage. Each sweep moves its
 * own copy of the rest point outwards and returns a table limit, and the low point then seeds the
 * upward fill. The high-pass is primed last with the rest voltage of the same node.
 */
#include "dsp-library/triode/CathodyneStage.h"

#include "dsp-library/triode/CurveTable.h"

namespace VantorLib
{
CathodyneStage::CathodyneStage (const TriodeTubeModel* tubeModel, const double* circuit, int node, double rate)
    : BaseCathodyneStage (tubeModel, circuit, node, rate)
{
    computeGain();
    computeInputCapacitance();
    computeOutputResistance();

    sweepLowPoint = restPoint;
    sweepHighPoint = restPoint;
    const double lo = sweep (sweepLowPoint, -0.1);
    const double hi = sweep (sweepHighPoint, 0.1);

    CurveTable table (lo, hi, 0.1);
    CathodyneOperatingPoint working = sweepLowPoint;
    for (int i = 0; i < table.count; ++i)
    {
        solveLoadedOperatingPoint (table.x[i], working);
        table.y[i] = nodeVoltage (working);
    }
    transferCurve = table.makeCurve();

    couplingHighPass.setState (nodeVoltage (restPoint), 0.0, true);
}

double CathodyneStage::sweep (CathodyneOperatingPoint& p, double step) const noexcept
{
    // Written negated so that NaN fails too; if both sweeps return 0.0 the table still gets two
    // points, 0 V and 0.1 V.
    if (!(supplyVoltage >= 0.0 && p.plateVoltage <= supplyVoltage))
        return 0.0;
    double a = 0.0, previous = 0.0;
    for (;;)
    {
        solveLoadedOperatingPoint (a, p);
        const double j = p.junctionVoltage;
        if (j == previous || std::isnan (j))
            break;
        // The step precedes the range checks, so the returned limit can lie one step outside them;
        // a repeat leaves the loop before stepping.
        a += step;
        if (p.plateVoltage > supplyVoltage || a < -supplyVoltage || a > supplyVoltage)
            break;
        previous = j;
    }
    return a;
}

void CathodyneStage::computeGain()
{
    gain = mu() * plateResistance / ((mu() + 1.0) * (biasResistance + cathodeResistance) + plateResistance + tube->rp);
}

void CathodyneStage::computeInputCapacitance()
{
    inputCapacitance = (gain + 1.0) * (tube->cGP + extraGridPlateCapacitance) + tube->cGK;
    inputCapacitanceReciprocal = 1.0 / inputCapacitance;
}

void CathodyneStage::computeOutputResistance()
{
    const double f = (mu() + 1.0) * (cathodeResistance + biasResistance) + tube->rp;
    plateOutputResistance = plateResistance * f / (f + plateResistance);
    const double b = (tube->rp + plateResistance) / (mu() + 1.0);
    const double rK = cathodeResistance + biasResistance;
    cathodeOutputResistance = b * rK / (b + rK);
    // The junction sees the cathode resistor in parallel with bias resistor plus tube: 46 kOhm
    // against 1 + 2.6 kOhm gives about 3.3 kOhm.
    junctionOutputResistance = cathodeResistance * (b + biasResistance) / (cathodeResistance + b + biasResistance);
    // Node 1 is the cathode, 2 the junction, anything else the plate; the load choice below must
    // use the same mapping.
    const double z = outputNode == 1   ? cathodeOutputResistance
                     : outputNode == 2 ? junctionOutputResistance
                                       : plateOutputResistance;
    const double load = outputNode == 1   ? cathodeLoadResistance
                        : outputNode == 2 ? junctionLoadResistance
                                          : plateLoadResistance;
    outputScale = (z + load) / load;
}
} // namespace VantorLib
