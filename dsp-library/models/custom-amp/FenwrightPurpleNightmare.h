#pragma once

#include "dsp-library/AudioProcessorLite.h"
#include "dsp-library/core/HeapAlignedAVX.h"
#include "dsp-library/devices/CouplingHighPass.h"
#include "dsp-library/devices/ParametricPushPullPentodeCoupledStages.h"
#include "dsp-library/filters/FilterFactorizerWrapper.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareCleanCircuits.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareCrunchTonestack.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareFxLoopFilter.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareInputFilter.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareLeadCircuit.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareLeadTonestack.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmarePowerAmpReactive.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareTS.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace VantorLib
{
// An amplifier model with three circuit modes: the whole circuit, the preamp alone or the power
// section alone, each with its output gain. "Circuit Mode" picks one; renderMono runs it and scales.
// The mode is an atomic request read once per block, so a change from another thread takes effect
// at the next block and never tears the section from its gain.
template<typename T>
class AmpSimulatorProcessor : public AudioProcessorLite<T>
{
public:
    AmpSimulatorProcessor (float rate, std::int32_t numParameters) : AudioProcessorLite<T> (rate, numParameters) {}

    virtual void updateStages (const LoadModel&) {}
    virtual void renderPreamp (const T*, T*, std::int32_t) {}
    virtual void renderPowerSection (const T*, T*, std::int32_t) {}
    virtual void renderAll (const T* in, T* out, std::int32_t n)
    {
        renderPreamp (in, out, n);
        renderPowerSection (out, out, n);
    }

    // The section runs even for n < 1; then the block is scaled by its mode's gain.
    void renderMono (const T* in, T* out, std::int32_t n) override
    {
        const int mode = circuitMode.load (std::memory_order_relaxed);
        double gain = fullChainGain;
        if (mode == 1)
        {
            renderPreamp (in, out, n);
            gain = preampOnlyGain;
        }
        else if (mode == 2)
        {
            renderPowerSection (in, out, n);
            gain = powerSectionOnlyGain;
        }
        else
            renderAll (in, out, n);
        for (std::int32_t i = 0; i < n; ++i)
            out[i] = out[i] * gain;
    }

    // int(3 v) in single precision, the top count 3 folded into 2; 0, 1 or 2 select that mode, every
    // other count (v at or above 4/3, below -1/3) and NaN select mode 0. Compared, never converted, as
    // int() of a NaN or huge value is undefined.
    static int circuitModeOf (float v) noexcept
    {
        const float x = 3.0f * v;
        if (x >= 1.0f && x < 2.0f)
            return 1;
        if (x >= 2.0f && x < 4.0f)
            return 2;
        return 0;
    }
    void selectCircuitMode (int mode) noexcept { circuitMode.store (mode, std::memory_order_relaxed); }
    int getCircuitMode() const noexcept { return circuitMode.load (std::memory_order_relaxed); }
    double getOutputGain() const noexcept
    {
        const int m = getCircuitMode();
        return m == 1 ? preampOnlyGain : m == 2 ? powerSectionOnlyGain : fullChainGain;
    }

    double preampOnlyGain = 1.0, powerSectionOnlyGain = 0.001, fullChainGain = 0.001;

private:
    std::atomic<int> circuitMode{0};
};

// The custom two-channel amplifier with its built-in overdrive boost: boost, input filter, then the
// clean circuits or the five-triode crunch/lead circuit solved per sample (its tone stacks behind it),
// then block-wise the FX-loop filter, x 0.005, the reactive power-amp filter, the push-pull pentode
// stage and the second reactive filter. Mono, double precision, 26 parameters.
//
// Real time: construction allocates (stages, curve tables; off the audio thread). renderMono, reset
// and setParameter never allocate, lock or wait. setParameter may run on any thread, also during a
// render: the wrapped filters and the boost take their changes through their own lock-free hand-overs,
// the input filter switches between ready sets, and the switches and circuit pot values are atomic
// requests that the render applies at the start of its next block. setSampleRate and reset belong to
// the thread that renders; a rate that is not finite and positive is ignored.
class FenwrightPurpleNightmare final : public AmpSimulatorProcessor<double>, public HeapAlignedAVX
{
public:
    enum Parameter
    {
        status,
        channelParameter,
        boostStatus,
        boostGain,
        boostTone,
        boostVolume,
        cleanMode,
        cleanGain,
        cleanBass,
        cleanMid,
        cleanTreble,
        cleanVolume,
        leadModeParameter,
        leadGain,
        leadBass,
        leadMid,
        leadTreble,
        leadVolume,
        leadShift,
        masterSelect,
        master1,
        master2,
        sharp,
        rumble,
        sharpCap,
        circuitModeParameter,
        numModelParameters
    };

    template<typename F, int N>
    using Wrapper = FilterFactorizerWrapper<double, F, N>;
    using Reactive = Wrapper<FenwrightPurpleNightmarePowerAmpReactive, 10>;

    static const LoadModel operatingLoad;
    static const double powerStageHalfCircuit[11];

    explicit FenwrightPurpleNightmare (float sampleRate);
    ~FenwrightPurpleNightmare() override;

    void setSampleRate (float rate) override;
    void setParameter (std::int32_t index, float value) override;
    void reset() override;
    void updateStages (const LoadModel& load) override;
    void renderPreamp (const double* in, double* out, std::int32_t n) override;
    void renderPowerSection (const double* in, double* out, std::int32_t n) override;

    static double solveCleanInputSample (CleanInputCircuit& c, double x) noexcept
    {
        return VantorLib::solveCleanInputSample (c, x);
    }
    static double solveCleanOutputSample (CleanOutputCircuit& c, double x) noexcept
    {
        return VantorLib::solveCleanOutputSample (c, x);
    }
    static void solveLeadPreampSample (LeadPreampCircuit& c, double x) noexcept
    {
        VantorLib::solveLeadPreampSample (c, x);
    }

    //==============================================================================================
    // Inspection (tests, benchmarks; any thread while nothing renders).
    int getChannel() const noexcept { return channel.load (std::memory_order_relaxed); }
    int getLeadMode() const noexcept { return leadMode.load (std::memory_order_relaxed); }
    const CleanInputCircuit& getCleanInputCircuit() const noexcept { return cleanInputCircuit; }
    const CleanOutputCircuit& getCleanOutputCircuit() const noexcept { return cleanOutputCircuit; }
    const LeadPreampCircuit& getLeadCircuit() const noexcept { return leadCircuit; }
    Reactive& getPowerAmpReactivePre() noexcept { return *powerAmpReactivePre; }
    Reactive& getPowerAmpReactivePost() noexcept { return *powerAmpReactivePost; }
    Wrapper<FenwrightPurpleNightmareLeadTonestack, 4>& getLeadTonestack() noexcept { return *leadTonestack; }
    Wrapper<FenwrightPurpleNightmareCrunchTonestack, 6>& getCrunchTonestack() noexcept { return *crunchTonestack; }
    FenwrightPurpleNightmareTS& getBoost() noexcept { return boost; }
    // Newton iterations and solved samples since construction (the clean path counts both circuits).
    std::uint64_t getSolverIterations() const noexcept { return solverIterations; }
    std::uint64_t getSolvedSamples() const noexcept { return solvedSamples; }

private:
    void applyCircuitRequests() noexcept;
    void storeCleanValues() noexcept;

    std::atomic<int> channel{0};
    std::atomic<int> leadMode{1};
    FenwrightPurpleNightmareTS boost;
    std::unique_ptr<FenwrightPurpleNightmareInputFilter> inputFilter;
    std::unique_ptr<FenwrightPurpleNightmareFxLoopFilter> fxLoopFilter;
    std::unique_ptr<Wrapper<FenwrightPurpleNightmareCrunchTonestack, 6>> crunchTonestack;
    std::unique_ptr<Wrapper<FenwrightPurpleNightmareLeadTonestack, 4>> leadTonestack;
    std::unique_ptr<Reactive> powerAmpReactivePre;
    std::unique_ptr<Reactive> powerAmpReactivePost;
    CleanInputCircuit cleanInputCircuit;
    CleanOutputCircuit cleanOutputCircuit;
    LeadPreampCircuit leadCircuit;
    std::unique_ptr<ParametricPushPullPentodeCoupledStages> powerStage;
    CouplingHighPass cleanCouplingHighPass, crunchCouplingHighPass, leadCouplingHighPass;

    // Pot and switch values for the solver records, written by setParameter, copied in by the render.
    enum Request
    {
        brightRequest,
        cleanGainUpper,
        cleanGainLower,
        cleanBassValue,
        cleanMidValue,
        cleanTrebleUpper,
        cleanTrebleLower,
        cleanVolumeUpper,
        cleanVolumeLower,
        leadGainUpper,
        leadGainLower,
        requestCount
    };
    std::atomic<double> requests[requestCount];
    std::atomic<bool> requestsPending{false};

    std::uint64_t solverIterations = 0, solvedSamples = 0;
};
} // namespace VantorLib
