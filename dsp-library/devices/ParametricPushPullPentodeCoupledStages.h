#pragma once

#include "dsp-library/devices/PentodeStageCircuit.h"
#include "dsp-library/devices/PentodeType.h"
#include "dsp-library/devices/PentodeTypeModels.h"
#include "dsp-library/devices/PushPullPentodeCoupledStages.h"

#include <memory>

namespace VantorLib
{
// The push-pull power stage of the amplifier models: one push-pull pentode pair per pentode
// type, the panel's bias controls and the type selector. Built, and its tables loaded, off the
// audio thread (it allocates); processSample, processBlock, setParameter,
// setPentodeTypeIndex, setSampleRate and reset are wait-free and allocation-free, called by
// the owning model from one thread at a time.
class ParametricPushPullPentodeCoupledStages
{
public:
    static constexpr int numTypes = PentodeType::numTypes;

    enum ParameterKind
    {
        biasMainParameter = 0,
        biasPushParameter = 1,
        biasPullParameter = 2,
        pentodeTypeParameter = 3
    };

    // circuit: 22 values, the push half's pentode stage circuit followed by the pull half's.
    // singleVariant builds only the variant of typeIndex.
    ParametricPushPullPentodeCoupledStages (const double* circuit, int typeIndex, double biasMain,
                                            double pullPhaseFactor, double sampleRate, bool generateCurves,
                                            bool singleVariant);
    ParametricPushPullPentodeCoupledStages (const PushPullPentodeCircuit& circuit, int typeIndex, double biasMain,
                                            double pullPhaseFactor, double sampleRate, bool generateCurves,
                                            bool singleVariant);
    virtual ~ParametricPushPullPentodeCoupledStages();
    ParametricPushPullPentodeCoupledStages (const ParametricPushPullPentodeCoupledStages&) = delete;
    ParametricPushPullPentodeCoupledStages& operator= (const ParametricPushPullPentodeCoupledStages&) = delete;

    // The variant of a type, null when it was not built or the index is outside 0..6.
    PushPullPentodeCoupledStages* getVariant (int index) noexcept;
    const PushPullPentodeCoupledStages* getVariant (int index) const noexcept;

    void setVariantBias (int index, double pushDrive, double pullDrive) noexcept;
    // Applies the present biases to every variant whose halves both have their transfer and
    // secondary curves.
    void updateBiasState() noexcept;

    void setSampleRate (double rate) noexcept;
    void reset() noexcept;
    // 0..6 select that type, 7 is read as 6; values outside are clamped to 0..6.
    void setPentodeTypeIndex (int index) noexcept;
    // Normalised 0..1: 0 bias main -60..-30 V, 1 bias push and 2 bias pull -10..+10 V,
    // 3 pentode type; other kinds are ignored. A bias change does not re-apply setBias.
    void setParameter (int kind, float value) noexcept;

    double processSample (double x) noexcept { return processSample (x, typeIndex, biasMain, biasPush, biasPull); }
    // Reads the type and the biases once per block; in and out may be the same buffer.
    void processBlock (const double* in, double* out, int n) noexcept;

    int getPentodeTypeIndex() const noexcept { return typeIndex; }
    double getBiasMain() const noexcept { return biasMain; }
    double getBiasPush() const noexcept { return biasPush; }
    double getBiasPull() const noexcept { return biasPull; }
    double getPullPhaseFactor() const noexcept { return pullPhaseFactor; }
    double getSampleRate() const noexcept { return sampleRate; }
    static double getTypeBiasOffset (int index) noexcept { return typeBiasOffset[index]; }

private:
    static constexpr double typeBiasOffset[numTypes] = {0.0, 0.0, -12.0, 8.0, 0.0, 0.0, 0.0};

    double processSample (double x, int t, double main, double pushBias, double pullBias) noexcept
    {
        PushPullPentodeCoupledStages* v = variants[t];
        if (v == nullptr)
            return 0.0;
        const double off = typeBiasOffset[t];
        const double pushDrive = main + x + pushBias + off;
        const double pullDrive = off + x * pullPhaseFactor + main + pullBias;
        return v->processSample (pushDrive, pullDrive);
    }

    void build (const double* circuit, double rate, bool generateCurves, bool singleVariant);

    double sampleRate;
    double biasMain, biasPush = 0.0, biasPull = 0.0;
    double pullPhaseFactor;
    int typeIndex;
    std::unique_ptr<PentodeTypeModels> models[numTypes];
    PushPullPentodeCoupledStages* variants[numTypes] = {};
};
} // namespace VantorLib
