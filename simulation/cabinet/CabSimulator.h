#pragma once

#include "effects/graph/ProgrammableSpecializedAudioProcessor.h"
#include "effects/graph/SpecializedAudioProcessorSplitterMerger.h"
#include "simulation/cabinet/CabinetHandler.h"
#include "simulation/cabinet/Kavro.h"
#include "simulation/cabinet/Lorvex4.h"

// Metadata keys of the cabinet stage, shared with the editor's cabinet views.
extern const char* const cabSimulatorIRPathKey;
extern const char* const cabSimulatorInternalCabinetKey;
extern const char* const cabSimulatorAmpLockKey;
extern const char* const cabSimulatorIRPath2Key;
extern const char* const cabSimulatorInternalCabinet2Key;
extern const char* const cabSimulatorCabsLinkDistanceKey;
extern const char* const cabSimulatorCabsLinkHPFKey;
extern const char* const cabSimulatorCabsLinkLPFKey;

/** The cabinet stage of one amplifier chain: two cabinets, each playing either a built-in cabinet
    through the microphone-position engine (Lorvex4) or a response file (Kavro), mixed by a balance.
    Every setting goes to the left and right processor of its cabinet alike; two splitter/mergers
    (left, right) hold the processors that play and mix them. Mono runs the left side only.
    A loader that refuses a file keeps what it played; the last such failure is kept in
    getLoadResult.
    Real time: construction (builds the process-wide catalogue the first time), metadata, rates and
    block sizes allocate (message thread; a new internal cabinet only while processing is
    suspended), and prepare every source, played or not; parameter changes, a slot's source switch
    included, allocate nothing and may come from any one thread at a time (the audio thread's too);
    processing is wait-free and allocation-free. */
class CabSimulator : public Vantor::ProgrammableSpecializedAudioProcessor<float>
{
public:
    using CabinetHandler = ::CabinetHandler;
    using BuiltInIR = ::BuiltInIR;

    enum Parameter
    {
        CabStatus,
        CabModel,
        CabMicX,
        CabMicY,
        CabMicZ,
        CabMicW,
        CabHPF,
        CabLPF,
        CabResonance,
        CabPhase,
        CabLevel,
        Cab2Model,
        Cab2MicX,
        Cab2MicY,
        Cab2MicZ,
        Cab2MicW,
        Cab2HPF,
        Cab2LPF,
        Cab2Resonance,
        Cab2Phase,
        Cab2Level,
        Balance,
        numParameters
    };

    explicit CabSimulator (float sampleRate);
    ~CabSimulator() override;

    /** Cabinet c (0, 1), side s (0 left, 1 right). */
    Vantor::Lorvex4& getInternalCabinet (int c, int s) noexcept { return internal[2 * c + s]; }
    Vantor::Kavro<float, 1, 1>& getExternalCabinet (int c, int s) noexcept { return external[2 * c + s]; }
    Vantor::SpecializedAudioProcessorSplitterMerger& getMerger (int s) noexcept
    {
        return s == 0 ? leftMerger : rightMerger;
    }

    /** The last failure of a loader to take a path the simulator handed it ("OK" until one fails). */
    const Vantor::Result& getLoadResult() const noexcept { return loadResult; }

protected:
    Vantor::Result validateMetadata (const Vantor::String& key, const Vantor::Variant& value) override;
    void parameterChanged (int index, float value) override;
    void metadataChanged (const Vantor::String& key, const Vantor::Variant& value) override;
    void prepareForSampleRate (float rate) override;
    void prepareForBlockSize (int n) override;
    void resetState() override;
    void renderMono (const float* in, float* out, int n) override;
    void renderStereo (const float* in1, const float* in2, float* out1, float* out2, int n) override;

private:
    void chooseSource (int cabinet, bool externalSource);
    void loadPath (int cabinet, const Vantor::Variant& value);
    void setInternal (int cabinet, int index, float value);
    void setExternal (int cabinet, int index, float value);
    template <typename Fn> void forEachSource (Fn&& fn);

    Vantor::Lorvex4 internal[4];
    Vantor::Kavro<float, 1, 1> external[4];
    Vantor::SpecializedAudioProcessorSplitterMerger leftMerger;
    Vantor::SpecializedAudioProcessorSplitterMerger rightMerger;
    Vantor::Result loadResult{true, "OK"};
};
