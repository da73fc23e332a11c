#pragma once

#include "core/common/OwnedPointersArray.h"
#include "core/common/ScratchChannels.h"
#include "core/common/ProcessingDispatch.h"
#include "effects/graph/ConcurrentObject.h"
#include "effects/graph/CrossfadeCurves.h"

#include <atomic>
#include <cmath>
#include <memory>

namespace Vantor
{
// Two instances of a small per-sample type P over samples of type T, heard one at a time, with the
// same hand-over, fade and swap as the graph's crossfader. P provides T processSample (T),
// T getParameter (int), setParameter (int, T), clear() and copyFrom (const P&). The owner builds both
// instances alike, calls setFade and prepare, then registers the crossfaded parameters.
// Real time: setFade, prepare and addCrossfadedParameter allocate (owner's thread, not during process);
// process is allocation-free and lock-free; setParameter may run on any thread that changes parameters.
template<typename P, typename T>
class ProcessorCrossfader
{
public:
    ProcessorCrossfader (P* first, P* second)
    {
        instances[0].reset (first);
        instances[1].reset (second);
    }

    virtual ~ProcessorCrossfader()
    {
        instances[1 - currentIndex.load()].reset();
        instances[currentIndex.load()].reset();
    }

    // Fade length max (0, ceilf (rate x milliseconds / 1000)); a length of 0 switches within one call.
    void setFade (float sampleRate, float milliseconds, int fadeCurve)
    {
        curve = fadeCurve;
        fadeLength = ProcessingDispatch::transitionSamplesSingle (milliseconds, sampleRate);
        fadeStep = fadeLength > 0 ? T (1) / static_cast<T> (fadeLength) : T (1);
        fadePosition = 0;
    }

    // Fade buffers for blocks of up to n samples (a power of two; they only grow).
    void prepare (int n)
    {
        const int capacity = ScratchChannels<T>::capacityFor (n);
        if (capacity > fadeBufferCapacity)
        {
            fadeBuffers.replaceAll (capacity);
            fadeBufferCapacity = capacity;
        }
    }

    void addCrossfadedParameter (int index)
    {
        if (findCell (index) == nullptr)
            changes.add (new ConcurrentObject<ParameterChange> (index));
    }

    // Publishes a crossfaded parameter; any other goes straight to both instances.
    void setParameter (int index, float value)
    {
        if (crossfadingEnabled)
            if (auto* cell = findCell (index))
                return cell->publish (value);
        instances[0]->setParameter (index, static_cast<T> (value));
        instances[1]->setParameter (index, static_cast<T> (value));
    }

    // Steps of one call, for owners with their own processing loop: take the waiting changes first,
    // and after the call's fade advance by its length (which swaps the instances once complete).
    void takeChanges()
    {
        if (!crossfadingEnabled || fading)
            return;
        P& current = getCurrent();
        P& idle = getIdle();
        for (int i = 0; i < changes.size(); ++i)
        {
            ParameterChange change;
            if (!changes.getReference (i)->take (change))
                continue;
            const T value = static_cast<T> (change.value);
            if (!(value == current.getParameter (change.index)))
            {
                idle.setParameter (change.index, value);
                fading = true;
            }
        }
        if (copyStateBeforeFade && fading)
            idle.copyFrom (current);
    }

    void advanceFade (int n)
    {
        fadePosition = ProcessingDispatch::advance (fadePosition, n);
        endFadeIfComplete();
    }

    T getFadeStart() const noexcept { return static_cast<T> (fadePosition) * fadeStep; }
    T getFadeStep() const noexcept { return fadeStep; }
    int getFadeBufferCapacity() const noexcept { return fadeBufferCapacity; }
    T* getFadeBuffer (int k) const noexcept { return fadeBuffers[k]; }

    void process (const T* in, T* out, int n)
    {
        takeChanges();
        P& current = getCurrent();
        if (!fading)
        {
            for (int i = 0; i < n; ++i)
                out[i] = current.processSample (in[i]);
            return;
        }
        P& idle = getIdle();
        const int chunk = fadeBufferCapacity > 0 ? fadeBufferCapacity : 1;
        for (int start = 0; start < n; start += chunk)
        {
            const int length = n - start < chunk ? n - start : chunk;
            T* faded = fadeBufferCapacity > 0 ? fadeBuffers[0] : nullptr;
            T one;
            if (faded == nullptr)
                faded = &one;
            for (int i = 0; i < length; ++i)
                faded[i] = idle.processSample (in[start + i]);
            for (int i = 0; i < length; ++i)
                out[start + i] = current.processSample (in[start + i]);
            crossfadeWithCurve (out + start, faded, length, fadeStep, curve, getFadeStart());
            fadePosition = ProcessingDispatch::advance (fadePosition, length);
        }
        advanceFade (0);
    }

    // Restarts a running fade; both instances cleared.
    void clear()
    {
        instances[0]->clear();
        instances[1]->clear();
        fadePosition = 0;
    }

    P& getCurrent() const noexcept { return *instances[currentIndex.load (std::memory_order_acquire)]; }
    P& getIdle() const noexcept { return *instances[1 - currentIndex.load (std::memory_order_acquire)]; }
    bool isFading() const noexcept { return fading; }
    int getFadeLength() const noexcept { return fadeLength; }
    int getFadePosition() const noexcept { return fadePosition; }

    bool crossfadingEnabled = true;
    bool copyStateBeforeFade = false;
    int curve = 0;

private:
    ConcurrentObject<ParameterChange>* findCell (int index) const noexcept
    {
        for (int i = 0; i < changes.size(); ++i)
            if (changes.getReference (i)->getIndex() == index)
                return changes.getReference (i);
        return nullptr;
    }

    void endFadeIfComplete()
    {
        if (fadePosition < fadeLength)
            return;
        P& current = getCurrent();
        P& idle = getIdle();
        for (int i = 0; i < changes.size(); ++i)
        {
            const int index = changes.getReference (i)->getIndex();
            const T value = idle.getParameter (index);
            if (!(value == current.getParameter (index)))
                current.setParameter (index, value);
        }
        currentIndex.store (1 - currentIndex.load (std::memory_order_relaxed), std::memory_order_release);
        current.clear();
        fading = false;
        fadePosition = 0;
    }

    // Fixed slots: a direct change reaches both instances while the audio thread swaps roles.
    std::unique_ptr<P> instances[2];
    std::atomic<int> currentIndex {0};
    OwnedPointersArray<ConcurrentObject<ParameterChange>> changes {16};
    bool fading = false;
    int fadeLength = 0;
    int fadePosition = 0;
    T fadeStep = T (1);
    ScratchChannels<T> fadeBuffers {2};
    int fadeBufferCapacity = 0;
};
} // namespace Vantor
