#include "dsp-library/triode/BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage.h"

#include "dsp-library/devices/NewtonIteration.h"
#include "dsp-library/triode/SmallLinearSystem.h"

namespace VantorLib
{
BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage::BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage (
    const TriodeTubeModel* tubeModel, const double* circuit, double rate)
    : tube (tubeModel)
{
    couplingHighPass.init (1.0, 44100.0);

    supplyVoltage = circuit[0];
    sourceResistance = circuit[1];
    sourceConductance = 1.0 / circuit[1];
    plateResistance = circuit[2];
    plateConductance = 1.0 / circuit[2];
    cathodeResistance = circuit[3];
    cathodeConductance = 1.0 / circuit[3];
    plateLoadResistance = circuit[4];
    plateLoadConductance = 1.0 / circuit[4];
    cathodeLoadResistance = circuit[5];
    cathodeLoadConductance = 1.0 / circuit[5];
    extraGridPlateCapacitance = circuit[6];
    extraGridPlateCapacitanceReciprocal = 1.0 / circuit[6];
    couplingCapacitance = circuit[7];
    couplingCapacitanceReciprocal = 1.0 / circuit[7];
    reserved = circuit[8];
    reservedReciprocal = 1.0 / circuit[8];
    feedbackResistance = circuit[9];
    feedbackConductance = 1.0 / circuit[9];

    BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage::setSampleRate (rate);

    restPoint.gridVoltage = 0.0;
    restPoint.plateVoltage = 0.5 * supplyVoltage;
    restPoint.cathodeVoltage = (supplyVoltage - 0.5 * supplyVoltage) / plateResistance * cathodeResistance;
    solveOperatingPoint (0.0, restPoint);
    restPoint.plateCurrent = (supplyVoltage - restPoint.plateVoltage) / plateResistance;
    restPoint.gridCurrent = restPoint.cathodeVoltage / cathodeResistance - restPoint.plateCurrent;
    state = restPoint;

    couplingHighPass.setCutoffFrequency (10.0);
    couplingHighPass.setState (restPoint.plateVoltage, 0.0, true);
}

void BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    samplePeriod = 1.0 / newSampleRate;
    couplingHighPass.setSampleRate (newSampleRate);
}

void BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage::reset() noexcept
{
    couplingHighPass.reset();
    state = restPoint;
    onReset();
}

double BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage::computeInputCapacitance()
{
    const double c = tube->cGP + extraGridPlateCapacitance;
    inputCapacitance = (gain + 1.0) * c + tube->cGK;
    inputCapacitanceReciprocal = 1.0 / inputCapacitance;
    return c;
}

void BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage::solveOperatingPoint (double input,
                                                                                  OperatingPoint& p) const noexcept
{
    solve (input, p, false);
    p.plateCurrent = (supplyVoltage - p.plateVoltage) / plateResistance;
    p.gridCurrent = (input - p.gridVoltage) / sourceResistance;
}

void BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage::solveLoadedOperatingPoint (
    double input, OperatingPoint& p) const noexcept
{
    solve (input, p, true);
    p.plateCurrent = (supplyVoltage - p.plateVoltage) / plateResistance -
                     (p.plateVoltage - restPoint.plateVoltage) / plateLoadResistance;
    p.gridCurrent = (input - p.gridVoltage) / sourceResistance;
}

void BaseUnbypassedCathodeWithLoadToGridFeedbackTriodeStage::solve (double u, OperatingPoint& p,
                                                                    bool loaded) const noexcept
{
    // Unknowns (vG, vK, vP); rows: plate, grid, cathode balance.
    double v[3] = {p.gridVoltage, p.cathodeVoltage, p.plateVoltage};
    const int limit = loaded ? 1000 : 100;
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
    p.gridVoltage = v[0];
    p.cathodeVoltage = v[1];
    p.plateVoltage = v[2];
}
} // namespace VantorLib
