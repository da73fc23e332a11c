#pragma once

#include "dsp-library/AudioProcessorLite.h"
#include "dsp-library/devices/ParametricPushPullPentodeCoupledStages.h"
#include "dsp-library/filters/FilterFactorizerWrapper.h"
#include "dsp-library/models/mesa-triple-crown/MesaTripleCrownFilters.h"
#include "dsp-library/models/peavey5150II/LeadTriodeLanes.h"
#include "dsp-library/triode/CathodeFollowerBypassedCathodeInputStage.h"
#include "dsp-library/triode/DynamicTriodeStage.h"
#include "dsp-library/triode/FullyBypassedCathodeTriodeStage.h"
#include "dsp-library/triode/UnbypassedCathodeTriodeStage.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace VantorLib
{
// The three-channel high-gain amplifier's orange and red channels: two solved triodes, a table
// triode and the cathode-follower input stage shared by both channels, each channel's own first
// interstage filter (gain, bright), tone stack (gain, bass, mids, treble, presence, volume) and
// power-amplifier filter (presence), a master level into a push-pull power stage with three pentode
// types; output x -0.02. Mono, no oversampling of its own. 23 parameters
// (ModelParameterTable::mesaTripleCrown; index 18, the master level, has no name). The input
// filter is built, retuned and reset but no chain runs it. The tone stacks are derived in
// tools/derivations/mesa-triple-crown.
//
// Real time: construction allocates and solves (message thread). renderMono, reset, setSampleRate
// and setParameter never allocate, lock or wait. setParameter may run on any thread, also while
// renderMono runs: knob filters take their sets through the wrappers' lock-free hand-over; the
// channel, master level, biases and pentode type are atomics that renderMono takes at the start of
// its next block. setSampleRate and reset belong to the rendering thread (or any thread while
// nothing renders); a rate that is not finite and positive is ignored (construction then uses 48 kHz).
//
// renderMono solves triodes 1 and 2 as two lanes of one Newton solve, a run apart, in the lanes'
// short-chain arithmetic (the same equations and stopping rule, reassociated), and the rest of the
// chain over runs, several elements to a pass; its output follows renderMonoSerial's, the chains
// processOrangeSample / processRedSample one sample at a time, to rounding (a few 1e-8 of the peak).
class MesaTripleCrown : public AudioProcessorLite<double>
{
public:
    enum Parameter
    {
        status,
        channelParameter,
        orangeGain,
        orangeBright,
        orangeBass,
        orangeMids,
        orangeTreble,
        orangePresence,
        orangePresenceStatus,
        orangeVolume,
        redGain,
        redBright,
        redBass,
        redMids,
        redTreble,
        redPresence,
        redPresenceStatus,
        redVolume,
        masterLevelParameter,
        biasMain,
        biasPush,
        biasPull,
        pentodesType,
        numModelParameters
    };

    static constexpr double outputGain = -0.02;
    static constexpr double masterScale = 0.02;
    static constexpr int numPentodeTypes = 3;

    using Interstage12OrangeWrapper = FilterFactorizerWrapper<double, MesaTripleCrownInterstage12Orange, 6>;
    using Interstage12RedWrapper = FilterFactorizerWrapper<double, MesaTripleCrownInterstage12Red, 6>;
    using TonestackOrangeWrapper = FilterFactorizerWrapper<double, MesaTripleCrownTonestackOrange, 4>;
    using TonestackRedWrapper = FilterFactorizerWrapper<double, MesaTripleCrownTonestackRed, 4>;
    using PowerAmpWrapper = FilterFactorizerWrapper<double, MesaTripleCrownLinearizedPowerAmp, 5>;

    explicit MesaTripleCrown (float sampleRate);
    ~MesaTripleCrown() override;

    void setSampleRate (float rate) override;
    void setParameter (std::int32_t index, float value) override;
    void reset() override;
    void renderMono (const double* input, double* output, std::int32_t numSamples) override;
    // The same with triodes 1 and 2 as DynamicTriodeStage objects, one sample at a time through the
    // chains below: the reference renderMono follows to rounding (tests, benchmark). Not to be mixed
    // with renderMono on one instance.
    void renderMonoSerial (const double* input, double* output, std::int32_t numSamples) noexcept;

    // One sample of each chain (without the output gain), on the serial stages.
    double processOrangeSample (double x) noexcept;
    double processRedSample (double x) noexcept;

    //==============================================================================================
    // Inspection (tests, tools; any thread while nothing renders).
    int getChannel() const noexcept { return channel; }
    double getMasterLevel() const noexcept { return masterLevel.load (std::memory_order_relaxed); }
    Interstage12OrangeWrapper& getInterstage12Orange() noexcept { return *interstage12Orange; }
    Interstage12RedWrapper& getInterstage12Red() noexcept { return *interstage12Red; }
    TonestackOrangeWrapper& getTonestackOrange() noexcept { return *tonestackOrange; }
    TonestackRedWrapper& getTonestackRed() noexcept { return *tonestackRed; }
    PowerAmpWrapper& getPowerAmpOrange() noexcept { return *powerAmpOrange; }
    PowerAmpWrapper& getPowerAmpRed() noexcept { return *powerAmpRed; }
    const MesaTripleCrownInputFilter& getInputFilter() const noexcept { return *inputFilter; }
    const MesaTripleCrownInterstage23OrangeRed& getInterstage23() const noexcept { return *interstage23; }
    const MesaTripleCrownInterstage34OrangeRed& getInterstage34() const noexcept { return *interstage34; }
    const FullyBypassedCathodeTriodeStage& getReferenceStage1() const noexcept { return *referenceStage1; }
    const FullyBypassedCathodeTriodeStage& getReferenceStage2() const noexcept { return *referenceStage2; }
    const UnbypassedCathodeTriodeStage& getTriode3() const noexcept { return *triode3; }
    const DynamicTriodeStage& getTriode1() const noexcept { return *triode1; }
    const DynamicTriodeStage& getTriode2() const noexcept { return *triode2; }
    const CathodeFollowerBypassedCathodeInputStage& getInputStage() const noexcept { return *inputStage; }
    ParametricPushPullPentodeCoupledStages& getPowerStage() noexcept { return *powerStage; }

    // Circuit values as built, and the rest states of triodes 1 and 2 (grid, plate, cathode, output).
    static const double triode1Circuit[10], triode2Circuit[10], triode3Circuit[9], inputStageCircuit[20];
    static const double powerStageHalfCircuit[11];
    static const double triode1Rest[4], triode2Rest[4];

private:
    static constexpr std::int32_t laneOffset = 32;

    void buildTubeStages();
    void buildFilterStages();
    void buildToneStacks();
    void destroyStages() noexcept;
    void applyRequests() noexcept;
    // The chain after triode 2 (interstage 2-3 to the power stage), for the selected channel.
    template<bool red>
    double processAfterTriode2 (double x, double level) noexcept;
    template<bool red>
    void renderRuns (const double* in, double* out, std::int32_t n) noexcept;
    template<bool red>
    void renderFilters (const double* in, double* out, std::int32_t n) noexcept;

    int channel = 0;
    double appliedRate = 48000.0;

    std::unique_ptr<MesaTripleCrownInputFilter> inputFilter;
    std::unique_ptr<Interstage12OrangeWrapper> interstage12Orange;
    std::unique_ptr<Interstage12RedWrapper> interstage12Red;
    std::unique_ptr<MesaTripleCrownInterstage23OrangeRed> interstage23;
    std::unique_ptr<MesaTripleCrownInterstage34OrangeRed> interstage34;
    std::unique_ptr<TonestackOrangeWrapper> tonestackOrange;
    std::unique_ptr<TonestackRedWrapper> tonestackRed;
    std::unique_ptr<PowerAmpWrapper> powerAmpOrange;
    std::unique_ptr<PowerAmpWrapper> powerAmpRed;
    std::unique_ptr<FullyBypassedCathodeTriodeStage> referenceStage1;
    std::unique_ptr<FullyBypassedCathodeTriodeStage> referenceStage2;
    std::unique_ptr<UnbypassedCathodeTriodeStage> triode3;
    std::unique_ptr<DynamicTriodeStage> triode1;
    std::unique_ptr<DynamicTriodeStage> triode2;
    std::unique_ptr<CathodeFollowerBypassedCathodeInputStage> inputStage;
    std::unique_ptr<ParametricPushPullPentodeCoupledStages> powerStage;
    // Triodes 1 and 2 as lanes 0 and 1 of one solve (lane 2 idle): what renderMono runs.
    std::unique_ptr<LeadTriodeLanes> solvedStages;

    double laneInput[laneOffset]; // triode 2's (triode 1 reads the block)
    double laneOutput[2][laneOffset];
    double idleLane[laneOffset];
    double tailBuffer[laneOffset]; // the filters' output, the power stage's input a run later

    // Requests from setParameter, taken by the render at its next block.
    std::atomic<int> requestedChannel{0};
    std::atomic<double> masterLevel{0.5};
    std::atomic<float> powerControls[4];
    std::atomic<unsigned> powerControlsPending{0};
};
} // namespace VantorLib
