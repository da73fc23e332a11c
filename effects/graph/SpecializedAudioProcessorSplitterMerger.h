#pragma once

#include "effects/graph/SpecializedAudioProcessor.h"
#include "effects/graph/TemporaryBufferHolder.h"

#include <atomic>

namespace Vantor
{
// Feeds one input to two slot processors and sums their outputs, each scaled by its slot's gain:
// output k = gains[0] x slot 0's output k + gains[1] x slot 1's output k. With one gain zero only the
// other slot runs (a zero-gain slot costs nothing); with both zero the selected slot still runs and the
// outputs are silent. The slots belong to the owner, who sets both before processing and calls
// updateRouting after writing the gains.
// Real time: setProcessor, setSampleRate and setMaximumBlockSize allocate or prepare the slots (owner's
// thread); processing is allocation-free; setGains/updateRouting may run beside the audio thread, whose
// call then uses either the former or the new routing.
class SpecializedAudioProcessorSplitterMerger : public SpecializedAudioProcessor<float>
{
public:
    SpecializedAudioProcessorSplitterMerger (int numInputs, int numOutputs, float sampleRate);

    // Passes on this block's rate, block size and tempo where set; mode, state and shape are not passed on.
    void setProcessor (int slot, AudioProcessor* processor);
    AudioProcessor* getProcessor (int slot) const noexcept { return processors[slot].load (std::memory_order_acquire); }

    void setGain (int slot, float gain) noexcept { gains[slot].store (gain, std::memory_order_relaxed); }
    float getGain (int slot) const noexcept { return gains[slot].load (std::memory_order_relaxed); }
    void updateRouting();
    int getSelectedSlot() const noexcept { return selectedSlot.load (std::memory_order_relaxed); }
    bool runsBoth() const noexcept;

    float getActiveLatency() override;

protected:
    void prepareForSampleRate (float newRate) override;
    void prepareForBlockSize (int newSize) override;
    void resetState() override;
    void tempoChanged (float bpm) override;

    void renderMono (const float* in, float* out, int n) override;
    void renderMonoToDual (const float* in, float* out1, float* out2, int n) override;
    void renderMonoToStereo (const float* in, float* out1, float* out2, int n) override;
    void renderStereo (const float* in1, const float* in2, float* out1, float* out2, int n) override;
    void renderDual (const float* in1, const float* in2, float* out1, float* out2, int n) override;

private:
    struct Routing;
    using Routine = void (*) (SpecializedAudioProcessorSplitterMerger&, int shape, const float* in1, const float* in2,
                              float* out1, float* out2, int n);

    // A slot may be re-pointed beside the audio thread: one pointer-sized store, read once per call.
    std::atomic<AudioProcessor*> processors[2] = {nullptr, nullptr};
    std::atomic<float> gains[2] = {0.5f, 0.5f};
    std::atomic<int> selectedSlot {0};
    TemporaryBufferHolder<float, 4> scratch {512};
    std::atomic<Routine> routines[5];
};
} // namespace Vantor
