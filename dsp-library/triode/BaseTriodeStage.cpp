#include "dsp-library/triode/BaseTriodeStage.h"

#include "dsp-library/devices/NewtonIteration.h"
#include "dsp-library/triode/SmallLinearSystem.h"

#include <cmath>

namespace VantorLib
{
BaseTriodeStage::BaseTriodeStage (const TriodeTubeModel* tubeModel, const double* circuit, double rate)
    : BaseCommonCathodeTriodeStage (tubeModel, circuit, rate)
{
    setRestStart (restPoint);
    solveOperatingPoint (0.0, restPoint);
    setRestCurrents (restPoint);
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

void BaseTriodeStage::solveOperatingPoint (double input, OperatingPoint& p) const noexcept
{
    solve (input, p, false);
    setCurrents (input, p);
}

void BaseTriodeStage::solveLoadedOperatingPoint (double input, OperatingPoint& p) const noexcept
{
    solve (input, p, true);
    setLoadedCurrents (input, p, restPoint);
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
