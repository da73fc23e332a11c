/*
 * Builds one push-pull half on the unbypassed-cathode base, then presets its coupling filter from
 * restPoint, which is why that happens in the constructor body, after the base is complete.
 */
#include "dsp-library/devices/PushPullPentodeStage.h"

namespace VantorLib
{
PushPullPentodeStage::PushPullPentodeStage (const PentodeTubeModel* model, const double* circuit, double rate,
                                            bool generateCurves)
    : BaseUnbypassedCathodePentodeStage (model, circuit, rate, generateCurves)
{
    couplingFilter.setState (restPoint.vP, 0.0, true);
}

double PushPullPentodeStage::getOutputImpedance() const noexcept
{
    return BaseUnbypassedCathodePentodeStage::getOutputImpedance();
}
} // namespace VantorLib
