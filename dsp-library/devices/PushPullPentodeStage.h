#pragma once

#include "dsp-library/devices/BaseUnbypassedCathodePentodeStage.h"

namespace VantorLib
{
// One half of a push-pull output pair; its coupling filter rests at the rest plate voltage.
// Built off the audio thread; reset and setSampleRate are wait-free.
class PushPullPentodeStage : public BaseUnbypassedCathodePentodeStage
{
public:
    PushPullPentodeStage (const PentodeTubeModel* tubeModel, const double* circuit, double sampleRate,
                          bool generateCurves);
    ~PushPullPentodeStage() override = default;

    double getOutputImpedance() const noexcept override;
};
} // namespace VantorLib
