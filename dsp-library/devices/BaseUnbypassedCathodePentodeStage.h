#pragma once

#include "dsp-library/devices/BasePentodeStage.h"
#include "dsp-library/devices/PentodeCurveTables.h"
#include "dsp-library/devices/TransferCurve.h"

namespace VantorLib
{
// A pentode stage whose large-signal behaviour is three curves over the grid drive: plate
// voltage (transfer), screen current (secondary) and grid current. The curves come from a
// 0.1 V sweep of loaded operating points, or from tables produced the same way. Curves are
// built or replaced while the owner builds its model, never while it processes (a replaced
// curve is freed at once); evaluating them is wait-free.
class BaseUnbypassedCathodePentodeStage : public BasePentodeStage
{
public:
    static constexpr double sweepStep = 0.1;
    static constexpr double gridCurrentThreshold = 1e-18;

    BaseUnbypassedCathodePentodeStage (const PentodeTubeModel* tubeModel, const double* circuit, double sampleRate,
                                       bool generateCurves);
    ~BaseUnbypassedCathodePentodeStage() override;

    double getOutputImpedance() const noexcept override;

    // Copy n points and install them as the curve, replacing any curve there was; a table of
    // fewer than two points is ignored.
    void setTransferCurveTable (const double* x, const double* y, int n);
    void setSecondaryCurveTable (const double* x, const double* y, int n);
    void setGridCurrentCurveTable (const double* x, const double* y, int n);
    // The three loads in the order the models use: grid current (when present), secondary,
    // transfer.
    void setCurveTables (const PentodeCurveTableView& tables);

    struct SweepLimits
    {
        double low, high; // whole volts
    };

    // Both sweeps from the rest point: down to the last drive where the plate voltage still
    // changes, up to where it stops changing, the laws overflow or the drive passes the supply.
    SweepLimits findSweepLimits() noexcept;

    // The curve sweep: both limits, then the tabulation 0.1 V apart from the low to the high
    // limit. Deterministic: the same circuit and tube give the same bits.
    PentodeCurveTables generateCurveTables();
    // The same tabulation on a given whole-volt range (for a grid fixed elsewhere), started, as
    // always, from the downward sweep's last solution.
    PentodeCurveTables generateCurveTables (double low, double high);

    const TransferCurve* getTransferCurve() const noexcept { return transferCurve; }
    const TransferCurve* getSecondaryCurve() const noexcept { return secondaryCurve; }
    const TransferCurve* getGridCurrentCurve() const noexcept { return gridCurrentCurve; }
    bool hasGridCurrent() const noexcept { return hasGridCurrentCurve; }
    double getPlateOutputImpedance() const noexcept { return plateOutputImpedance; }
    double getCathodeOutputImpedance() const noexcept { return cathodeOutputImpedance; }

    double evaluateTransfer (double drive) const noexcept { return transferCurve->evaluate (drive); }

protected:
    // Whole-volt sweep limit from the rest point in the direction of step.
    double findSweepLimit (PentodeOperatingPoint& work, double step) const noexcept;
    PentodeCurveTables tabulate (double low, double high) const;
    void installCurves (const PentodeCurveTables& tables);

    TransferCurve* transferCurve = nullptr;
    TransferCurve* gridCurrentCurve = nullptr;
    TransferCurve* secondaryCurve = nullptr;
    bool hasGridCurrentCurve = false;
    int outputAtCathode = 0;
    double plateOutputImpedance = 0.0, cathodeOutputImpedance = 0.0;
};
} // namespace VantorLib
