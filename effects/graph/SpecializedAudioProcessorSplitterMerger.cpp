/*
 * Render calls jump through a stored function pointer to one of two routines: one runs a single
 * slot straight into the outputs and scales it there, the other runs both slots into scratch and
 * sums them. updateRouting picks the routine from the gains and must follow a gain's change to or
 * from zero, because setGain alone alters only the scaling. Setup calls such as sample rate and
 * block size skip an empty slot, but processing needs the slots it runs to be filled.
 */
#include "effects/graph/SpecializedAudioProcessorSplitterMerger.h"

#include "effects/graph/VectorOperations.h"

namespace Vantor
{
// Both routines share the Routine signature, so a render method can call whichever is stored
// without testing the gains itself.
struct SpecializedAudioProcessorSplitterMerger::Routing
{
    using Self = SpecializedAudioProcessorSplitterMerger;

    // The public float entry of a shape; one-input shapes ignore in2, the mono shape out2.
    static void run (AudioProcessor& p, int shape, const float* in1, const float* in2, float* out1, float* out2, int n)
    {
        switch (shape)
        {
        case ChannelShape::Mono: p.processMono (in1, out1, n); break;
        case ChannelShape::MonoToDual: p.processMonoToDual (in1, out1, out2, n); break;
        case ChannelShape::MonoToStereo: p.processMonoToStereo (in1, out1, out2, n); break;
        case ChannelShape::Stereo: p.processStereo (in1, in2, out1, out2, n); break;
        default: p.processDual (in1, in2, out1, out2, n); break;
        }
    }

    // The gain is applied in place on the caller's buffers, so this path needs neither scratch nor
    // chunks. out2 is null for the mono shape and must be left alone there.
    static void single (Self& m, int shape, const float* in1, const float* in2, float* out1, float* out2, int n)
    {
        // Reading the index once keeps processor and gain on the same slot even if updateRouting
        // changes the selection meanwhile.
        const int slot = m.getSelectedSlot();
        run (*m.getProcessor (slot), shape, in1, in2, out1, out2, n);
        const float gain = m.getGain (slot);
        VectorOperations::multiplyFloats (gain, out1, n);
        if (shape != ChannelShape::Mono)
            VectorOperations::multiplyFloats (gain, out2, n);
    }

    // Slot 1 must see the untouched input after slot 0 has run, so both render into scratch and
    // the outputs are written last; out1 may therefore be the same buffer as in1. With gains 0.5
    // and 0.5, samples 0.8 and 0.4 become 0.4 + 0.2 = 0.6.
    static void both (Self& m, int shape, const float* in1, const float* in2, float* out1, float* out2, int n)
    {
        // One read per call gives both channels and all chunks the same pair of gains.
        const float gain0 = m.getGain (0), gain1 = m.getGain (1);
        const int two = shape != ChannelShape::Mono;
        // Blocks beyond the announced size run in chunks of the scratch instead of past its end.
        const int chunk = m.scratch.getCapacity();
        // With a capacity of 512, a block of 1200 samples runs as 512, 512 and 176.
        for (int start = 0; start < n; start += chunk)
        {
            const int len = n - start < chunk ? n - start : chunk;
            float* a1 = m.scratch.getBuffer (0);
            float* a2 = m.scratch.getBuffer (1);
            float* b1 = m.scratch.getBuffer (2);
            float* b2 = m.scratch.getBuffer (3);
            // One-input shapes pass a null in2, which has to stay null instead of being offset.
            const float* x2 = in2 == nullptr ? nullptr : in2 + start;
            run (*m.getProcessor (0), shape, in1 + start, x2, a1, a2, len);
            run (*m.getProcessor (1), shape, in1 + start, x2, b1, b2, len);
            VectorOperations::multiplyFloats (gain0, a1, len);
            VectorOperations::mixFloats (1.0f, gain1, a1, b1, out1 + start, len);
            if (two)
            {
                VectorOperations::multiplyFloats (gain0, a2, len);
                VectorOperations::mixFloats (1.0f, gain1, a2, b2, out2 + start, len);
            }
        }
    }
};

SpecializedAudioProcessorSplitterMerger::SpecializedAudioProcessorSplitterMerger (int numInputs, int numOutputs,
                                                                                  float sampleRate)
    : SpecializedAudioProcessor<float> (numInputs, numOutputs, sampleRate)
{
    updateRouting();
}

// The processor is set up before the release store publishes it, so a thread that loads the
// pointer with acquire sees it prepared. A null pointer empties the slot, and the processor that
// was there is not deleted.
void SpecializedAudioProcessorSplitterMerger::setProcessor (int slot, AudioProcessor* processor)
{
    if (processor != nullptr)
    {
        if (sampleRate > 0.0f)
            processor->setSampleRate (sampleRate);
        if (maximumBlockSize > 0)
            processor->setMaximumBlockSize (maximumBlockSize);
        if (tempo > 0.0f)
            processor->setTempo (tempo);
    }
    processors[slot].store (processor, std::memory_order_release);
}

void SpecializedAudioProcessorSplitterMerger::updateRouting()
{
    const float gain0 = getGain (0), gain1 = getGain (1);
    Routine routine = &Routing::both;
    if (gain0 == 0.0f || gain1 == 0.0f)
    {
        // Gains 0 and 0.5 select slot 1. When both are zero neither branch runs and the earlier
        // selection stays.
        if (gain0 != 0.0f)
            selectedSlot.store (0, std::memory_order_relaxed);
        else if (gain1 != 0.0f)
            selectedSlot.store (1, std::memory_order_relaxed);
        routine = &Routing::single;
    }
    // These release stores come after the selection is written, so a render call that acquires the
    // new routine also sees the slot chosen for it.
    for (auto& r : routines)
        r.store (routine, std::memory_order_release);
}

bool SpecializedAudioProcessorSplitterMerger::runsBoth() const noexcept
{
    // Entry 0 can answer for the others because updateRouting stores the same routine in each.
    return routines[0].load (std::memory_order_acquire) == &Routing::both;
}

float SpecializedAudioProcessorSplitterMerger::getActiveLatency()
{
    AudioProcessor* first = getProcessor (0);
    return first != nullptr ? first->getLatency() : 0.0f;
}

void SpecializedAudioProcessorSplitterMerger::prepareForSampleRate (float newRate)
{
    for (auto& slot : processors)
        if (auto* p = slot.load (std::memory_order_acquire))
            p->setSampleRate (newRate);
}

void SpecializedAudioProcessorSplitterMerger::prepareForBlockSize (int newSize)
{
    // This capacity is also the chunk length used when both slots run.
    scratch.setSize (newSize);
    for (auto& slot : processors)
        if (auto* p = slot.load (std::memory_order_acquire))
            p->setMaximumBlockSize (newSize);
}

void SpecializedAudioProcessorSplitterMerger::resetState()
{
    for (auto& slot : processors)
        if (auto* p = slot.load (std::memory_order_acquire))
            p->reset();
}

void SpecializedAudioProcessorSplitterMerger::tempoChanged (float bpm)
{
    for (auto& slot : processors)
        if (auto* p = slot.load (std::memory_order_acquire))
            p->setTempo (bpm);
}

void SpecializedAudioProcessorSplitterMerger::renderMono (const float* in, float* out, int n)
{
    // Each shape has its own entry, from 0 for mono to 4 for dual; channels a shape lacks are
    // passed as null.
    routines[0].load (std::memory_order_acquire) (*this, ChannelShape::Mono, in, nullptr, out, nullptr, n);
}

void SpecializedAudioProcessorSplitterMerger::renderMonoToDual (const float* in, float* out1, float* out2, int n)
{
    routines[1].load (std::memory_order_acquire) (*this, ChannelShape::MonoToDual, in, nullptr, out1, out2, n);
}

void SpecializedAudioProcessorSplitterMerger::renderMonoToStereo (const float* in, float* out1, float* out2, int n)
{
    routines[2].load (std::memory_order_acquire) (*this, ChannelShape::MonoToStereo, in, nullptr, out1, out2, n);
}

void SpecializedAudioProcessorSplitterMerger::renderStereo (const float* in1, const float* in2, float* out1,
                                                            float* out2, int n)
{
    routines[3].load (std::memory_order_acquire) (*this, ChannelShape::Stereo, in1, in2, out1, out2, n);
}

void SpecializedAudioProcessorSplitterMerger::renderDual (const float* in1, const float* in2, float* out1,
                                                          float* out2, int n)
{
    routines[4].load (std::memory_order_acquire) (*this, ChannelShape::Dual, in1, in2, out1, out2, n);
}
} // namespace Vantor
