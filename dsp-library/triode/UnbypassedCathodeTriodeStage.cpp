/*
 * Completes the stage in its constructor: the small-signal values come first, and the curve that
 * processSample evaluates is built last.
 */
#include "dsp-library/triode/UnbypassedCathodeTriodeStage.h"

namespace VantorLib
{
UnbypassedCathodeTriodeStage::UnbypassedCathodeTriodeStage (const TriodeTubeModel* tubeModel, const double* circuit,
                                                            int node, double rate)
    : BaseUnbypassedCathodeTriodeStage (tubeModel, circuit, node, rate)
{
    computeGain();
    computeInputCapacitance();
    computeOutputResistance();
    buildTransferCurve();
}
} // namespace VantorLib
