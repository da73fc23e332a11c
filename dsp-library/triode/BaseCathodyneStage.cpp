#include "dsp-library/triode/BaseCathodyneStage.h"

#include "dsp-library/devices/NewtonIteration.h"
#include "dsp-library/triode/SmallLinearSystem.h"

namespace VantorLib
{
BaseCathodyneStage::BaseCathodyneStage (const TriodeTubeModel* tubeModel, const double* circuit, int node, double rate)
    : tube (tubeModel), outputNode (node)
{
    couplingHighPass.init (1.0, 44100.0);

    supplyVoltage = circuit[0];
    sourceResistance = circuit[1];
    sourceConductance = 1.0 / circuit[1];
    gridLeakResistance = circuit[2];
    gridLeakConductance = 1.0 / circuit[2];
    plateResistance = circuit[3];
    plateConductance = 1.0 / circuit[3];
    biasResistance = circuit[4];
    biasConductance = 1.0 / circuit[4];
    cathodeResistance = circuit[5];
    cathodeConductance = 1.0 / circuit[5];
    cathodeLoadResistance = circuit[6];
    cathodeLoadConductance = 1.0 / circuit[6];
    junctionLoadResistance = circuit[7];
    junctionLoadConductance = 1.0 / circuit[7];
    plateLoadResistance = circuit[8];
    plateLoadConductance = 1.0 / circuit[8];
    extraGridPlateCapacitance = circuit[9];
    extraGridPlateCapacitanceReciprocal = 1.0 / circuit[9];

    sampleRate = rate;
    samplePeriod = 1.0 / rate;
    couplingHighPass.setSampleRate (rate);

    const double i0 = (supplyVoltage - 0.5 * supplyVoltage) / plateResistance;
    restPoint.gridVoltage = 0.0;
    restPoint.plateVoltage = 0.5 * supplyVoltage;
    restPoint.cathodeVoltage = biasResistance * i0;
    restPoint.junctionVoltage = cathodeResistance * i0;
    solveOperatingPoint (0.0, restPoint);
    restPoint.plateCurrent = (supplyVoltage - restPoint.plateVoltage) / plateResistance;
    restPoint.gridCurrent =
        (restPoint.cathodeVoltage - restPoint.junctionVoltage) / biasResistance - restPoint.plateCurrent;

    couplingHighPass.setCutoffFrequency (10.0);
    couplingHighPass.setState (nodeVoltage (restPoint), 0.0, true);
}

void BaseCathodyneStage::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    samplePeriod = 1.0 / newSampleRate;
    couplingHighPass.setSampleRate (newSampleRate);
}

void BaseCathodyneStage::reset() noexcept
{
    couplingHighPass.reset();
    onReset();
}

void BaseCathodyneStage::solveOperatingPoint (double input, CathodyneOperatingPoint& p) const noexcept
{
    solve (input, p, false);
    p.plateCurrent = (supplyVoltage - p.plateVoltage) / plateResistance;
}

void BaseCathodyneStage::solveLoadedOperatingPoint (double input, CathodyneOperatingPoint& p) const noexcept
{
    solve (input, p, true);
}

void BaseCathodyneStage::solve (double u, CathodyneOperatingPoint& p, bool loaded) const noexcept
{
    // Unknowns (vG, vK, vJ, vP); rows: grid, cathode, junction, plate balance.
    double v[4] = {p.gridVoltage, p.cathodeVoltage, p.junctionVoltage, p.plateVoltage};
    const double gKL = loaded ? cathodeLoadConductance : 0.0;
    const double gJL = loaded ? junctionLoadConductance : 0.0;
    const double gPL = loaded ? plateLoadConductance : 0.0;
    for (int iteration = 0; iteration < 100; ++iteration)
    {
        const double vG = v[0], vK = v[1], vJ = v[2], vP = v[3];
        double ig, igG, igK, igP, ip, ipG, ipK, ipP;
        tube->gridLaw->currentAndDerivatives (vG, vK, vP, ig, igG, igK, igP);
        tube->plateLaw->currentAndDerivatives (vG, vK, vP, ip, ipG, ipK, ipP);

        double f[4] = {
            (u - vG) * sourceConductance - ig - (vG - vJ) * gridLeakConductance,
            (vK - vJ) * biasConductance - ip - ig,
            (vG - vJ) * gridLeakConductance + (vK - vJ) * biasConductance - vJ * cathodeConductance,
            (supplyVoltage - vP) * plateConductance - ip,
        };
        if (loaded)
        {
            f[1] += (vK - restPoint.cathodeVoltage) * cathodeLoadConductance;
            f[2] -= (vJ - restPoint.junctionVoltage) * junctionLoadConductance;
            f[3] -= (vP - restPoint.plateVoltage) * plateLoadConductance;
        }
        double j[4][4] = {
            {-sourceConductance - igG - gridLeakConductance, -igK, gridLeakConductance, -igP},
            {-ipG - igG, biasConductance + gKL - ipK - igK, -biasConductance, -ipP - igP},
            {gridLeakConductance, biasConductance, -gridLeakConductance - biasConductance - cathodeConductance - gJL,
             0.0},
            {-ipG, -ipK, 0.0, -plateConductance - gPL - ipP},
        };
        double d[4];
        if (!SmallLinearSystem::solve4 (j, f, d) || NewtonIteration::update (v, d) != NewtonIteration::Step::moved)
            break;
    }
    p.gridVoltage = v[0];
    p.cathodeVoltage = v[1];
    p.junctionVoltage = v[2];
    p.plateVoltage = v[3];
}
} // namespace VantorLib
