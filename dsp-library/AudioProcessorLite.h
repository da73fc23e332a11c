#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace VantorLib
{
// Tags that make the library's and the application's view of the model interface two distinct types
// over one implementation: library models derive from the library side, front classes from the
// application side, and a front is the only object that holds one of each.
struct LibrarySide
{
};
struct ApplicationSide
{
};

// The small processor interface of every DSP model: a sample rate, a maximum block size, a fixed set of
// parameter records and an active/bypass mode chosen by parameter 0 "Status". Each process entry point
// jumps through a stored function pointer, so switching mode rewrites three pointers and the block
// itself never tests the mode.
//
// Calling protocol: a caller stores the new sampleRate, maximumBlockSize or record value in the object
// first, then calls the matching notification with the same value (parameter indices outside
// 0..numParameters-1 are dropped by the caller).
//
// Real time: construction allocates the records; dispatch, trampolines and bypass copies are wait-free
// and allocation-free. setParameter may run on another thread than processing; each process call loads
// its pointer once, so a Status change takes effect at the next call.
template<typename T, typename Side = LibrarySide>
class AudioProcessorLite
{
public:
    using SampleType = T;

    static constexpr std::int32_t modeActive = 10;
    static constexpr std::int32_t modeBypass = 11;

    struct Parameter
    {
        std::int32_t id;
        const char* name;
        float value;
        float defaultValue;
    };

    using MonoFunction = void (*) (AudioProcessorLite*, const T*, T*, std::int32_t);
    using MonoToStereoFunction = void (*) (AudioProcessorLite*, const T*, T*, T*, std::int32_t);
    using StereoFunction = void (*) (AudioProcessorLite*, const T*, const T*, T*, T*, std::int32_t);

    AudioProcessorLite (const AudioProcessorLite&) = delete;
    AudioProcessorLite& operator= (const AudioProcessorLite&) = delete;

    virtual ~AudioProcessorLite() = default;

    virtual void processMono (const T* in, T* out, std::int32_t n)
    {
        processMonoFunction.load (std::memory_order_relaxed) (this, in, out, n);
    }
    virtual void processMonoToStereo (const T* in, T* outLeft, T* outRight, std::int32_t n)
    {
        processMonoToStereoFunction.load (std::memory_order_relaxed) (this, in, outLeft, outRight, n);
    }
    virtual void processStereo (const T* inLeft, const T* inRight, T* outLeft, T* outRight, std::int32_t n)
    {
        processStereoFunction.load (std::memory_order_relaxed) (this, inLeft, inRight, outLeft, outRight, n);
    }

    virtual void setSampleRate (float) {}
    virtual void setMaximumBlockSize (std::int32_t) {}
    virtual void setParameter (std::int32_t, float) {}
    virtual void reset() {}

    virtual void renderMono (const T*, T*, std::int32_t) {}
    virtual void renderMonoToStereo (const T*, T*, T*, std::int32_t) {}
    virtual void renderStereo (const T*, const T*, T*, T*, std::int32_t) {}

    virtual void bypassMono (const T* in, T* out, std::int32_t n)
    {
        for (std::int32_t i = 0; i < n; ++i)
            out[i] = in[i];
    }

    virtual void bypassMonoToStereo (const T* in, T* outLeft, T* outRight, std::int32_t n)
    {
        for (std::int32_t i = 0; i < n; ++i)
        {
            const T x = in[i];
            outLeft[i] = x;
            outRight[i] = x;
        }
    }

    virtual void bypassStereo (const T* inLeft, const T* inRight, T* outLeft, T* outRight, std::int32_t n)
    {
        for (std::int32_t i = 0; i < n; ++i)
        {
            outLeft[i] = inLeft[i];
            outRight[i] = inRight[i];
        }
    }

    // The Status rule: every model calls this for parameter 0 in its setParameter. At or above 0.5 the
    // model is active, below (or NaN) bypassed; repeating the current mode rewrites nothing.
    void applyStatus (float value) noexcept
    {
        const std::int32_t newMode = value >= 0.5f ? modeActive : modeBypass;
        if (newMode == mode)
            return;
        mode = newMode;
        const std::int32_t effectiveMode = modeOverride == modeActive ? newMode : modeOverride;
        if (effectiveMode == modeBypass)
        {
            processMonoFunction.store (&bypassMonoTrampoline, std::memory_order_relaxed);
            processMonoToStereoFunction.store (&bypassMonoToStereoTrampoline, std::memory_order_relaxed);
            processStereoFunction.store (&bypassStereoTrampoline, std::memory_order_relaxed);
        }
        else if (effectiveMode == modeActive)
            installRenderTrampolines();
    }

    static void renderMonoTrampoline (AudioProcessorLite* p, const T* in, T* out, std::int32_t n)
    {
        p->renderMono (in, out, n);
    }
    static void renderMonoToStereoTrampoline (AudioProcessorLite* p, const T* in, T* l, T* r, std::int32_t n)
    {
        p->renderMonoToStereo (in, l, r, n);
    }
    static void renderStereoTrampoline (AudioProcessorLite* p, const T* inL, const T* inR, T* l, T* r, std::int32_t n)
    {
        p->renderStereo (inL, inR, l, r, n);
    }
    static void bypassMonoTrampoline (AudioProcessorLite* p, const T* in, T* out, std::int32_t n)
    {
        p->bypassMono (in, out, n);
    }
    static void bypassMonoToStereoTrampoline (AudioProcessorLite* p, const T* in, T* l, T* r, std::int32_t n)
    {
        p->bypassMonoToStereo (in, l, r, n);
    }
    static void bypassStereoTrampoline (AudioProcessorLite* p, const T* inL, const T* inR, T* l, T* r, std::int32_t n)
    {
        p->bypassStereo (inL, inR, l, r, n);
    }

    float sampleRate;
    std::int32_t maximumBlockSize = 0;
    std::unique_ptr<Parameter[]> parameters;
    std::int32_t numParameters;
    std::int32_t modeOverride = modeActive;
    std::int32_t mode = modeActive;
    // Atomic (relaxed, one plain move on x86-64) because a Status change on the thread that changes the
    // parameter may overlap a process call on the audio thread.
    std::atomic<MonoFunction> processMonoFunction;
    std::atomic<MonoToStereoFunction> processMonoToStereoFunction;
    std::atomic<StereoFunction> processStereoFunction;
    static_assert (std::atomic<MonoFunction>::is_always_lock_free);

protected:
    AudioProcessorLite (float sampleRate, std::int32_t numParameters)
        : sampleRate (sampleRate),
          parameters (new Parameter[static_cast<std::size_t> (numParameters > 0 ? numParameters : 0)]),
          numParameters (numParameters)
    {
        for (std::int32_t i = 0; i < numParameters; ++i)
            parameters[i] = Parameter{-1, nullptr, 0.5f, 0.5f};
        installRenderTrampolines();
    }

private:
    void installRenderTrampolines() noexcept
    {
        processMonoFunction.store (&renderMonoTrampoline, std::memory_order_relaxed);
        processMonoToStereoFunction.store (&renderMonoToStereoTrampoline, std::memory_order_relaxed);
        processStereoFunction.store (&renderStereoTrampoline, std::memory_order_relaxed);
    }
};
} // namespace VantorLib

// The application side's view of the same interface: what the product's processor and the amplifier
// simulator hold, and what the front classes derive from.
template<typename T>
using AudioProcessorLite = VantorLib::AudioProcessorLite<T, VantorLib::ApplicationSide>;
