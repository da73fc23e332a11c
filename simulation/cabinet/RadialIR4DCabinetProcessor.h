#pragma once

#include "core/common/Uncopyable.h"
#include "effects/FFTConvolver.h"
#include "effects/graph/SpecializedAudioProcessor.h"
#include "simulation/cabinet/IRCabinetProcessor.h"
#include "simulation/cabinet/RadialIRPosition.h"
#include "simulation/cabinet/RadialIRSet.h"
#include "simulation/cabinet/ResponseResampler.h"

#include <atomic>
#include <vector>

namespace Vantor
{
/** A microphone on a measured cabinet grid: the 16 grid responses around its position blended
    by their weights, played through the cabinet's correction response, converted from the grid's
    rate to the processing rate (and scaled by grid rate / processing rate), and convolved with the
    signal by an impulse-response cabinet stage with its filters, delay and level.
    A position change only marks the response stale; the response is built at the start of the
    next block on the thread that processes (or on reset), in buffers sized when the rate is set.
    Real time: construction, setCorrectionResponse, setSampleRate and setMaximumBlockSize allocate
    (not the audio thread, never during processing); position setters may run on any thread;
    processing, reset and building the response are wait-free and allocation-free. */
class RadialIR4DCabinetProcessor : public SpecializedAudioProcessor<float>, private Uncopyable
{
public:
    using IRHandler = RadialIRSet;

    /** set: shared, read-only, outlives the processor; null plays a unit impulse. */
    RadialIR4DCabinetProcessor (const IRHandler* set, float sampleRate, float side = 400.0f, float originX = 0.0f,
                                float originY = 0.0f);

    /** X and Y plain, -1..1 (Y = 1 the top edge of the square). */
    void setPosition (float x, float y) noexcept;
    void setZ (float z) noexcept;
    void setW (float w) noexcept;
    float getX() const noexcept;
    float getY() const noexcept;
    float getZ() const noexcept { return zValue.load (std::memory_order_relaxed); }
    float getW() const noexcept { return wValue.load (std::memory_order_relaxed); }

    /** The cabinet's correction (the grid's length at most); the response is rebuilt at once, so
        call it while this processor is not processing. Allocates. */
    void setCorrectionResponse (const float* samples, int length);

    /** Forms the response now; for the thread that processes, between blocks. */
    void rebuildResponse() noexcept;

    void setPhaseInverted (bool inverted) noexcept;
    bool isPhaseInverted() const noexcept { return phaseInverted.load (std::memory_order_relaxed); }

    IRCabinetProcessor<float, 1>& getStage() noexcept { return stage; }
    const IRHandler* getIRHandler() const noexcept { return set; }
    const RadialIRPosition& getGridPosition() const noexcept { return position; }
    /** The response handed to the stage by the last build, at the processing rate. */
    const float* getResponse() const noexcept { return played; }
    int getResponseLength() const noexcept { return playedLength; }
    /** Builds so far (for tests and benchmarks). */
    int getBuildCount() const noexcept { return builds; }
    bool isResponseStale() const noexcept { return stale.load (std::memory_order_acquire); }

    /** floor (ns x rate / grid rate) + 1 away from the grid's rate, else ns. */
    int responseLengthAt (float rate) const noexcept;

protected:
    void prepareForSampleRate (float rate) override;
    void prepareForBlockSize (int n) override;
    void resetState() override;
    void renderMono (const float* in, float* out, int n) override;

private:
    void sizeBuffers (float rate);

    const IRHandler* set;
    const float side, originX, originY;
    std::atomic<float> px, py, zValue{0.0f}, wValue{0.0f};
    std::atomic<bool> stale{true};
    std::atomic<bool> phaseInverted{false};
    RadialIRPosition position; // building thread only

    std::vector<float> gridResponse;      // ns, then the corrected response
    std::vector<float> resampledResponse; // at the processing rate
    const float* played = nullptr;
    int playedLength = 0;
    int builds = 0;

    IRCabinetProcessor<float, 1> stage;
    FFTConvolver<float, 1> correction;
    ResponseResampler resampler;
};
} // namespace Vantor
