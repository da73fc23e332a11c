/*
 * Solves a common-cathode triode with load-to-grid feedback by Newton's method on the grid,
 * cathode and plate voltages. The DC and the loaded solve share one loop and differ in how they
 * treat the load node. The rest point must be solved first, because the loaded solve measures the
 * load voltage from its plate voltage. The point passed in is both the starting guess and the
 * result.
 */
#include "dsp-library/triode/BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage.h"

#include "dsp-library/devices/NewtonIteration.h"
#include "dsp-library/triode/SmallLinearSystem.h"

namespace VantorLib
{
BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage::BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage (
    const TriodeTubeModel* tubeModel, const double* circuit, double rate)
    : BaseCommonCathodeTriodeStage (tubeModel, circuit, rate)
{
    feedbackResistance = circuit[9];
    feedbackConductance = 1.0 / circuit[9];

    setRestStart (restPoint);
    solveOperatingPoint (0.0, restPoint);
    setRestCurrents (restPoint);
    state = restPoint;

    couplingHighPass.setCutoffFrequency (10.0);
    couplingHighPass.setState (restPoint.plateVoltage, 0.0, true);
}

void BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage::solveOperatingPoint (double input,
                                                                                  OperatingPoint& p) const noexcept
{
    solve (input, p, false);
    setCurrents (input, p);
}

void BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage::solveLoadedOperatingPoint (
    double input, OperatingPoint& p) const noexcept
{
    solve (input, p, true);
    setLoadedCurrents (input, p, restPoint);
}

void BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage::solve (double u, OperatingPoint& p,
                                                                    bool loaded) const noexcept
{
    // Unknowns (vG, vK, vP); rows: plate, grid, cathode balance.
    double v[3] = {p.gridVoltage, p.cathodeVoltage, p.plateVoltage};
    const int limit = loaded ? 1000 : 100;
    // At DC the coupling capacitor carries no current, so the grid's path to ground is feedback
    // resistor and load in series: 1 MOhm each gives 0.5 uS.
    const double gDc = 1.0 / (feedbackResistance + plateLoadResistance);
    for (int iteration = 0; iteration < limit; ++iteration)
    {
        const double vG = v[0], vK = v[1], vP = v[2];
        double ig, igG, igK, igP, ip, ipG, ipK, ipP;
        tube->gridLaw->currentAndDerivatives (vG, vK, vP, ig, igG, igK, igP);
        tube->plateLaw->currentAndDerivatives (vG, vK, vP, ip, ipG, ipK, ipP);

        double f[3], j[3][3];
        f[0] = (supplyVoltage - vP) * plateConductance - ip;
        f[2] = vK * cathodeConductance - ip - ig;
        j[0][0] = -ipG;
        j[0][1] = -ipK;
        j[2][0] = -ipG - igG;
        j[2][1] = cathodeConductance - ipK - igK;
        j[2][2] = -ipP - igP;
        j[1][1] = -igK;
        if (loaded)
        {
            // The capacitor keeps its rest voltage, so the load node moves with the plate: with a
            // rest voltage of 200 V, a plate at 150 V puts the load at -50 V and draws the grid
            // down through the feedback resistor.
            const double vL = vP - restPoint.plateVoltage;
            f[0] -= vL * plateLoadConductance;
            f[1] = (u - vG) * sourceConductance - ig + (vL - vG) * feedbackConductance;
            j[0][2] = -plateConductance - ipP - plateLoadConductance;
            j[1][0] = -sourceConductance - igG - feedbackConductance;
            j[1][2] = -igP + feedbackConductance;
        }
        else
        {
            f[1] = (u - vG) * sourceConductance - ig - vG * gDc;
            j[0][2] = -plateConductance - ipP;
            j[1][0] = -sourceConductance - igG - gDc;
            j[1][2] = -igP;
        }
        double d[3];
        if (!SmallLinearSystem::solve3 (j, f, d) || NewtonIteration::update (v, d) != NewtonIteration::Step::moved)
            break;
    }
    // Written back however the loop ended, so a caller gets no sign of non-convergence; the two
    // wrappers set the currents afterwards.
    p.gridVoltage = v[0];
    p.cathodeVoltage = v[1];
    p.plateVoltage = v[2];
}
} // namespace VantorLib
