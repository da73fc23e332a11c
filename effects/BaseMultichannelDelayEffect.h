#pragma once

#include "effects/DelayLine.h"
#include "effects/graph/ProgrammableSpecializedAudioProcessor.h"

#include <atomic>

namespace Vantor
{
template <typename T, int Channels>
class BaseMultichannelDelayEffect;

/** A two-line echo: delay in milliseconds or as one of 21 note values of the tempo, feedback, dry
    and wet levels, and echoes that may ring out after it is switched off (the tail follows every
    change of delay, feedback and wet level, up to two minutes).

    Tempo-synchronised delays follow tempos down to lowestSyncedTempo (slower tempos use it); the
    lines' storage is reserved for the longest delay at that tempo when the rate is set, so a delay
    change never allocates. A change of the delay is handed to the audio thread, which retunes the
    lines at the start of its next block; levels cross threads as atomics.
    Real time: construction and setSampleRate allocate (not on the audio thread); processing,
    parameter changes and tempo changes never allocate or lock. */
template <>
class BaseMultichannelDelayEffect<double, 2> : public ProgrammableSpecializedAudioProcessor<double>
{
public:
    enum Parameter
    {
        Status,
        DelayTime,
        DelayTempo,
        BpmSync,
        Feedback,
        DryLevel,
        WetLevel,
        TailSpillover,
        numBaseParameters
    };

    static constexpr int noteValueCount = 21;
    static constexpr float lowestSyncedTempo = 30.0f;
    static constexpr float longestTailMs = 120000.0f;

    BaseMultichannelDelayEffect (const String& name, int parameterCount, float minimumMs, float maximumMs, float sampleRate);

    /** The delay the lines take at the next block (samples). */
    std::int32_t getDelaySamples() const noexcept { return delaySamples.load (std::memory_order_relaxed); }
    /** Samples of a note value for a normalised "Delay Tempo" at the current tempo and rate. */
    std::int32_t noteSamples (float normalisedTempo) const noexcept;
    const DelayLine<double>& getLine (int c) const noexcept { return lines[c]; }

    virtual bool interceptParameterChange (int index, float value) { return false; }

    /** For an owner whose delay never runs past longestMs and never follows the tempo (the reverb's
        short pre-stage): lines sized for that at any rate up to highestRate, instead of for the
        whole range and the slowest tempo's longest note. Delays keep reading what they read. Not
        during processing; before the first block. */
    void holdLinesFor (float longestMs);
    static constexpr float highestRate = 384000.0f;

protected:
    void setDelaySamples (std::int32_t n);
    void updateTailLength();
    /** At the start of every block, on the audio thread: the lines take the latest delay, and are
        cleared when a switch-off asked for it. True when they were cleared. */
    bool takeChanges() noexcept;
    /** Clears the lines at the audio thread's next block (a switch-off from another thread). */
    void requestClear() noexcept { clearRequested.store (true, std::memory_order_release); }

    void parameterChanged (int index, float value) override;
    void prepareForSampleRate (float rate) override;
    void resetState() override;
    void tempoChanged (float bpm) override;
    void modeWillChange (int newMode, bool immediate) override;

    DelayLine<double> lines[2];
    float noteValues[noteValueCount];
    std::atomic<double> feedback {0.5};
    std::atomic<double> wetLevel {0.5};
    std::atomic<double> dryLevel {1.0};
    std::atomic<bool> bpmSync {false};

private:
    void reserveLines();
    std::int32_t timeSamples (float normalisedTime) const noexcept;

    float maximumMs;
    float heldMs = 0.0f; // 0: lines for the whole range and the tempo's notes
    std::atomic<std::int32_t> delaySamples {0};
    std::atomic<std::int32_t> pendingDelay {-1};
    std::atomic<bool> clearRequested {false};
};
} // namespace Vantor
