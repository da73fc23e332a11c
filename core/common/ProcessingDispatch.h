#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>

namespace Vantor::ProcessingDispatch
{
// The mode machinery of the two processing bases, the DSP library's and the processing graph's: the
// per-object entry table, its binding by effective mode and shape, the channel-array, run-in, tail,
// mute and bypass forms, and the transition arithmetic. The two bases differ only in their public
// names and hooks; each instantiates these templates over its own class P.
// Real time: binding stores one pointer per entry (release), each call loads one (acquire); every
// form is allocation-free and wait-free (the tail uses 32 samples per channel on the stack).

enum Mode : std::int32_t
{
    active = 10,
    bypass = 11,
    mute = 12,
    runIn = 13,
    tail = 14
};

enum Shape : std::int32_t
{
    mono = 0,
    monoToTwoA = 1,
    monoToTwoB = 2,
    twoToTwoA = 3,
    twoToTwoB = 4
};

constexpr std::int32_t tailChunk = 32;
constexpr double defaultTransitionMilliseconds = 250.0;

// A count of samples, or 0 where the figure is not a finite, representable, positive count: a zero,
// negative or non-finite rate must not reach an undefined float-to-int conversion.
inline std::int32_t toSampleCount (double samples) noexcept
{
    return std::isfinite (samples) && samples > 0.0 && samples < 2147483647.0 ? static_cast<std::int32_t> (samples)
                                                                               : 0;
}

// ceil (rate x milliseconds / 1000), in double precision.
inline std::int32_t transitionSamples (double rate, double milliseconds) noexcept
{
    return toSampleCount (std::ceil (rate * milliseconds / 1000.0));
}

// The same duration at a new rate. A duration that the old figures cannot give (the old rate was zero,
// negative or not finite) falls back to the default transition.
inline std::int32_t rescaleTransition (std::int32_t length, float oldRate, float newRate) noexcept
{
    const double milliseconds = static_cast<double> (length) * 1000.0 / static_cast<double> (oldRate);
    const bool usable = std::isfinite (oldRate) && oldRate > 0.0f && std::isfinite (milliseconds) && milliseconds >= 0.0;
    return transitionSamples (newRate, usable ? milliseconds : defaultTransitionMilliseconds);
}

// ceilf (milliseconds x rate / 1000), in single precision.
inline std::int32_t transitionSamplesSingle (float milliseconds, float rate) noexcept
{
    return toSampleCount (static_cast<double> (std::ceil (milliseconds * rate / 1000.0f)));
}

// Saturates: a transition whose end state equals the current one keeps counting without overflow.
inline std::int32_t advance (std::int32_t position, std::int32_t n) noexcept
{
    if (n <= 0)
        return position;
    return n > 2147483647 - position ? 2147483647 : position + n;
}

// The mode that decides the bindings: the owner's mode, or the state while the mode is active.
inline std::int32_t effectiveMode (std::int32_t mode, std::int32_t state) noexcept
{
    return mode == active ? state : mode;
}

template<typename T>
inline void copy (const T* in, T* out, std::int32_t n) noexcept
{
    if (in == out)
        return;
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = in[i];
}

template<typename T>
inline void zero (T* out, std::int32_t n) noexcept
{
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = T (0);
}

template<typename T>
inline void accumulate (const T* in, T* out, std::int32_t n) noexcept
{
    for (std::int32_t i = 0; i < n; ++i)
        out[i] += in[i];
}

// The entry table of one sample type T of processor class P, with the fixed forms it can point to.
// P provides the kernels as member functions and the two channel indices through
// getInputChannel() and getOutputChannel().
template<typename P, typename T>
struct Entries
{
    using Channels = void (*) (P&, T**, T**, std::int32_t, std::int32_t, std::int32_t);
    using Mono = void (*) (P&, const T*, T*, std::int32_t);
    using Split = void (*) (P&, const T*, T*, T*, std::int32_t);
    using Pair = void (*) (P&, const T*, const T*, T*, T*, std::int32_t);

    using MonoKernel = void (P::*) (const T*, T*, std::int32_t);
    using SplitKernel = void (P::*) (const T*, T*, T*, std::int32_t);
    using PairKernel = void (P::*) (const T*, const T*, T*, T*, std::int32_t);

    std::atomic<Channels> channels{};
    std::atomic<Mono> shape0{};
    std::atomic<Split> shape1{};
    std::atomic<Split> shape2{};
    std::atomic<Pair> shape3{};
    std::atomic<Pair> shape4{};
    static_assert (std::atomic<Mono>::is_always_lock_free);

    Channels loadChannels() const noexcept { return channels.load (std::memory_order_acquire); }
    Mono load0() const noexcept { return shape0.load (std::memory_order_acquire); }
    Split load1() const noexcept { return shape1.load (std::memory_order_acquire); }
    Split load2() const noexcept { return shape2.load (std::memory_order_acquire); }
    Pair load3() const noexcept { return shape3.load (std::memory_order_acquire); }
    Pair load4() const noexcept { return shape4.load (std::memory_order_acquire); }

    // One form (render, bypass, mute, run-in or tail) over the five shapes.
    template<MonoKernel k0, SplitKernel k1, SplitKernel k2, PairKernel k3, PairKernel k4>
    struct Form
    {
        static void bind (Entries& e) noexcept
        {
            e.shape0.store (&call0, std::memory_order_release);
            e.shape1.store (&call1, std::memory_order_release);
            e.shape2.store (&call2, std::memory_order_release);
            e.shape3.store (&call3, std::memory_order_release);
            e.shape4.store (&call4, std::memory_order_release);
        }

    private:
        static void call0 (P& p, const T* in, T* out, std::int32_t n) { (p.*k0) (in, out, n); }
        static void call1 (P& p, const T* in, T* a, T* b, std::int32_t n) { (p.*k1) (in, a, b, n); }
        static void call2 (P& p, const T* in, T* a, T* b, std::int32_t n) { (p.*k2) (in, a, b, n); }
        static void call3 (P& p, const T* x, const T* y, T* a, T* b, std::int32_t n) { (p.*k3) (x, y, a, b, n); }
        static void call4 (P& p, const T* x, const T* y, T* a, T* b, std::int32_t n) { (p.*k4) (x, y, a, b, n); }
    };

    // The channel-array entries by shape, each calling the public (virtual) shape entry named here, so
    // that a sample-type bridge is honoured.
    template<MonoKernel e0, SplitKernel e1, SplitKernel e2, PairKernel e3, PairKernel e4>
    struct ChannelForm
    {
        static void bind (Entries& e, std::int32_t shape) noexcept
        {
            Channels c = &zeroChannels;
            switch (shape)
            {
            case Shape::mono: c = &call0; break;
            case monoToTwoA: c = &call1; break;
            case monoToTwoB: c = &call2; break;
            case twoToTwoA: c = &call3; break;
            case twoToTwoB: c = &call4; break;
            default: break;
            }
            e.channels.store (c, std::memory_order_release);
        }

    private:
        static void call0 (P& p, T** in, T** out, std::int32_t, std::int32_t, std::int32_t n)
        {
            (p.*e0) (in[p.getInputChannel()], out[p.getOutputChannel()], n);
        }
        static void call1 (P& p, T** in, T** out, std::int32_t, std::int32_t, std::int32_t n)
        {
            (p.*e1) (in[p.getInputChannel()], out[0], out[1], n);
        }
        static void call2 (P& p, T** in, T** out, std::int32_t, std::int32_t, std::int32_t n)
        {
            (p.*e2) (in[p.getInputChannel()], out[0], out[1], n);
        }
        static void call3 (P& p, T** in, T** out, std::int32_t, std::int32_t, std::int32_t n)
        {
            (p.*e3) (in[0], in[1], out[0], out[1], n);
        }
        static void call4 (P& p, T** in, T** out, std::int32_t, std::int32_t, std::int32_t n)
        {
            (p.*e4) (in[0], in[1], out[0], out[1], n);
        }
    };

    // Bypass: input i to output i below both counts; further outputs untouched.
    static void copyChannels (P&, T** in, T** out, std::int32_t numIn, std::int32_t numOut, std::int32_t n)
    {
        for (std::int32_t c = 0; c < numIn && c < numOut; ++c)
            copy (in[c], out[c], n);
    }
    // Mute, and any unknown shape: every output the call names is zeroed.
    static void zeroChannels (P&, T**, T** out, std::int32_t, std::int32_t numOut, std::int32_t n)
    {
        for (std::int32_t c = 0; c < numOut; ++c)
            zero (out[c], n);
    }

    // The five forms of one processor class, and the channel-array form, for this sample type.
    template<class Render, class Bypass, class Mute, class RunIn, class Tail, class ChannelArray>
    struct Forms
    {
        using Channel = ChannelArray;

        // False, nothing bound, for a value that is not a mode.
        static bool bindMode (Entries& e, std::int32_t mode) noexcept
        {
            switch (mode)
            {
            case active: Render::bind (e); return true;
            case bypass:
                Bypass::bind (e);
                e.channels.store (&copyChannels, std::memory_order_release);
                return true;
            case Mode::mute:
                Mute::bind (e);
                e.channels.store (&zeroChannels, std::memory_order_release);
                return true;
            case Mode::runIn: RunIn::bind (e); return true;
            case Mode::tail: Tail::bind (e); return true;
            default: return false;
            }
        }
    };
};

// Renews both types' bindings from mode, state and shape. Returns true when the channel-array entries
// were bound by shape, after which the caller runs its shape hook: that happens for an effective
// active, run-in or tail only, and never while the state itself is bypass or mute. Entering a run-in
// or tail restarts its position.
template<class DoubleForms, class FloatForms, typename P, typename Position>
bool updateBindings (Entries<P, double>& d, Entries<P, float>& f, std::int32_t mode, std::int32_t state,
                     std::int32_t shape, Position& transitionPosition) noexcept
{
    const std::int32_t effective = effectiveMode (mode, state);
    if (!DoubleForms::bindMode (d, effective))
        return false;
    FloatForms::bindMode (f, effective);
    if (effective == Mode::runIn || effective == Mode::tail)
        transitionPosition = 0;
    if (effective == bypass || effective == Mode::mute || state == bypass || state == Mode::mute)
        return false;
    DoubleForms::Channel::bind (d, shape);
    FloatForms::Channel::bind (f, shape);
    return true;
}

// Renews only the channel-array entries (a shape change).
template<class DoubleForms, class FloatForms, typename P>
void bindChannels (Entries<P, double>& d, Entries<P, float>& f, std::int32_t shape) noexcept
{
    DoubleForms::Channel::bind (d, shape);
    FloatForms::Channel::bind (f, shape);
}

// After a run-in or tail block: true when the state must now change to `after`.
template<typename Position>
bool transitionEnds (Position& position, std::int32_t n, std::int32_t length, std::int32_t after,
                     std::int32_t state) noexcept
{
    position = advance (position, n);
    return position >= length && after != state;
}

// Run-in: the kernel settles on the real signal, the outputs stay silent.
template<typename T, typename Kernel>
void runInOne (Kernel&& kernel, const T* in, T* out, std::int32_t n)
{
    kernel (in, out, n);
    zero (out, n);
}
template<typename T, typename Kernel>
void runInSplit (Kernel&& kernel, const T* in, T* a, T* b, std::int32_t n)
{
    kernel (in, a, b, n);
    zero (a, n);
    zero (b, n);
}
template<typename T, typename Kernel>
void runInPair (Kernel&& kernel, const T* x, const T* y, T* a, T* b, std::int32_t n)
{
    kernel (x, y, a, b, n);
    zero (a, n);
    zero (b, n);
}

// Tail: the dry signal passes, and what the kernel still emits on silence, in 32-sample chunks held on
// the stack (read and overwritten in place), is added at each chunk's position.
template<typename T, typename Kernel>
void tailOne (Kernel&& kernel, const T* in, T* out, std::int32_t n)
{
    copy (in, out, n);
    for (std::int32_t start = 0; start < n; start += tailChunk)
    {
        const std::int32_t length = n - start < tailChunk ? n - start : tailChunk;
        T scratch[tailChunk] = {};
        kernel (scratch, scratch, length);
        accumulate (scratch, out + start, length);
    }
}
template<typename T, typename Kernel>
void tailSplit (Kernel&& kernel, const T* in, T* a, T* b, std::int32_t n)
{
    copy (in, a, n);
    copy (in, b, n);
    for (std::int32_t start = 0; start < n; start += tailChunk)
    {
        const std::int32_t length = n - start < tailChunk ? n - start : tailChunk;
        T first[tailChunk] = {}, second[tailChunk] = {};
        kernel (first, first, second, length);
        accumulate (first, a + start, length);
        accumulate (second, b + start, length);
    }
}
template<typename T, typename Kernel>
void tailPair (Kernel&& kernel, const T* x, const T* y, T* a, T* b, std::int32_t n)
{
    copy (x, a, n);
    copy (y, b, n);
    for (std::int32_t start = 0; start < n; start += tailChunk)
    {
        const std::int32_t length = n - start < tailChunk ? n - start : tailChunk;
        T first[tailChunk] = {}, second[tailChunk] = {};
        kernel (first, second, first, second, length);
        accumulate (first, a + start, length);
        accumulate (second, b + start, length);
    }
}
} // namespace Vantor::ProcessingDispatch
