/*
 * Advances a triode stage one sample at a time, solving four node voltages with Newton's method.
 * Each capacitor becomes a conductance plus a remembered current, so a sample depends on the last
 * two states and three capacitor currents. New values are committed only after the loop ends
 * without breakdown; otherwise the stage holds its state or returns to rest. A new sample rate
 * takes effect on the next sample, because the conductances are rebuilt each time.
 */
#include "dsp-library/triode/DynamicTriodeStage.h"

#include "dsp-library/devices/NewtonIteration.h"
#include "dsp-library/triode/SmallLinearSystem.h"

#include <cmath>

namespace VantorLib
{
DynamicTriodeStage::DynamicTriodeStage (const TriodeTubeModel* tubeModel, const double* circuit, double rate)
    : tube (tubeModel)
{
    sampleRate = rate;
    samplePeriod = 1.0 / rate;
    setCircuitValues (circuit);
    cathodeCapacitance = circuit[9];
    gridPlateCapacitance = tube->cGP;
    parallelResistance = plateResistance * tube->rp / (plateResistance + tube->rp);
    restState = {0.0, 300.0, 2.0, 0.0};
    // Equal history entries make the first prediction the rest state itself.
    previous = beforePrevious = restState;
}

void DynamicTriodeStage::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    samplePeriod = 1.0 / newSampleRate;
}

void DynamicTriodeStage::reset() noexcept
{
    previous = beforePrevious = restState;
    gridPlateCurrent = cathodeCapacitorCurrent = couplingCurrent = 0.0;
    holding = false;
}

void DynamicTriodeStage::setOutputScaling (bool enabled) noexcept
{
    outputScale = enabled ? (parallelResistance + plateLoadResistance) / plateLoadResistance : 1.0;
}

void DynamicTriodeStage::setInitialState (const double s[4], bool apply) noexcept
{
    restState = {s[0], s[1], s[2], s[3]};
    if (apply)
        reset();
}

double DynamicTriodeStage::processSample (double x) noexcept
{
    // Trapezoidal rule: 25 uF at 48 kHz becomes 2 * 48000 * 25e-6 = 2.4 S.
    const double gGP = 2.0 * sampleRate * gridPlateCapacitance;
    const double gK = 2.0 * sampleRate * cathodeCapacitance;
    const double gC = 2.0 * sampleRate * couplingCapacitance;
    const NodeVoltages& p = previous;

    // Predicts along a straight line through the last two states: 198 V then 200 V starts the
    // iteration at 202 V.
    NodeVoltages v{2.0 * p.grid - beforePrevious.grid, 2.0 * p.plate - beforePrevious.plate,
                   2.0 * p.cathode - beforePrevious.cathode, 2.0 * p.load - beforePrevious.load};
    double iGP = 0.0, iK = 0.0, iC = 0.0;
    bool brokeDown = false;
    int iteration = 0;
    while (iteration < 100)
    {
        ++iteration;
        double ig, igG, igK, igP, ip, ipG, ipK, ipP;
        tube->gridLaw->currentAndDerivatives (v.grid, v.cathode, v.plate, ig, igG, igK, igP);
        tube->plateLaw->currentAndDerivatives (v.grid, v.cathode, v.plate, ip, ipG, ipK, ipP);
        iGP = gGP * ((v.grid - v.plate) - (p.grid - p.plate)) - gridPlateCurrent;
        iK = gK * (v.cathode - p.cathode) - cathodeCapacitorCurrent;
        iC = gC * ((v.plate - v.load) - (p.plate - p.load)) - couplingCurrent;

        const double fG = (x - v.grid) * sourceConductance - ig - iGP;
        const double fP = (supplyVoltage - v.plate) * plateConductance - ip - iC + iGP;
        const double fK = v.cathode * cathodeConductance + iK - ip - ig;
        const double fL = iC - v.load * plateLoadConductance;

        // The load row couples only to the plate: eliminate it, solve grid, plate, cathode.
        const double aLL = -gC - plateLoadConductance;
        // Subtracting gC / aLL times the load row from the plate row gives the gC * gC / aLL term
        // here and the gC * fL / aLL term in f.
        const double a[3][3] = {
            {-sourceConductance - igG - gGP, -igP + gGP, -igK},
            {-ipG + gGP, -plateConductance - ipP - gC - gGP - gC * gC / aLL, -ipK},
            {-ipG - igG, -ipP - igP, cathodeConductance + gK - ipK - igK},
        };
        const double f[3] = {fG, fP - gC * fL / aLL, fK};
        double d[3];
        if (!SmallLinearSystem::solve3 (a, f, d))
        {
            brokeDown = true;
            break;
        }
        // The update works on a copy, so a stopped step leaves v alone. The load step comes from
        // the eliminated row, gC * d[1] + aLL * step[3] = fL.
        double nodes[4] = {v.grid, v.plate, v.cathode, v.load};
        const double step[4] = {d[0], d[1], d[2], (fL - gC * d[1]) / aLL};
        const NewtonIteration::Step s = NewtonIteration::update (nodes, step);
        if (s == NewtonIteration::Step::stopped)
        {
            brokeDown = true;
            break;
        }
        v = {nodes[0], nodes[1], nodes[2], nodes[3]};
        if (s == NewtonIteration::Step::converged)
            break;
    }
    lastIterations = iteration;

    // Running out of iterations is not a breakdown: the last iterate is then accepted.
    if (brokeDown)
    {
        // Hold: the history flattens so the next prediction starts from the held state. A finite
        // input that breaks down again from the held state means the laws cannot leave it: go
        // back to rest instead of freezing there.
        if (holding && std::isfinite (x))
            reset();
        else
            beforePrevious = previous;
        // Set after reset() has cleared it, so a further breakdown on a finite input resets again.
        holding = true;
        return outputScale * previous.load;
    }
    holding = false;

    // Recomputed because the loop's currents belong to the iterate before the last step. p refers
    // to previous, so this must come before the history shifts.
    gridPlateCurrent = gGP * ((v.grid - v.plate) - (p.grid - p.plate)) - gridPlateCurrent;
    cathodeCapacitorCurrent = gK * (v.cathode - p.cathode) - cathodeCapacitorCurrent;
    couplingCurrent = gC * ((v.plate - v.load) - (p.plate - p.load)) - couplingCurrent;
    beforePrevious = previous;
    previous = v;
    return outputScale * v.load;
}
} // namespace VantorLib
