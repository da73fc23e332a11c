#include "simulation/amp/AmplifierModel.h"

#include "effects/graph/VectorOperations.h"

namespace
{
void redesign (AmplifierModel::Cascade& cascade, float rate) noexcept
{
    for (int i = 0; i < cascade.size(); ++i)
    {
        auto& f = cascade.getReference (i);
        f.sampleRate = rate;
        f.calculateCoefficients();
    }
}

void clear (AmplifierModel::Cascade& cascade) noexcept
{
    for (int i = 0; i < cascade.size(); ++i)
    {
        auto& f = cascade.getReference (i);
        f.x1 = f.x2 = f.y1 = f.y2 = 0.0;
    }
}
} // namespace

AmplifierModel::AmplifierModel (std::unique_ptr<Model> m, std::unique_ptr<Cascade> pre, std::unique_ptr<Cascade> post,
                                double gain, float sampleRate)
    : ProgrammableSpecializedAudioProcessor ("", m->numParameters, 1, 1, sampleRate), model (std::move (m)),
      preEqualiser (std::move (pre)), postEqualiser (std::move (post)), outputGain (gain)
{
}

void AmplifierModel::prepareForSampleRate (float rate)
{
    model->sampleRate = rate;
    model->setSampleRate (rate);
    redesign (*preEqualiser, rate);
    redesign (*postEqualiser, rate);
}

void AmplifierModel::resetState()
{
    model->reset();
    clear (*preEqualiser);
    clear (*postEqualiser);
}

void AmplifierModel::parameterChanged (int index, float value)
{
    if (index < 0 || index >= model->numParameters)
        return;
    model->parameters[index].value = value;
    model->setParameter (index, value);
}

void AmplifierModel::renderMono (const double* in, double* out, int n)
{
    Vantor::processVicanekCascade (*preEqualiser, in, out, n);
    model->processMono (out, out, n);
    Vantor::processVicanekCascade (*postEqualiser, out, out, n);
    Vantor::VectorOperations::multiplyDoubles (outputGain, out, n);
}
