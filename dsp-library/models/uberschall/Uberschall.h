#pragma once

#include "dsp-library/models/common/HighGainPowerStage.h"
#include "dsp-library/AudioProcessorLite.h"
#include "dsp-library/devices/ParametricPushPullPentodeCoupledStages.h"
#include "dsp-library/filters/FilterFactorizerWrapper.h"
#include "dsp-library/models/uberschall/DirectFilterHandOver.h"
#include "dsp-library/models/uberschall/UberschallFilters.h"
#include "dsp-library/triode/CathodeFollowerUnbypassedCathodeInputStage.h"
#include "dsp-library/triode/CathodyneStage.h"
#include "dsp-library/triode/FullyBypassedCathodeTriodeStage.h"
#include "dsp-library/triode/HalfBypassedCathodeTriodeStage.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace VantorLib
{
// The two-channel high-gain amplifier: a clean and a lead chain of triode stages and circuit-derived
// filters sharing the input filter, the first stage, the phase inverter and a push-pull power stage
// with three pentode types; output x 7.5e-4. Mono, no oversampling of its own; the render runs each
// chain stage by stage over chunks, bit-identical to the per-sample chains (processLeadSample).
// The knob networks are derived in tools/derivations/uberschall.
//
// Real time: construction allocates (stages, tables; off the audio thread). renderMono, reset and
// setParameter never allocate, lock or wait. setParameter may run on any thread, also concurrently
// with renderMono: wrapped filters and the clean first interstage filter take their new coefficients
// through lock-free hand-overs, and the channel, the biases and the pentode type are requests that
// the render applies at the start of its next block. setSampleRate and reset belong to the thread
// that renders (or to any thread while nothing renders); a rate that is not finite and positive is
// ignored.
class Uberschall final : public AudioProcessorLite<double>
{
public:
    enum Parameter
    {
        status,
        channelParameter,
        cleanGain,
        cleanBass,
        cleanMids,
        cleanTreble,
        cleanPresence,
        cleanVolume,
        leadGain,
        leadBass,
        leadMids,
        leadTreble,
        leadPresence,
        leadVolume,
        leadShape,
        biasMain,
        biasPush,
        biasPull,
        pentodesType,
        numModelParameters
    };

    static constexpr double outputGain = 7.5e-4;
    static constexpr int numPentodeTypes = 3;

    explicit Uberschall (float sampleRate);
    ~Uberschall() override;

    void setSampleRate (float rate) override;
    void setParameter (std::int32_t index, float value) override;
    void reset() override;
    void renderMono (const double* input, double* output, std::int32_t numSamples) override;

    // One sample of each chain, as renderMono plays them (without the output gain).
    double processLeadSample (double x) noexcept;
    double processCleanSample (double x) noexcept;

    //==============================================================================================
    // Inspection (tests; any thread while nothing renders).
    template<typename F, int N>
    using Wrapper = FilterFactorizerWrapper<double, F, N>;

    int getChannel() const noexcept { return channel; }
    int getRequestedChannel() const noexcept { return requestedChannel.load (std::memory_order_relaxed); }
    double getAppliedSampleRate() const noexcept { return appliedRate; }
    const FullyBypassedCathodeTriodeStage& getFirstStage() const noexcept { return *firstStage; }
    const FullyBypassedCathodeTriodeStage& getLeadSecondStage() const noexcept { return *leadSecondStage; }
    const HalfBypassedCathodeTriodeStage& getLeadThirdStage() const noexcept { return *leadThirdStage; }
    const CathodeFollowerUnbypassedCathodeInputStage& getLeadFollower() const noexcept { return *leadFollower; }
    const CathodyneStage& getPhaseInverter() const noexcept { return *phaseInverter; }
    const FullyBypassedCathodeTriodeStage& getCleanSecondStage() const noexcept { return *cleanSecondStage; }
    ParametricPushPullPentodeCoupledStages& getPowerStage() noexcept { return *powerStage; }
    const UberschallInputFilter& getInputFilter() const noexcept { return *inputFilter; }
    const DirectFilterHandOver<UberschallInterstage12Clean>& getInterstage12Clean() const noexcept
    {
        return *interstage12Clean;
    }
    Wrapper<UberschallInterstage12Lead, 6>& getInterstage12Lead() noexcept { return *interstage12Lead; }
    const UberschallInterstage23Lead& getInterstage23Lead() const noexcept { return *interstage23Lead; }
    const UberschallInterstage34Lead& getInterstage34Lead() const noexcept { return *interstage34Lead; }
    Wrapper<UberschallTonestackLead, 5>& getTonestackLead() noexcept { return *tonestackLead; }
    Wrapper<UberschallTonestackClean, 6>& getTonestackClean() noexcept { return *tonestackClean; }
    Wrapper<UberschallLinearizedPowerAmpClean, 7>& getPowerAmpClean() noexcept { return *powerAmpClean; }
    Wrapper<UberschallLinearizedPowerAmpLead, 7>& getPowerAmpLead() noexcept { return *powerAmpLead; }

    // The circuit values of the stages, as built.
    static const double firstStageCircuit[10];
    static const double leadSecondStageCircuit[10]; // [1] is replaced by Rout(first stage) + 68 kΩ
    static const double leadThirdStageCircuit[12];  // [1] is replaced by Rout(lead second stage)
    static const double leadFollowerCircuit[20];
    static const double phaseInverterCircuit[13];
    static const double cleanSecondStageCircuit[10]; // [1] is replaced by Rout(first stage)
    static const double powerStageHalfCircuit[11];

private:
    static constexpr int chunkSize = 256;

    void applyRequests() noexcept;
    void renderLead (const double* in, double* out, int n) noexcept;
    void renderClean (const double* in, double* out, int n) noexcept;

    double work[chunkSize], frontA[chunkSize], frontB[chunkSize], middleA[chunkSize], middleB[chunkSize];

    int channel = 0;
    double appliedRate;

    // Owned stages, created once by the constructor (construction order below).
    std::unique_ptr<FullyBypassedCathodeTriodeStage> firstStage;
    std::unique_ptr<FullyBypassedCathodeTriodeStage> leadSecondStage;
    std::unique_ptr<HalfBypassedCathodeTriodeStage> leadThirdStage;
    std::unique_ptr<CathodeFollowerUnbypassedCathodeInputStage> leadFollower;
    std::unique_ptr<CathodyneStage> phaseInverter;
    std::unique_ptr<FullyBypassedCathodeTriodeStage> cleanSecondStage;
    std::unique_ptr<ParametricPushPullPentodeCoupledStages> powerStage;
    std::unique_ptr<DirectFilterHandOver<UberschallInterstage12Clean>> interstage12Clean;
    std::unique_ptr<Wrapper<UberschallInterstage12Lead, 6>> interstage12Lead;
    std::unique_ptr<UberschallInterstage23Lead> interstage23Lead;
    std::unique_ptr<UberschallInterstage34Lead> interstage34Lead;
    std::unique_ptr<UberschallInputFilter> inputFilter;
    std::unique_ptr<Wrapper<UberschallLinearizedPowerAmpClean, 7>> powerAmpClean;
    std::unique_ptr<Wrapper<UberschallLinearizedPowerAmpLead, 7>> powerAmpLead;
    std::unique_ptr<Wrapper<UberschallTonestackLead, 5>> tonestackLead;
    std::unique_ptr<Wrapper<UberschallTonestackClean, 6>> tonestackClean;

    // Requests from setParameter, applied by the render (relaxed: each is one value).
    std::atomic<int> requestedChannel{0};
    HighGainPowerStage::Requests<numPentodeTypes> powerRequests;
};
} // namespace VantorLib
