#pragma once

#include "core/common/Array.h"
#include "dsp-library/AudioProcessorLite.h"
#include "effects/VicanekFilter.h"
#include "effects/graph/ProgrammableSpecializedAudioProcessor.h"

#include <memory>

// One amplifier model of the DSP library as a block of the amplifier simulator (which names it as its
// nested AmplifierModel): a fixed voicing cascade of matched filters, the model's facade, a fixed
// cascade after it and a fixed output gain, all in place on the output. Parameters 0..n-1 (n the
// facade's record count) go to the facade's records and setParameter; the cascades only follow the
// sample rate. The sections of a cascade run fused per sample (the same results as section by section);
// transparent ones (unit gains) are skipped.
// Real time: construction and setSampleRate may allocate (the facade's own); processing and reset
// never allocate or lock. setParameter runs on the thread that changes parameters, under the facade's
// own rules for that.
class AmplifierModel final : public Vantor::ProgrammableSpecializedAudioProcessor<double>
{
public:
    using Model = AudioProcessorLite<double>;
    using Cascade = Vantor::Array<Vantor::VicanekFilter<double>>;

    // Takes over the three objects; the cascades hold at least one filter each.
    AmplifierModel (std::unique_ptr<Model> model, std::unique_ptr<Cascade> preEqualiser,
                    std::unique_ptr<Cascade> postEqualiser, double outputGain, float sampleRate);

    Model& getModel() noexcept { return *model; }
    const Cascade& getPreEqualiser() const noexcept { return *preEqualiser; }
    const Cascade& getPostEqualiser() const noexcept { return *postEqualiser; }
    double getOutputGain() const noexcept { return outputGain; }

protected:
    void prepareForSampleRate (float rate) override;
    void resetState() override;
    void parameterChanged (int index, float value) override;
    void renderMono (const double* in, double* out, int n) override;

private:
    std::unique_ptr<Model> model;
    std::unique_ptr<Cascade> preEqualiser;
    std::unique_ptr<Cascade> postEqualiser;
    double outputGain;
};
