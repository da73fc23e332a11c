#pragma once

#include "dsp-library/AudioProcessorLite.h"
#include "dsp-library/devices/ParametricPushPullPentodeCoupledStages.h"
#include "dsp-library/filters/FilterFactorizerWrapper.h"
#include "dsp-library/filters/FilterParameterChangeSmoother.h"
#include "dsp-library/models/common/HighGainPowerStage.h"
#include "dsp-library/models/diezel/DiezelVH4Filters.h"
#include "dsp-library/models/peavey5150II/LeadTriodeLanes.h"
#include "dsp-library/triode/CathodeFollowerBypassedCathodeInputStage.h"
#include "dsp-library/triode/CathodeFollowerUnbypassedCathodeInputStage.h"
#include "dsp-library/triode/DynamicTriodeStage.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace VantorLib
{
// The four-knob two-channel high-gain amplifier: channels 2 and 3 share the input filter, the first
// triode, both cathode-follower input stages, the power-amplifier filter and a push-pull power stage
// with four pentode types; output x 0.005. The two gain knobs and the bright switch glide through
// parameter-change smoothers (one step per 44.1-48 kHz tick); tone stacks and the power-amplifier
// filter are wrapped. Mono, no oversampling of its own. Networks: tools/derivations/diezel.
//
// renderMono solves the three Newton triodes as lanes of one solve (the first triode a run ahead of
// the selected channel's second) and every other stage over runs; its output is bit for bit
// renderMonoSerial's, the per-sample chains on DynamicTriodeStage objects.
//
// Real time: construction allocates (stages, tables; off the audio thread). renderMono, reset and
// setParameter never allocate, lock or wait. setParameter may run on any thread, also concurrently
// with renderMono: smoothers take their targets as atomics and recompute on the audio thread,
// wrappers hand their coefficients over lock-free, and the channel, the biases and the pentode
// type are requests that the render applies at the start of its next block. setSampleRate and
// reset belong to the thread that renders (or to any thread while nothing renders); a rate that is
// not finite and positive is ignored.
class DiezelVH4 : public AudioProcessorLite<double>
{
public:
    enum Parameter
    {
        status,
        channelParameter,
        ch2Gain,
        ch2Bright,
        ch2Bass,
        ch2Mids,
        ch2Treble,
        ch2Volume,
        ch3Gain,
        ch3Bass,
        ch3Mids,
        ch3Treble,
        ch3Volume,
        masterVolume,
        presence,
        deep,
        biasMain,
        biasPush,
        biasPull,
        pentodesType,
        numModelParameters
    };

    static constexpr double outputGain = 0.005;
    static constexpr double powerStageDrive = 0.02;
    static constexpr int numPentodeTypes = 4;
    static constexpr float smootherTolerance = 0.001f, smootherStep = 0.01f;

    explicit DiezelVH4 (float sampleRate);
    ~DiezelVH4() override;

    void setSampleRate (float rate) override;
    void setParameter (std::int32_t index, float value) override;
    void reset() override;
    void renderMono (const double* input, double* output, std::int32_t numSamples) override;
    // The same one sample at a time through the chains below: the reference renderMono equals bit for
    // bit (tests, benchmark). Not to be mixed with renderMono on one instance.
    void renderMonoSerial (const double* input, double* output, std::int32_t numSamples) noexcept;

    // One sample of each chain (without the output gain), on the serial triode stages.
    double processChannel2Sample (double x) noexcept;
    double processChannel3Sample (double x) noexcept;

    //==============================================================================================
    // Inspection (tests; any thread while nothing renders).
    template<typename F>
    using Smoother = FilterParameterChangeSmoother<double, F>;
    template<typename F>
    using Wrapper = FilterFactorizerWrapper<double, F, 6>;

    int getChannel() const noexcept { return channel; }
    double getAppliedSampleRate() const noexcept { return appliedRate; }
    ParametricPushPullPentodeCoupledStages& getPowerStage() noexcept { return *powerStage; }
    DynamicTriodeStage& getTriode (int i) noexcept { return *(i == 0 ? triode1 : i == 1 ? triode2 : triode3); }
    const DiezelVH4InputFilter& getInputFilter() const noexcept { return *inputFilter; }
    Smoother<DiezelVH4Interstage12Channel2>& getInterstage12Channel2() noexcept { return *interstage12Channel2; }
    Smoother<DiezelVH4Interstage23Channel2>& getInterstage23Channel2() noexcept { return *interstage23Channel2; }
    Smoother<DiezelVH4Interstage12Channel3>& getInterstage12Channel3() noexcept { return *interstage12Channel3; }
    const DiezelVH4Interstage23Channel3& getInterstage23Channel3() const noexcept { return *interstage23Channel3; }
    Wrapper<DiezelVH4TonestackChannel2>& getTonestackChannel2() noexcept { return *tonestackChannel2; }
    Wrapper<DiezelVH4TonestackChannel3>& getTonestackChannel3() noexcept { return *tonestackChannel3; }
    Wrapper<DiezelVH4LinearizedPowerAmp>& getPowerAmp() noexcept { return *powerAmp; }

    // The circuit values of the stages, as built.
    static const double triode1Circuit[10], triode2Circuit[10], triode3Circuit[10];
    static const double bypassedInputCircuit[20], unbypassedInputCircuit[20];
    static const double powerStageHalfCircuit[11];
    static const double triodeRestStates[3][4];

private:
    static constexpr int runLength = 64;

    void applyRequests() noexcept;
    template<int ch>
    void renderRuns (const double* in, double* out, int n) noexcept;

    // The pipeline's runs: the two solved triodes' inputs and outputs, then the chain behind the second
    // triode: the first follower stage's output, the tone stack's, the power stage's input.
    double firstIn[runLength], secondIn[runLength], firstOut[runLength], secondOut[runLength];
    double follower[runLength], stacked[runLength], power[runLength];

    int channel = 0;
    double appliedRate;

    // Owned stages, created once by the constructor.
    std::unique_ptr<DiezelVH4InputFilter> inputFilter;
    std::unique_ptr<Smoother<DiezelVH4Interstage12Channel2>> interstage12Channel2;
    std::unique_ptr<Smoother<DiezelVH4Interstage23Channel2>> interstage23Channel2;
    std::unique_ptr<Smoother<DiezelVH4Interstage12Channel3>> interstage12Channel3;
    std::unique_ptr<DiezelVH4Interstage23Channel3> interstage23Channel3;
    std::unique_ptr<Wrapper<DiezelVH4TonestackChannel2>> tonestackChannel2;
    std::unique_ptr<Wrapper<DiezelVH4TonestackChannel3>> tonestackChannel3;
    std::unique_ptr<Wrapper<DiezelVH4LinearizedPowerAmp>> powerAmp;
    std::unique_ptr<DynamicTriodeStage> triode1, triode2, triode3;
    // Triodes 1, 2 and 3 as lanes 0, 1 and 2 of one solve: what renderMono runs.
    std::unique_ptr<LeadTriodeLanes> solvedStages;
    std::unique_ptr<CathodeFollowerBypassedCathodeInputStage> bypassedInput;
    std::unique_ptr<CathodeFollowerUnbypassedCathodeInputStage> unbypassedInput;
    std::unique_ptr<ParametricPushPullPentodeCoupledStages> powerStage;

    // Requests from setParameter, applied by the render (relaxed: each is one value).
    std::atomic<int> requestedChannel{0};
    HighGainPowerStage::Requests<numPentodeTypes> powerRequests;
};
} // namespace VantorLib
