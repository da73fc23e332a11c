#pragma once

#include "dsp-library/AudioProcessorLite.h"
#include "dsp-library/devices/ParametricPushPullPentodeCoupledStages.h"
#include "dsp-library/filters/FilterFactorizerWrapper.h"
#include "dsp-library/models/peavey5150II/Peavey5150IIFXLoop.h"
#include "dsp-library/models/peavey5150II/Peavey5150IIInputFilter.h"
#include "dsp-library/models/peavey5150II/Peavey5150IIInterstage12Lead.h"
#include "dsp-library/models/peavey5150II/Peavey5150IIInterstage23Lead.h"
#include "dsp-library/models/peavey5150II/Peavey5150IIInterstage34Lead.h"
#include "dsp-library/models/peavey5150II/Peavey5150IIInterstage45Lead.h"
#include "dsp-library/models/peavey5150II/Peavey5150IIInterstage56Lead.h"
#include "dsp-library/models/peavey5150II/Peavey5150IILinearizedPowerAmpLead.h"
#include "dsp-library/models/peavey5150II/Peavey5150IITonestackLead.h"
#include "dsp-library/models/peavey5150II/LeadTriodeLanes.h"
#include "dsp-library/triode/CathodyneStage.h"
#include "dsp-library/triode/DynamicTriodeStage.h"
#include "dsp-library/triode/FullyBypassedCathodeTriodeStage.h"
#include "dsp-library/triode/UnbypassedCathodeTriodeStage.h"
#include "dsp-library/triode/UnbypassedCathodeWithLoadToGridFeedbackTriodeStage.h"

#include <atomic>
#include <memory>

namespace VantorLib
{
// The lead channel of a high-gain amplifier: input network, six triode stages with their coupling
// networks (the first carrying "Lead Gain"), a five-knob tone stack, a cathodyne, the effects-loop
// network, a seventh triode, the presence/resonance network and a push-pull pentode power stage,
// one sample at a time, scaled by a fixed output gain. 13 parameters (ModelParameterTable::peavey5150II).
//
// Real time: construction allocates and solves (message thread); renderMono, reset, setSampleRate and
// setParameter never allocate, lock or wait. setParameter may run on another thread than renderMono:
// the knobs publish their coefficient sets through the wrappers' lock-free hand-over, the power-stage
// controls through atomics that renderMono takes at its next block. setSampleRate and reset belong to
// the thread that renders (the owner serialises them with it). A rate that is not a positive finite
// number is ignored (construction falls back to 44.1 kHz).
//
// renderMono runs the three solved stages as lanes of one Newton solve, 32 samples apart
// (LeadTriodeLanes, in its short-chain arithmetic), and the rest of the chain element by element over
// runs, the three knob networks' sections as the lanes of one vector cascade; its output is that of
// renderMonoSerial, the chain as the stage objects run it one sample at a time, to rounding (bit for
// bit with the lanes in the stage's own arithmetic).
class Peavey5150II : public AudioProcessorLite<double>
{
public:
    static constexpr std::int32_t parameterCount = 13;
    static constexpr double outputGainValue = 0.000418;

    using GainWrapper = FilterFactorizerWrapper<double, Peavey5150IIInterstage12Lead, 8>;
    using TonestackWrapper = FilterFactorizerWrapper<double, Peavey5150IITonestackLead, 6>;
    using PowerAmpWrapper = FilterFactorizerWrapper<double, Peavey5150IILinearizedPowerAmpLead, 5>;

    explicit Peavey5150II (float sampleRate);
    ~Peavey5150II() override;

    void setSampleRate (float rate) override;
    void setParameter (std::int32_t index, float value) override;
    void reset() override;
    void renderMono (const double* in, double* out, std::int32_t n) override;
    // The same chain with the three solved stages as DynamicTriodeStage objects, one after the other:
    // the reference renderMono must equal bit for bit (tests, benchmark). Not to be mixed with
    // renderMono on one instance.
    void renderMonoSerial (const double* in, double* out, std::int32_t n) noexcept;

    // Inspection (tests, tools): the members as the chain uses them.
    const GainWrapper& getInterstage12() const noexcept { return *interstage12; }
    const TonestackWrapper& getTonestack() const noexcept { return *tonestack; }
    const PowerAmpWrapper& getPowerAmpFilter() const noexcept { return *powerAmpFilter; }
    const ParametricPushPullPentodeCoupledStages& getPowerStage() const noexcept { return *powerStage; }
    ParametricPushPullPentodeCoupledStages& getPowerStage() noexcept { return *powerStage; }
    const FullyBypassedCathodeTriodeStage& getStage1Reference() const noexcept { return *stage1Reference; }
    const FullyBypassedCathodeTriodeStage& getStage2Reference() const noexcept { return *stage2Reference; }
    const FullyBypassedCathodeTriodeStage& getStage4Reference() const noexcept { return *stage4Reference; }
    const UnbypassedCathodeTriodeStage& getStage3() const noexcept { return *stage3; }
    const UnbypassedCathodeTriodeStage& getStage5() const noexcept { return *stage5; }
    const UnbypassedCathodeWithLoadToGridFeedbackTriodeStage& getStage6() const noexcept { return *stage6; }
    const UnbypassedCathodeTriodeStage& getStage7() const noexcept { return *stage7; }
    const CathodyneStage& getPhaseInverter() const noexcept { return *phaseInverter; }
    const DynamicTriodeStage& getStage1() const noexcept { return *stage1; }
    const DynamicTriodeStage& getStage2() const noexcept { return *stage2; }
    const DynamicTriodeStage& getStage4() const noexcept { return *stage4; }
    LeadTriodeLanes& getSolvedStages() noexcept { return *solvedStages; }
    const Peavey5150IIInputFilter& getInputFilter() const noexcept { return *inputFilter; }
    const Peavey5150IIInterstage23Lead& getInterstage23() const noexcept { return *interstage23; }
    const Peavey5150IIInterstage34Lead& getInterstage34() const noexcept { return *interstage34; }
    const Peavey5150IIInterstage45Lead& getInterstage45() const noexcept { return *interstage45; }
    const Peavey5150IIInterstage56Lead& getInterstage56() const noexcept { return *interstage56; }
    const Peavey5150IIFXLoop& getFXLoop() const noexcept { return *fxLoop; }

    // The rest states of the three solved stages: grid, plate, cathode, output node (V).
    static const double stage1Rest[4], stage2Rest[4], stage4Rest[4];

private:
    void buildStages();
    void buildNetworks();
    void buildTonestack();
    void initialiseRestStates();
    void applyPowerStageChanges() noexcept;
    double processLeadSample (double x) noexcept;
    // renderMono's work: the solved stages as lanes laneOffset samples apart, the rest in runs.
    void renderLead (const double* in, double* out, std::int32_t n) noexcept;
    // Its two builds (the same operations): for AVX-512 (chosen where the solved stages use it) and
    // the baseline.
    void renderLeadAvx512 (const double* in, double* out, std::int32_t n) noexcept;
    void renderLeadRuns (const double* in, double* out, std::int32_t n) noexcept;
    // The chain after the third solved stage.
    double processAfterStage4 (double x) noexcept;

    int channel = 0;
    std::unique_ptr<GainWrapper> interstage12;
    std::unique_ptr<Peavey5150IIInterstage23Lead> interstage23;
    std::unique_ptr<Peavey5150IIInterstage34Lead> interstage34;
    std::unique_ptr<Peavey5150IIInterstage45Lead> interstage45;
    std::unique_ptr<Peavey5150IIInterstage56Lead> interstage56;
    std::unique_ptr<Peavey5150IIFXLoop> fxLoop;
    std::unique_ptr<Peavey5150IIInputFilter> inputFilter;
    std::unique_ptr<TonestackWrapper> tonestack;
    std::unique_ptr<PowerAmpWrapper> powerAmpFilter;
    std::unique_ptr<FullyBypassedCathodeTriodeStage> stage1Reference;
    std::unique_ptr<FullyBypassedCathodeTriodeStage> stage2Reference;
    std::unique_ptr<UnbypassedCathodeTriodeStage> stage3;
    std::unique_ptr<FullyBypassedCathodeTriodeStage> stage4Reference;
    std::unique_ptr<UnbypassedCathodeTriodeStage> stage5;
    std::unique_ptr<UnbypassedCathodeWithLoadToGridFeedbackTriodeStage> stage6;
    std::unique_ptr<CathodyneStage> phaseInverter;
    std::unique_ptr<UnbypassedCathodeTriodeStage> stage7;
    std::unique_ptr<DynamicTriodeStage> stage1;
    std::unique_ptr<DynamicTriodeStage> stage2;
    std::unique_ptr<DynamicTriodeStage> stage4;
    std::unique_ptr<ParametricPushPullPentodeCoupledStages> powerStage;
    // stage1, stage2 and stage4 as the lanes of one solve: what renderMono runs.
    std::unique_ptr<LeadTriodeLanes> solvedStages;
    double outputGain = outputGainValue;

    static constexpr std::int32_t laneOffset = 32;
    double laneInput[3][laneOffset];
    double laneOutput[3][laneOffset];
    // The power amplifier network's run (one run behind the tail).
    double powerInput[laneOffset];
    // The knob networks' sections as vector lanes (renderLead), in the solved stages' build.
    struct SectionLaneWork;
    std::unique_ptr<SectionLaneWork> sectionLaneWork;

    // Power-stage controls (bias main, push, pull, pentode type) from any thread, taken by renderMono.
    std::atomic<float> powerControls[4];
    std::atomic<unsigned> powerControlsPending{0};
};
} // namespace VantorLib
