#pragma once

#include "core/common/OwnedPointersArray.h"
#include "dsp-library/AudioProcessorLite.h"
#include "effects/graph/ProgrammableSpecializedAudioProcessor.h"
#include "framework/ParameterBinder.h"
#include "simulation/amp/AmplifierModel.h"
#include "simulation/amp/GorvathODModel.h"

#include <atomic>

// The amplifier stage of one channel: the overdrive, the fuzz and the heard amplifier model, in that
// order, in place. All six amplifier models stay built and receive their parameters all the time;
// "Amp Model", "OD Model" and "Fuzz Model" only repoint the stage that is heard, so a model chosen
// later plays with its current settings. A switch takes effect at the next block, without a
// crossfade: the output steps from one model's signal to the other's.
// Parameters: 0..5 selection and status, 6..12 the overdrive, 13..20 the fuzz, 21..107 the six
// amplifier blocks (each led by its status), routed through one binder per model.
// Real time: construction and setSampleRate allocate or redesign (never during processing).
// Processing and reset never allocate or lock. Parameters and setChildrenActive may run on another
// thread than processing: the heard stages are atomic pointers, the models' own switches atomic.
class AmpSimulator final : public Vantor::ProgrammableSpecializedAudioProcessor<double>
{
public:
    using AmplifierModel = ::AmplifierModel;
    using Fuzz = AudioProcessorLite<double>;

    static constexpr int numParameters = 108;
    static constexpr int numAmplifierModels = 6;

    enum Parameter
    {
        ODStatus,
        ODModel,
        FuzzStatus,
        FuzzModel,
        AmpStatus,
        AmpModel,
        firstOverdriveParameter = 6,
        firstFuzzParameter = 13,
        firstAmplifierParameter = 21
    };

    // The first index of each amplifier block (its status), and one past the last block.
    static constexpr int blockStart[numAmplifierModels + 1] = {21, 31, 40, 58, 74, 85, 108};

    explicit AmpSimulator (float sampleRate);
    ~AmpSimulator() override;

    // Switches the overdrive and the fuzz together (the stomp-box section); the amplifier models stay.
    void setChildrenActive (bool active);

    int getNumAmplifierModels() const noexcept { return amplifierModels.size(); }
    AmplifierModel& getAmplifierModel (int position) const noexcept { return *amplifierModels.getReference (position); }
    Vantor::GorvathODModel& getOverdrive() const noexcept { return *overdrives.getReference (0); }
    Fuzz& getFuzz() const noexcept { return *fuzzes.getReference (0); }

    int getCurrentAmplifierModelIndex() const noexcept;
    AmplifierModel* getCurrentAmplifierModel() const noexcept
    {
        return currentAmplifierModel.load (std::memory_order_acquire);
    }
    Vantor::GorvathODModel* getCurrentOverdrive() const noexcept
    {
        return currentOverdrive.load (std::memory_order_acquire);
    }
    Fuzz* getCurrentFuzz() const noexcept { return currentFuzz.load (std::memory_order_acquire); }

    const Vantor::ParameterBinder& getAmplifierBinding (int position) const noexcept
    {
        return amplifierBindings[position];
    }
    const Vantor::ParameterBinder& getOverdriveBinding() const noexcept { return overdriveBinding; }
    const Vantor::ParameterBinder& getFuzzBinding() const noexcept { return fuzzBinding; }

protected:
    void prepareForSampleRate (float rate) override;
    void resetState() override;
    void parameterChanged (int index, float value) override;
    void renderMono (const double* in, double* out, int n) override;

private:
    static void setFuzzModes (Fuzz& fuzz, int outerMode, int status) noexcept;

    Vantor::OwnedPointersArray<AmplifierModel> amplifierModels{numAmplifierModels};
    Vantor::OwnedPointersArray<Vantor::GorvathODModel> overdrives{1};
    Vantor::OwnedPointersArray<Fuzz> fuzzes{1};
    std::atomic<AmplifierModel*> currentAmplifierModel{nullptr};
    std::atomic<Vantor::GorvathODModel*> currentOverdrive{nullptr};
    std::atomic<Fuzz*> currentFuzz{nullptr};
    Vantor::ParameterBinder amplifierBindings[numAmplifierModels];
    Vantor::ParameterBinder overdriveBinding;
    Vantor::ParameterBinder fuzzBinding;
};
