/*
 * Finds the grid, cathode, screen and plate voltages at which the currents into each node balance.
 * Each Newton pass asks the three tube laws for currents and slopes, builds the residuals and
 * their Jacobian, and solves the linear system for the correction. The constructor first solves
 * the unloaded rest point, and the loaded solve depends on it because its AC loads are tied to the
 * rest voltages. The public solvers then derive the resistor currents from the voltages found.
 */
#include "dsp-library/devices/BasePentodeStage.h"

#include "dsp-library/devices/NewtonIteration.h"

#include <cmath>
#include <utility>

namespace VantorLib
{
namespace
{
// Solves a x = b for a 4 x 4 system by Gaussian elimination with partial pivoting.
void solve4 (double a[4][4], double b[4], double x[4]) noexcept
{
    for (int col = 0; col < 4; ++col)
    {
        // Taking the largest remaining entry as pivot avoids dividing by a zero on the diagonal
        // while a lower row has a usable value. Both a and b are overwritten.
        int pivot = col;
        for (int row = col + 1; row < 4; ++row)
            if (std::abs (a[row][col]) > std::abs (a[pivot][col]))
                pivot = row;
        if (pivot != col)
        {
            for (int j = 0; j < 4; ++j)
                std::swap (a[col][j], a[pivot][j]);
            std::swap (b[col], b[pivot]);
        }
        for (int row = col + 1; row < 4; ++row)
        {
            const double f = a[row][col] / a[col][col];
            for (int j = col; j < 4; ++j)
                a[row][j] -= f * a[col][j];
            b[row] -= f * b[col];
        }
    }
    // The matrix is now upper triangular, so the unknowns follow from the last row upwards, each
    // using those already found.
    for (int row = 3; row >= 0; --row)
    {
        double s = b[row];
        for (int j = row + 1; j < 4; ++j)
            s -= a[row][j] * x[j];
        x[row] = s / a[row][row];
    }
}
} // namespace

BasePentodeStage::BasePentodeStage (const PentodeTubeModel* model, const double* c, double rate)
    : sampleRate (rate), invSampleRate (1.0 / rate), plateSupply (c[0]), screenSupply (c[1]), gridResistance (c[2]),
      invGridResistance (1.0 / c[2]), screenResistance (c[3]), invScreenResistance (1.0 / c[3]), plateLoad (c[4]),
      invPlateLoad (1.0 / c[4]), cathodeResistance (c[5]), invCathodeResistance (1.0 / c[5]), acPlateLoad (c[6]),
      invAcPlateLoad (1.0 / c[6]), acCathodeResistance (c[7]), invAcCathodeResistance (1.0 / c[7]),
      millerCapacitance (c[8]), invMillerCapacitance (1.0 / c[8]), spare1 (c[9]), invSpare1 (1.0 / c[9]),
      spare2 (c[10]), invSpare2 (1.0 / c[10]), tubeModel (model)
{
    couplingFilter.init (1.0, 44100.0);
    BasePentodeStage::setSampleRate (rate);
    // The starting guess is the state without tube current: grid at the drive, cathode at 0,
    // screen and plate at their supplies.
    restPoint = {restDrive, restDrive, 0.0, screenSupply, plateSupply, 0.0, 0.0, 0.0};
    solveOperatingPoint (restDrive, restPoint);
    couplingFilter.setCutoffFrequency (10.0);
    // The filter starts with the resting plate voltage as its input and 0 as its output, so that
    // DC level does not appear as a step; this needs the rest point solved first.
    couplingFilter.setState (restPoint.vP, 0.0, true);
}

void BasePentodeStage::setSampleRate (double rate) noexcept
{
    sampleRate = rate;
    invSampleRate = 1.0 / rate;
    couplingFilter.setSampleRate (rate);
}

void BasePentodeStage::reset() noexcept
{
    couplingFilter.reset();
    onReset();
}

bool BasePentodeStage::solveOperatingPoint (double drive, PentodeOperatingPoint& p) const noexcept
{
    const bool ok = solve (drive, p, false);
    // The solve writes only voltages, so the currents are derived here from the drop across each
    // resistor.
    p.iS = (screenSupply - p.vS) * invScreenResistance;
    p.iP = (plateSupply - p.vP) * invPlateLoad;
    p.iG = (drive - p.vG) * invGridResistance;
    return ok;
}

bool BasePentodeStage::solveLoadedOperatingPoint (double drive, PentodeOperatingPoint& p,
                                                  double& gridCurrent) const noexcept
{
    const bool ok = solve (drive, p, true);
    p.iS = (screenSupply - p.vS) * invScreenResistance;
    // The AC load adds its share relative to rest. With a supply of 400, vP 300 and a plate load
    // of 1000 the first term is 0.1; a rest voltage of 350 and an AC load of 500 add another 0.1.
    p.iP = (plateSupply - p.vP) * invPlateLoad - (p.vP - restPoint.vP) * invAcPlateLoad;
    p.iG = (drive - p.vG) * invGridResistance;
    gridCurrent = p.iG;
    return ok;
}

bool BasePentodeStage::solve (double drive, PentodeOperatingPoint& p, bool loaded) const noexcept
{
    const PentodeGridCurrentModel& gridLaw = *tubeModel->gridLaw;
    const PentodeScreenCurrentModel& screenLaw = *tubeModel->screenLaw;
    const PentodePlateCurrentModel& plateLaw = *tubeModel->plateLaw;
    const double extraK = loaded ? invAcCathodeResistance : 0.0;
    const double extraP = loaded ? invAcPlateLoad : 0.0;

    double v[4] = {p.vG, p.vK, p.vS, p.vP};
    NewtonIteration::Step step = NewtonIteration::Step::moved;
    for (int iteration = 0; iteration < maxIterations; ++iteration)
    {
        const double vG = v[0], vK = v[1], vS = v[2], vP = v[3];
        double iG, gG, gK, gS, gP;
        gridLaw.currentAndDerivatives (vG, vK, vS, vP, iG, gG, gK, gS, gP);
        double iS, sG, sK, sS, sP;
        screenLaw.currentAndDerivatives (vG, vK, vS, vP, iS, sG, sK, sS, sP);
        double iP, pG, pK, pP, pS;
        // The plate law takes vP before vS and returns its slopes in that order too, unlike the
        // other two laws.
        plateLaw.currentAndDerivatives (vG, vK, vP, vS, iP, pG, pK, pP, pS);

        double f[4] = {
            (drive - vG) * invGridResistance - iG,
            vK * invCathodeResistance - iP - iG - iS,
            (screenSupply - vS) * invScreenResistance - iS,
            (plateSupply - vP) * invPlateLoad - iP,
        };
        if (loaded)
        {
            // Both load terms vanish at the rest point, so the loaded and unloaded equations agree
            // there.
            f[1] += (vK - restPoint.vK) * invAcCathodeResistance;
            f[3] -= (vP - restPoint.vP) * invAcPlateLoad;
        }
        // Rows follow the residuals and columns follow vG, vK, vS, vP. A change to a residual
        // needs the matching change here.
        double j[4][4] = {
            {-invGridResistance - gG, -gK, -gS, -gP},
            {-(pG + gG + sG), invCathodeResistance + extraK - (pK + gK + sK), -(pS + gS + sS), -(pP + gP + sP)},
            {-sG, -sK, -invScreenResistance - sS, -sP},
            {-pG, -pK, -pS, -invPlateLoad - extraP - pP},
        };
        double delta[4];
        // The right side is f and not its negative, so delta is the amount to subtract from v. The
        // call destroys j and f, which are rebuilt on each pass.
        solve4 (j, f, delta);

        step = NewtonIteration::update (v, delta, tolerance);
        if (step != NewtonIteration::Step::moved)
            break;
    }
    p.vG = v[0];
    p.vK = v[1];
    p.vS = v[2];
    p.vP = v[3];
    return step != NewtonIteration::Step::stopped;
}
} // namespace VantorLib
