/*
 * Turns a pentode stage's circuit values into small-signal figures and into sampled curves over
 * the grid drive. A sweep runs outward from restPoint in both directions to find whole-volt limits
 * and leaves its last solutions in sweepDown and sweepUp. From sweepDown, tabulate then climbs one
 * step per row, and the rows go through a table view to three setters that build the TransferCurve
 * objects this stage owns. The limit search has to come first, because it sets the solution that
 * tabulate starts from.
 */
#include "dsp-library/devices/BaseUnbypassedCathodePentodeStage.h"

#include <cmath>

namespace VantorLib
{
BaseUnbypassedCathodePentodeStage::BaseUnbypassedCathodePentodeStage (const PentodeTubeModel* model,
                                                                      const double* circuit, double rate,
                                                                      bool generateCurves)
    : BasePentodeStage (model, circuit, rate)
{
    const double mu = tubeModel->plateLaw->getParameters().mu;
    const double rp = tubeModel->rp;
    // The unbypassed cathode resistor counts (mu + 1) times in the plate loop, which lowers the
    // gain: mu 100, rp 62.5k, load 100k and cathode 1.5k give 1e7 / 314k, about 31.8.
    voltageGain = mu * plateLoad / ((mu + 1.0) * cathodeResistance + plateLoad + rp);
    // Miller effect: the plate swings against the grid, so capacitance between them loads the
    // input (gain + 1) times, while cGK counts once.
    inputCapacitance = (voltageGain + 1.0) * (tubeModel->cGP + millerCapacitance) + tubeModel->cGK;
    invInputCapacitance = 1.0 / inputCapacitance;
    const double cathodeBranch = cathodeResistance * (mu + 1.0) + rp;
    plateOutputImpedance = plateLoad * cathodeBranch / (cathodeBranch + plateLoad);
    const double r = (rp + plateLoad) / (mu + 1.0);
    cathodeOutputImpedance = cathodeResistance * r / (r + cathodeResistance);
    // Inverse of the divider formed by the output impedance and the AC load: 50k into 1M gives
    // 1.05.
    outputScale = outputAtCathode != 0 ? (cathodeOutputImpedance + acCathodeResistance) / acCathodeResistance
                                       : (plateOutputImpedance + acPlateLoad) / acPlateLoad;
    if (generateCurves)
        installCurves (generateCurveTables());
}

BaseUnbypassedCathodePentodeStage::~BaseUnbypassedCathodePentodeStage()
{
    delete transferCurve;
    delete secondaryCurve;
    if (hasGridCurrentCurve)
        delete gridCurrentCurve;
}

double BaseUnbypassedCathodePentodeStage::getOutputImpedance() const noexcept
{
    return outputAtCathode != 0 ? cathodeOutputImpedance : plateOutputImpedance;
}

void BaseUnbypassedCathodePentodeStage::setTransferCurveTable (const double* x, const double* y, int n)
{
    if (n < 2 || x == nullptr || y == nullptr)
        return;
    TransferCurve* curve = TransferCurve::fromTable (x, y, n);
    // The old curve goes only after its replacement exists, so an exception while building would
    // leave the stage with a usable curve.
    delete transferCurve;
    transferCurve = curve;
}

void BaseUnbypassedCathodePentodeStage::setSecondaryCurveTable (const double* x, const double* y, int n)
{
    if (n < 2 || x == nullptr || y == nullptr)
        return;
    TransferCurve* curve = TransferCurve::fromTable (x, y, n);
    delete secondaryCurve;
    secondaryCurve = curve;
}

void BaseUnbypassedCathodePentodeStage::setGridCurrentCurveTable (const double* x, const double* y, int n)
{
    if (n < 2 || x == nullptr || y == nullptr)
        return;
    TransferCurve* curve = TransferCurve::fromTable (x, y, n);
    delete gridCurrentCurve;
    gridCurrentCurve = curve;
    hasGridCurrentCurve = true;
}

void BaseUnbypassedCathodePentodeStage::setCurveTables (const PentodeCurveTableView& t)
{
    // A grid table holds at least two points once any grid current was found, because tabulate
    // puts a zero point ahead of the first. With fewer, a grid curve installed earlier stays in
    // place.
    if (t.gridCount >= 2)
        setGridCurrentCurveTable (t.gridX, t.gridCurrent, t.gridCount);
    setSecondaryCurveTable (t.x, t.secondary, t.count);
    setTransferCurveTable (t.x, t.transfer, t.count);
}

void BaseUnbypassedCathodePentodeStage::installCurves (const PentodeCurveTables& tables)
{
    setCurveTables (tables.view());
}

// Stops where two successive plate voltages are bitwise equal, where a solve fails, or past the
// supply. Stepping back once and truncating toward zero pulls a negative low limit and a positive
// high limit inward: a stop at -5.3 gives -5, one at 12.4 gives 12.
double BaseUnbypassedCathodePentodeStage::findSweepLimit (PentodeOperatingPoint& work, double step) const noexcept
{
    double a = restPoint.drive;
    double prev = 0.0;
    double gridCurrent;
    while (!std::isnan (prev) && a <= plateSupply)
    {
        // A failed solve counts as "not a number": the sweep has left the range the laws
        // can represent.
        const bool ok = solveLoadedOperatingPoint (a, work, gridCurrent);
        const double out = ok ? work.vP : std::nan ("");
        const double change = out - prev;
        if (change == 0.0 || std::isnan (change))
            break;
        a += step;
        prev = out;
    }
    // This solve also updates work, which for the downward sweep is the starting point of the
    // table, so removing it can change the tabulated values.
    solveLoadedOperatingPoint (a, work, gridCurrent);
    return std::trunc (a - step);
}

BaseUnbypassedCathodePentodeStage::SweepLimits BaseUnbypassedCathodePentodeStage::findSweepLimits() noexcept
{
    sweepDown = restPoint;
    sweepUp = restPoint;
    const double low = findSweepLimit (sweepDown, -sweepStep);
    const double high = findSweepLimit (sweepUp, sweepStep);
    return {low, high};
}

PentodeCurveTables BaseUnbypassedCathodePentodeStage::generateCurveTables()
{
    const auto limits = findSweepLimits();
    return tabulate (limits.low, limits.high);
}

PentodeCurveTables BaseUnbypassedCathodePentodeStage::generateCurveTables (double low, double high)
{
    // Called for its side effect on sweepDown; the limits it returns are not used here.
    findSweepLimits();
    return tabulate (low, high);
}

PentodeCurveTables BaseUnbypassedCathodePentodeStage::tabulate (double low, double high) const
{
    PentodeCurveTables tables;
    // Rounding absorbs the inexact 0.1, which truncation could turn into a lost row: -5 to 12
    // gives 170 steps and 171 rows. Since x climbs from low, low must be the smaller limit.
    const int count = static_cast<int> (std::round (std::abs (high - low) / sweepStep)) + 1;
    tables.x.reserve (static_cast<size_t> (count));
    tables.transfer.reserve (static_cast<size_t> (count));
    tables.secondary.reserve (static_cast<size_t> (count));

    PentodeOperatingPoint work = sweepDown;
    double x = low;
    for (int i = 0; i < count; ++i, x += sweepStep)
    {
        const PentodeOperatingPoint previous = work;
        double gridCurrent;
        if (!solveLoadedOperatingPoint (x, work, gridCurrent))
        {
            // Keep the table finite: repeat the last good point rather than store a NaN.
            work = previous;
            // Ohm's law across the grid resistor, using the last good grid voltage with the
            // present drive.
            gridCurrent = (x - work.vG) * invGridResistance;
        }
        tables.x.push_back (x);
        tables.transfer.push_back (outputAtCathode != 0 ? work.vK : work.vP);
        tables.secondary.push_back (work.iS);
        if (gridCurrent > gridCurrentThreshold)
        {
            // A zero one step below the first conducting drive lets the curve rise from nothing:
            // first current at 0.3 V puts a zero at 0.2 V.
            if (tables.gridX.empty())
            {
                tables.gridX.push_back (x - sweepStep);
                tables.gridCurrent.push_back (0.0);
            }
            tables.gridX.push_back (x);
            tables.gridCurrent.push_back (gridCurrent);
        }
    }
    return tables;
}
} // namespace VantorLib
