/*
 * Finds the operating points of two directly coupled triodes, the first one's plate driving the
 * second one's grid. The constructor guesses a starting point, solves it without the load at zero
 * input, and derives the remaining currents, the running state and the coupling filter's state
 * from it. One Newton solver over four node voltages serves both the loaded and the unloaded case;
 * the loaded one measures its load current from the rest point, so that has to be solved first.
 */
#include "dsp-library/triode/BaseCathodeFollowerCoupledStage.h"

#include "dsp-library/devices/NewtonIteration.h"
#include "dsp-library/triode/SmallLinearSystem.h"

namespace VantorLib
{
BaseCathodeFollowerCoupledStage::BaseCathodeFollowerCoupledStage (const TriodeTubeModel* tubeModel,
                                                                  const double* circuit, double rate)
    : BaseCoupledStages (tubeModel, circuit, rate)
{
    CoupledOperatingPoint& r = restPoint;
    r.gridVoltage1 = 0.0;
    r.plateVoltage1 = 0.5 * supplyVoltage[0];
    // The guess puts the first plate at half supply and sends the plate resistor's current through
    // the cathode resistor: with 300 V, 100 kOhm and 1.5 kOhm, 1.5 mA gives 2.25 V.
    r.cathodeVoltage1 = (supplyVoltage[0] - 0.5 * supplyVoltage[0]) / plateResistance[0] * cathodeResistance[0];
    r.cathodeVoltage2 = 0.5 * supplyVoltage[0];
    r.plateVoltage2 = supplyVoltage[1];
    solveOperatingPoint (0.0, r);
    r.gridVoltage2 = r.plateVoltage1;
    r.plateCurrent1 = tube->plateLaw->current (r.gridVoltage1, r.cathodeVoltage1, r.plateVoltage1);
    // The cathode resistor carries plate and grid current together, so the grid current is what
    // remains after subtracting the plate current.
    r.gridCurrent1 = r.cathodeVoltage1 / cathodeResistance[0] - r.plateCurrent1;
    r.plateCurrent2 = tube->plateLaw->current (r.gridVoltage2, r.cathodeVoltage2, r.plateVoltage2);
    r.gridCurrent2 = r.cathodeVoltage2 / cathodeResistance[1] - r.plateCurrent2;
    state = r;
    couplingHighPass.setState (r.cathodeVoltage2, 0.0, true);
}

BaseCathodeFollowerCoupledStage::Currents
BaseCathodeFollowerCoupledStage::evaluateLaws (double vG1, double vK1, double vP1, double vK2) const noexcept
{
    Currents c;
    tube->gridLaw->currentAndDerivatives (vG1, vK1, vP1, c.ig1, c.ig1G, c.ig1K, c.ig1P);
    tube->plateLaw->currentAndDerivatives (vG1, vK1, vP1, c.ip1, c.ip1G, c.ip1K, c.ip1P);
    // The second triode takes vP1 as its grid voltage and a fixed supply as its plate voltage, so
    // its G derivatives are slopes over vP1 and its P derivatives have no unknown to act on.
    tube->gridLaw->currentAndDerivatives (vP1, vK2, supplyVoltage[1], c.ig2, c.ig2G, c.ig2K, c.ig2P);
    tube->plateLaw->currentAndDerivatives (vP1, vK2, supplyVoltage[1], c.ip2, c.ip2G, c.ip2K, c.ip2P);
    return c;
}

// Returns false when the system cannot be solved or the update stops; converged is reported
// separately, and the caller ends on either.
bool BaseCathodeFollowerCoupledStage::step (double (&v)[4], double j[4][4], double f[4], bool& converged) noexcept
{
    double d[4];
    if (!SmallLinearSystem::solve4 (j, f, d))
        return false;
    const NewtonIteration::Step s = NewtonIteration::update (v, d);
    converged = s == NewtonIteration::Step::converged;
    return s != NewtonIteration::Step::stopped;
}

void BaseCathodeFollowerCoupledStage::solveOperatingPoint (double input, CoupledOperatingPoint& p) const noexcept
{
    solve (input, p, false);
}

void BaseCathodeFollowerCoupledStage::solveLoadedOperatingPoint (double input, CoupledOperatingPoint& p) const noexcept
{
    solve (input, p, true);
}

void BaseCathodeFollowerCoupledStage::solve (double u, CoupledOperatingPoint& p, bool loaded) const noexcept
{
    double v[4] = {p.gridVoltage1, p.cathodeVoltage1, p.plateVoltage1, p.cathodeVoltage2};
    const int limit = loaded ? 10000 : 100;
    // The load enters both the fourth residual and its diagonal derivative; gL is zero when
    // unloaded, which keeps the two consistent.
    const double gL = loaded ? cathodeLoadConductance[1] : 0.0;
    for (int iteration = 0; iteration < limit; ++iteration)
    {
        const Currents c = evaluateLaws (v[0], v[1], v[2], v[3]);
        double f[4] = {
            (u - v[0]) * sourceConductance[0] - c.ig1,
            v[1] * cathodeConductance[0] - c.ip1 - c.ig1,
            (supplyVoltage[0] - v[2]) * plateConductance[0] - c.ip1 - c.ig2,
            v[3] * cathodeConductance[1] - c.ip2 - c.ig2,
        };
        if (loaded)
            f[3] += (v[3] - restPoint.cathodeVoltage2) * cathodeLoadConductance[1];
        double j[4][4] = {
            {-sourceConductance[0] - c.ig1G, -c.ig1K, -c.ig1P, 0.0},
            {-c.ip1G - c.ig1G, cathodeConductance[0] - c.ip1K - c.ig1K, -c.ip1P - c.ig1P, 0.0},
            {-c.ip1G, -c.ip1K, -plateConductance[0] - c.ip1P - c.ig2G, -c.ig2K},
            {0.0, 0.0, -c.ip2G - c.ig2G, cathodeConductance[1] + gL - c.ip2K - c.ig2K},
        };
        bool converged = false;
        if (!step (v, j, f, converged) || converged)
            break;
    }
    // The last iterate is written back however the loop ended, including at the iteration limit.
    p.gridVoltage1 = v[0];
    p.cathodeVoltage1 = v[1];
    p.plateVoltage1 = v[2];
    p.cathodeVoltage2 = v[3];
}
} // namespace VantorLib
