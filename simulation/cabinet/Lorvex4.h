#pragma once

#include "effects/VicanekFilter.h"
#include "effects/graph/ProgrammableSpecializedAudioProcessor.h"
#include "effects/graph/SpecializedAudioProcessorCrossfader.h"
#include "simulation/cabinet/RadialIR4DCabinetProcessor.h"

#include <atomic>
#include <memory>

namespace Vantor
{
/** The internal cabinet: a microphone moved over a measured cabinet grid. Two voices (Core) sit
    under a crossfader; a change of the microphone's X, Y, Z or W reaches the idle voice through a
    lock-free hand-over cell at the start of the next block, where that voice builds its response,
    and the output fades to it over 200 ms; changes that arrive during a fade wait for its end.
    Every other parameter reaches both voices at once.
    Real time: construction, setCabinetIR, computeCabinetIR, setSampleRate and setMaximumBlockSize
    allocate (setCabinetIR only while processing is suspended); setParameter from one thread at a
    time beside the audio thread; processing, reset and the fades are wait-free and allocation-free. */
class Lorvex4 : public ProgrammableSpecializedAudioProcessor<float>
{
public:
    enum Parameter
    {
        Status,
        X,
        Y,
        Z,
        W,
        Resonance,
        HPF,
        Peak1Freq,
        Peak1Gain,
        Peak1Q,
        Peak2Freq,
        Peak2Gain,
        Peak2Q,
        Peak3Freq,
        Peak3Gain,
        Peak3Q,
        LPF,
        Delay,
        Phase,
        Level,
        Panning,
        LateReflections,
        numParameters
    };

    static constexpr float fadeMilliseconds = 200.0f;

    /** One voice: the microphone-position processor, three peaking filters after it and a pan
        between its two outputs. Real time: as Lorvex4; its position setters mark the response
        stale, and it builds at the start of its next block. */
    class Core : public ProgrammableSpecializedAudioProcessor<float>
    {
    public:
        Core (const RadialIR4DCabinetProcessor::IRHandler* set, float sampleRate);

        RadialIR4DCabinetProcessor& getRadialProcessor() noexcept { return radial; }
        const VicanekFilter<double>& getPeakingFilter (int i) const noexcept { return peaks[i]; }
        float getPan() const noexcept { return pan.load (std::memory_order_relaxed); }

    protected:
        void parameterChanged (int index, float value) override;
        void prepareForSampleRate (float rate) override;
        void prepareForBlockSize (int n) override;
        void resetState() override;
        void renderMono (const float* in, float* out, int n) override;
        void renderMonoToDual (const float* in, float* out1, float* out2, int n) override;
        void renderMonoToStereo (const float* in, float* out1, float* out2, int n) override;

    private:
        void redesignPeaksIfChanged() noexcept;

        RadialIR4DCabinetProcessor radial;
        VicanekFilter<double> peaks[3];
        // Peaking settings cross threads as values; the audio thread redesigns before its next block.
        std::atomic<float> peakFrequency[3], peakGain[3], peakQ[3];
        std::atomic<float> peakRate;
        std::atomic<bool> peaksChanged{true};
        std::atomic<float> pan{0.5f};
    };

    Lorvex4 (const RadialIR4DCabinetProcessor::IRHandler* set, float sampleRate);

    /** The cabinet's correction response (first min (length, ns) samples) for both voices, which
        rebuild their responses. Call while processing is suspended. */
    void setCabinetIR (const float* samples, int length);

    /** The correction of a cabinet response for the grid at a position (x, y through the ranges of
        "X" and "Y", z and w normalised): ns samples into out. */
    void computeCabinetIR (float* out, const float* samples, int count, float x, float y, float z, float w);

    SpecializedAudioProcessorCrossfader& getCrossfader() noexcept { return *crossfader; }
    Core& getCore (int i) noexcept { return *cores[i]; }
    const RadialIR4DCabinetProcessor::IRHandler* getIRHandler() const noexcept { return set; }

protected:
    void parameterChanged (int index, float value) override;
    void parameterRangeChanged (int index, const ParameterRange& range) override;
    void prepareForSampleRate (float rate) override;
    void prepareForBlockSize (int n) override;
    void resetState() override;
    void renderMono (const float* in, float* out, int n) override;
    void renderMonoToDual (const float* in, float* out1, float* out2, int n) override;

private:
    const RadialIR4DCabinetProcessor::IRHandler* set;
    Core* cores[2];
    std::unique_ptr<SpecializedAudioProcessorCrossfader> crossfader;
};
} // namespace Vantor
