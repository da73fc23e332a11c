#include "dsp-library/triode/BaseTriodeStage.h"

#include "dsp-library/devices/NewtonIteration.h"
#include "dsp-library/triode/SmallLinearSystem.h"

#include <cmath>

namespace VantorLib
{
BaseTriodeStage::BaseTriodeStage (const TriodeTubeModel* tubeModel, const double* circuit, double rate)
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

    BaseTriodeStage::setSampleRate (rate);

    restPoint.gridVoltage = 0.0;
    restPoint.plateVoltage = 0.5 * supplyVoltage;
    restPoint.cathodeVoltage = (supplyVoltage - 0.5 * supplyVoltage) / plateResistance * cathodeResistance;
    solveOperatingPoint (0.0, restPoint);
    restPoint.plateCurrent = (supplyVoltage - restPoint.plateVoltage) / plateResistance;
    restPoint.gridCurrent = restPoint.cathodeVoltage / cathodeResistance - restPoint.plateCurrent;
    state = restPoint;

    loadedCutoffPoint.gridVoltage = -1e6;
    loadedCutoffPoint.cathodeVoltage = 0.0;
    loadedCutoffPoint.plateVoltage = supplyVoltage;
    solveLoadedOperatingPoint (-1e6, loadedCutoffPoint);
    loadedCutoffPoint.plateCurrent = 0.0;
    loadedCutoffPoint.gridCurrent = 0.0;

    // The AC load line through the cut-off and rest points.
    loadedCutoffPlateCathodeVoltage = loadedCutoffPoint.plateVoltage - loadedCutoffPoint.cathodeVoltage;
    loadedSlope = restPoint.plateCurrent /
                  ((restPoint.plateVoltage - restPoint.cathodeVoltage) - loadedCutoffPlateCathodeVoltage);
    loadedSlopeReciprocal = 1.0 / loadedSlope;

    couplingHighPass.setCutoffFrequency (10.0);
    couplingHighPass.setState (restPoint.plateVoltage, 0.0, true);
}

void BaseTriodeStage::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    samplePeriod = 1.0 / newSampleRate;
    couplingHighPass.setSampleRate (newSampleRate);
}

void BaseTriodeStage::reset() noexcept
{
    couplingHighPass.reset();
    state = restPoint;
    onReset();
}

double BaseTriodeStage::computeInputCapacitance()
{
    const double c = tube->cGP + extraGridPlateCapacitance;
    inputCapacitance = (gain + 1.0) * c + tube->cGK;
    inputCapacitanceReciprocal = 1.0 / inputCapacitance;
    return c;
}

void BaseTriodeStage::solveOperatingPoint (double input, OperatingPoint& p) const noexcept
{
    solve (input, p, false);
    p.plateCurrent = (supplyVoltage - p.plateVoltage) / plateResistance;
    p.gridCurrent = (input - p.gridVoltage) / sourceResistance;
}

void BaseTriodeStage::solveLoadedOperatingPoint (double input, OperatingPoint& p) const noexcept
{
    solve (input, p, true);
    p.plateCurrent = (supplyVoltage - p.plateVoltage) / plateResistance -
                     (p.plateVoltage - restPoint.plateVoltage) / plateLoadResistance;
    p.gridCurrent = (input - p.gridVoltage) / sourceResistance;
}

void BaseTriodeStage::solve (double u, OperatingPoint& p, bool loaded) const noexcept
{
    // Unknowns (vG, vK, vP); rows: plate, grid, cathode balance.
    double v[3] = {p.gridVoltage, p.cathodeVoltage, p.plateVoltage};
    const double gPL = loaded ? plateLoadConductance : 0.0;
    const double gKL = loaded ? cathodeLoadConductance : 0.0;
    for (int iteration = 0; iteration < 100; ++iteration)
    {
        const double vG = v[0], vK = v[1], vP = v[2];
        double ig, igG, igK, igP, ip, ipG, ipK, ipP;
        tube->gridLaw->currentAndDerivatives (vG, vK, vP, ig, igG, igK, igP);
        tube->plateLaw->currentAndDerivatives (vG, vK, vP, ip, ipG, ipK, ipP);

        double f[3];
        f[0] = (supplyVoltage - vP) * plateConductance - ip;
        f[1] = (u - vG) * sourceConductance - ig;
        f[2] = vK * cathodeConductance - ip - ig;
        if (loaded)
        {
            f[0] -= (vP - restPoint.plateVoltage) * plateLoadConductance;
            f[2] += (vK - restPoint.cathodeVoltage) * cathodeLoadConductance;
        }
        const double j[3][3] = {
            {-ipG, -ipK, -plateConductance - gPL - ipP},
            {-sourceConductance - igG, -igK, -igP},
            {-ipG - igG, cathodeConductance + gKL - ipK - igK, -ipP - igP},
        };
        double d[3];
        if (!SmallLinearSystem::solve3 (j, f, d) || NewtonIteration::update (v, d) != NewtonIteration::Step::moved)
            break;
    }
    p.gridVoltage = v[0];
    p.cathodeVoltage = v[1];
    p.plateVoltage = v[2];
}
} // namespace VantorLib
