/*
 * Runs a push-pull pentode stage that can switch between tube types by keeping a separate coupled
 * pair for each type. Construction clamps the type, builds the models and pairs, then applies the
 * biases to them. Setters only store the biases and the type index, which the processing calls
 * read to choose a pair and form its drives. A slot may be null when a single type was built, so
 * each path that uses one checks it first.
 */
#include "dsp-library/devices/ParametricPushPullPentodeCoupledStages.h"

#include <cmath>

namespace VantorLib
{
namespace
{
int clampType (int t) noexcept
{
    return t < 0 ? 0 : (t > PentodeType::numTypes - 1 ? PentodeType::numTypes - 1 : t);
}

// trunc of a single-precision value, with NaN and out-of-range values pinned to the ends.
int truncatedType (float v) noexcept
{
    // The negated test sends NaN to 0 along with the negatives. Both limits are checked before the
    // cast because converting an out-of-range float to int is undefined.
    if (!(v >= 0.0f))
        return 0;
    if (v >= static_cast<float> (PentodeType::numTypes + 1))
        return PentodeType::numTypes;
    return static_cast<int> (v);
}
} // namespace

ParametricPushPullPentodeCoupledStages::ParametricPushPullPentodeCoupledStages (const double* circuit, int type,
                                                                                double main, double pullFactor,
                                                                                double rate, bool generateCurves,
                                                                                bool singleVariant)
    : sampleRate (rate), biasMain (main), pullPhaseFactor (pullFactor), typeIndex (clampType (type))
{
    // build() reads typeIndex when only one variant is wanted, so the index must already be
    // clamped by the initialiser list.
    build (circuit, rate, generateCurves, singleVariant);
}

ParametricPushPullPentodeCoupledStages::ParametricPushPullPentodeCoupledStages (const PushPullPentodeCircuit& circuit,
                                                                                int type, double main,
                                                                                double pullFactor, double rate,
                                                                                bool generateCurves, bool singleVariant)
    : sampleRate (rate), biasMain (main), pullPhaseFactor (pullFactor), typeIndex (clampType (type))
{
    double values[PushPullPentodeCircuit::size];
    circuit.copyTo (values);
    build (values, rate, generateCurves, singleVariant);
}

// Fills the slots with owned raw pointers. When a constructor throws, the destructor does not run,
// so the pairs built so far are deleted here before the exception goes on; the models are released
// by their unique_ptr.
void ParametricPushPullPentodeCoupledStages::build (const double* circuit, double rate, bool generateCurves,
                                                    bool singleVariant)
{
    try
    {
        for (int t = 0; t < numTypes; ++t)
        {
            if (singleVariant && t != typeIndex)
                continue;
            // The model has to exist first, as the pair is constructed from what it returns.
            models[t] = std::make_unique<PentodeTypeModels> (t);
            variants[t] = new PushPullPentodeCoupledStages (models[t]->getPair(), circuit, rate, generateCurves);
        }
    }
    catch (...)
    {
        for (auto*& v : variants)
        {
            delete v;
            v = nullptr;
        }
        throw;
    }
    updateBiasState();
}

ParametricPushPullPentodeCoupledStages::~ParametricPushPullPentodeCoupledStages()
{
    // The pairs go in the destructor body, before the members are destroyed, so the models they
    // were built from outlive them.
    for (auto* v : variants)
        delete v;
}

PushPullPentodeCoupledStages* ParametricPushPullPentodeCoupledStages::getVariant (int index) noexcept
{
    return index >= 0 && index < numTypes ? variants[index] : nullptr;
}

const PushPullPentodeCoupledStages* ParametricPushPullPentodeCoupledStages::getVariant (int index) const noexcept
{
    return index >= 0 && index < numTypes ? variants[index] : nullptr;
}

// Takes complete drive values: neither the stored biases nor the type offset is added. A later
// updateBiasState() calls setBias again with the stored sums.
void ParametricPushPullPentodeCoupledStages::setVariantBias (int index, double pushDrive, double pullDrive) noexcept
{
    if (auto* v = getVariant (index))
        v->setBias (pushDrive, pullDrive);
}

void ParametricPushPullPentodeCoupledStages::updateBiasState() noexcept
{
    for (int t = 0; t < numTypes; ++t)
    {
        auto* v = variants[t];
        if (v == nullptr)
            continue;
        const auto* push = v->getPushStage();
        const auto* pull = v->getPullStage();
        if (push->getTransferCurve() == nullptr || push->getSecondaryCurve() == nullptr ||
            pull->getTransferCurve() == nullptr || pull->getSecondaryCurve() == nullptr)
            continue;
        const double off = typeBiasOffset[t];
        // With a main bias of -45, no push or pull trim and the third type's offset of -12, both
        // halves get -57.
        v->setBias (biasMain + biasPush + off, biasMain + biasPull + off);
    }
}

// Each built pair gets the rate, not just the selected one, so a later type change finds it
// already set.
void ParametricPushPullPentodeCoupledStages::setSampleRate (double rate) noexcept
{
    sampleRate = rate;
    for (auto* v : variants)
        if (v != nullptr)
            v->setSampleRate (rate);
}

void ParametricPushPullPentodeCoupledStages::reset() noexcept
{
    for (auto* v : variants)
        if (v != nullptr)
            v->reset();
}

void ParametricPushPullPentodeCoupledStages::setPentodeTypeIndex (int index) noexcept
{
    // Maps the index to the middle of its seventh and back, so float rounding cannot drop it to
    // the type below: 3 becomes about 3.5 and truncates to 3.
    const float scaled = (static_cast<float> (index) * (1.0f / 7.0f) + 1.0f / 14.0f) * 7.0f;
    const int t = truncatedType (scaled);
    // Index 7 arrives as 7 and is moved down to 6. The variants are not reset on a change of type.
    typeIndex = clampType (t - (t > numTypes - 1 ? 1 : 0));
}

void ParametricPushPullPentodeCoupledStages::setParameter (int kind, float value) noexcept
{
    const double v = static_cast<double> (value);
    switch (kind)
    {
    case biasMainParameter:
        // The midpoint 0.5 gives -45 V here and 0 V for the push and pull trims below.
        biasMain = 30.0 * v - 60.0;
        break;
    case biasPushParameter:
        biasPush = 20.0 * v - 10.0;
        break;
    case biasPullParameter:
        biasPull = 20.0 * v - 10.0;
        break;
    case pentodeTypeParameter:
    {
        // Seven equal bands: 0.5 gives 3.5 and so type 3, while exactly 1.0 gives 7 and is folded
        // into type 6.
        const int t = truncatedType (7.0f * value);
        typeIndex = clampType (t - (t > numTypes - 1 ? 1 : 0));
        break;
    }
    default:
        break;
    }
}

void ParametricPushPullPentodeCoupledStages::processBlock (const double* in, double* out, int n) noexcept
{
    const int t = typeIndex;
    PushPullPentodeCoupledStages* v = variants[t];
    if (v == nullptr)
    {
        // A type that was not built gives silence, and the output is still written in full.
        for (int i = 0; i < n; ++i)
            out[i] = 0.0;
        return;
    }
    // The bias parts are handed over separately, not summed into drives as processSample does;
    // their order in the braces matters.
    v->processBlock (in, out, n, {biasMain, biasPush, biasPull, typeBiasOffset[t], pullPhaseFactor});
}
} // namespace VantorLib
