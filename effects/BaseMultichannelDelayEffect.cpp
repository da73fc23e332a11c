/*
 * Turns the parameters of a two-channel delay into a delay in samples, a feedback, two levels and
 * a tail length. Parameter and tempo changes do not touch the delay lines directly:
 * setDelaySamples leaves the new delay in pendingDelay, a clear is left as a flag, and takeChanges
 * applies both to the lines. reserveLines provides the storage beforehand, and setDelaySamples
 * cuts each delay to what is reserved.
 */
#include "effects/BaseMultichannelDelayEffect.h"

#include <algorithm>
#include <cmath>

namespace Vantor
{
namespace
{
// Fractions of a whole note in groups of three, triplet, straight and dotted, such as 1/48, 1/32
// and 3/64. The last entry is the longest, and reserveLines relies on that.
constexpr float noteFractions[21] = {1.0f / 48, 1.0f / 32, 3.0f / 64, 1.0f / 24, 1.0f / 16, 3.0f / 32, 1.0f / 12,
                                     1.0f / 8,  3.0f / 16, 1.0f / 6,  1.0f / 4,  3.0f / 8,  1.0f / 3,  1.0f / 2,
                                     3.0f / 4,  2.0f / 3,  1.0f,      3.0f / 2,  4.0f / 3,  2.0f,      3.0f};
} // namespace

BaseMultichannelDelayEffect<double, 2>::BaseMultichannelDelayEffect (const String& name, int parameterCount, float minimumMs,
                                                                     float maximumMs, float sampleRate)
    : ProgrammableSpecializedAudioProcessor<double> (name, parameterCount, 2, 2, sampleRate), maximumMs (maximumMs)
{
    for (auto& line : lines)
    {
        line.setSampleRate (sampleRate);
        line.setDelay (DelayLine<double>::fromFloat (std::ceil (double (maximumMs) * double (sampleRate) / 1000.0)),
                       DelayLine<double>::samples);
    }
    // Must come before applyAllParameters, since setDelaySamples limits a delay to the storage
    // already reserved.
    reserveLines();
    std::copy (std::begin (noteFractions), std::end (noteFractions), noteValues);
    const ParameterRange unit (0.0f, 1.0f);
    defineParameter (Status, "Status", 1.0f, unit);
    defineParameter (DelayTime, "Delay Time", 0.5f, ParameterRange (minimumMs, maximumMs));
    defineParameter (DelayTempo, "Delay Tempo", 0.5f, unit);
    defineParameter (BpmSync, "BPM Sync", 0.0f, unit);
    defineParameter (Feedback, "Feedback", 0.5f, unit);
    defineParameter (DryLevel, "Dry Level", 1.0f, unit);
    defineParameter (WetLevel, "Wet Level", 0.5f, unit);
    defineParameter (TailSpillover, "Tail Spillover", 0.0f, unit);
    delaySamples = lines[0].getDelaySamples();
    applyAllParameters();
}

void BaseMultichannelDelayEffect<double, 2>::holdLinesFor (float longestMs)
{
    // A waiting delay is put into the old lines first, so that the fresh ones take it over below.
    takeChanges();
    heldMs = std::max (longestMs, 0.0f);
    // Sized at highestRate rather than the current rate, so that reserveLines asks for no more
    // than this at any rate up to it.
    const auto held = DelayLine<double>::fromFloat (std::ceil (double (heldMs) * double (highestRate) / 1000.0)) + 2;
    for (auto& line : lines)
    {
        const std::int32_t n = line.getDelaySamples();
        DelayLine<double> fresh (std::max (held, n), line.getSampleRate());
        fresh.setDelay (n, DelayLine<double>::samples);
        line = std::move (fresh);
    }
    reserveLines();
}

void BaseMultichannelDelayEffect<double, 2>::reserveLines()
{
    if (heldMs > 0.0f)
    {
        // Once a held length is set, it alone decides the storage; setDelaySamples shortens a
        // delay that would not fit.
        const auto held = std::int64_t (std::ceil (double (heldMs) * double (getSampleRate()) / 1000.0)) + 2;
        for (auto& line : lines)
            line.reserveStorage (held);
        return;
    }
    // The longest delay is three whole notes at the lowest tempo followed, or the longest time.
    const double wholeNoteMs = 60000.0 / double (lowestSyncedTempo) * 4.0;
    const double longestMs = std::max (double (noteFractions[20]) * wholeNoteMs, double (maximumMs));
    const auto longest = std::int64_t (std::ceil (longestMs * double (getSampleRate()) / 1000.0)) + 2;
    for (auto& line : lines)
        line.reserveStorage (longest);
}

std::int32_t BaseMultichannelDelayEffect<double, 2>::timeSamples (float normalisedTime) const noexcept
{
    const float ms = getParameterRange (DelayTime).convertFrom0to1WithTaper (normalisedTime);
    return DelayLine<double>::fromFloat (std::ceil (ms * getSampleRate() / 1000.0f));
}

std::int32_t BaseMultichannelDelayEffect<double, 2>::noteSamples (float v) const noexcept
{
    // Splits 0 .. 1 into 21 equal steps: 0.5 gives 10.5, so index 10, a quarter note. Exactly 1
    // gives 21 and is pulled back to the last entry; a non-finite value selects the first.
    int index = int (21.0f * (std::isfinite (v) ? std::clamp (v, 0.0f, 1.0f) : 0.0f));
    if (index >= noteValueCount)
        index = noteValueCount - 1;
    const float tempo = std::max (getTempo(), lowestSyncedTempo);
    // Four beats: at 120 beats per minute a whole note lasts 2000 ms, so a quarter note is 500 ms,
    // or 24000 samples at 48 kHz.
    const float wholeNoteMs = 60000.0f / tempo * 4.0f;
    return DelayLine<double>::fromFloat (std::ceil (double (noteValues[index]) * double (wholeNoteMs) * double (getSampleRate()) / 1000.0));
}

void BaseMultichannelDelayEffect<double, 2>::setDelaySamples (std::int32_t n)
{
    // The cut to the reserved storage is what lets takeChanges set the delay without allocating.
    n = std::min (n, lines[0].getLongestReservedDelay());
    // This copy serves the tail length at once, while the lines keep their old delay until
    // takeChanges runs.
    delaySamples.store (n, std::memory_order_relaxed);
    pendingDelay.store (n, std::memory_order_release);
    updateTailLength();
}

bool BaseMultichannelDelayEffect<double, 2>::takeChanges() noexcept
{
    // The exchange reads and empties the slot in one step, with -1 meaning nothing waits. Of
    // several delays set between two calls, only the last is applied.
    const std::int32_t n = pendingDelay.exchange (-1, std::memory_order_acquire);
    if (n >= 0)
        for (auto& line : lines)
            line.setDelay (n, DelayLine<double>::samples); // within the reserved storage: no allocation
    if (! clearRequested.exchange (false, std::memory_order_acquire))
        return false;
    for (auto& line : lines)
        line.clear();
    return true;
}

void BaseMultichannelDelayEffect<double, 2>::updateTailLength()
{
    const float rate = getSampleRate();
    const float delayMs = std::max (float (delaySamples.load (std::memory_order_relaxed)) / rate * 1000.0f, 0.0f);
    const float f = getParameterValue (Feedback) * 0.99f;
    float level = float (wetLevel.load (std::memory_order_relaxed));
    float count = 1.0f;
    // Counts repeats until the level is down to 0.000001 (-120 dB). The factor 0.99 keeps f below
    // 1 at full feedback, so the loop ends. With a level of 0.5 and feedback 0.5, f is 0.495 and
    // count reaches 20; a 500 ms delay then gives 20 x 500 x 4 = 40000 ms before the limit.
    while (level > 0.000001f)
    {
        level *= f;
        count += 1.0f;
    }
    const float tail = std::min (count * delayMs * 4.0f, longestTailMs);
    setTransition (std::isfinite (tail) ? tail : 0.0f, ProcessingMode::Bypass, false);
}

void BaseMultichannelDelayEffect<double, 2>::parameterChanged (int index, float v)
{
    // A true result ends the handling here, so none of the state below changes for that parameter.
    if (interceptParameterChange (index, v))
        return;
    switch (index)
    {
        case Status:
            if (v >= 0.5f)
                setState (ProcessingMode::Active);
            else if (getParameterValue (TailSpillover) >= 0.5f)
                setState (ProcessingMode::Tail);
            else
            {
                // The audio thread may still be inside a block: it clears the lines itself.
                setState (ProcessingMode::Bypass);
                requestClear();
            }
            break;
        case DelayTime:
            if (! bpmSync)
                setDelaySamples (timeSamples (v));
            break;
        case DelayTempo:
            if (bpmSync)
                setDelaySamples (noteSamples (v));
            break;
        case BpmSync:
            bpmSync = v >= 0.5f;
            // Read from the stored parameters, because moves of the time or tempo control that was
            // not in use were ignored until now.
            setDelaySamples (bpmSync ? noteSamples (getParameterValue (DelayTempo)) : timeSamples (getParameterValue (DelayTime)));
            break;
        case Feedback:
            feedback = v;
            updateTailLength();
            break;
        case DryLevel:
            dryLevel = getParameterRange (DryLevel).convertFrom0to1WithTaper (v);
            break;
        case WetLevel:
            wetLevel = getParameterRange (WetLevel).convertFrom0to1WithTaper (v);
            updateTailLength();
            break;
        default:
            break;
    }
}

void BaseMultichannelDelayEffect<double, 2>::prepareForSampleRate (float rate)
{
    // Not during processing: a waiting delay change is taken here, then kept in milliseconds.
    takeChanges();
    for (auto& line : lines)
        line.setSampleRate (rate);
    reserveLines();
    // The lines now hold a different sample count for the same time. It is copied straight from
    // them, with no pending delay, since they already use it.
    delaySamples = lines[0].getDelaySamples();
    updateTailLength();
}

void BaseMultichannelDelayEffect<double, 2>::resetState()
{
    // The clear is requested and then taken in the same call, so the lines are empty on return.
    // This touches them directly and must not run beside processing.
    requestClear();
    takeChanges();
}

void BaseMultichannelDelayEffect<double, 2>::tempoChanged (float)
{
    if (bpmSync)
        setDelaySamples (noteSamples (getParameterValue (DelayTempo)));
}

void BaseMultichannelDelayEffect<double, 2>::modeWillChange (int newMode, bool immediate)
{
    if (newMode != ProcessingMode::Bypass)
        return;
    // With spillover on, a bypass that is not immediate becomes Tail and the lines keep their
    // content; otherwise they are to be cleared, so that old echoes do not sound when the effect
    // is switched on again.
    if (getParameterValue (TailSpillover) >= 0.5f && ! immediate)
        setState (ProcessingMode::Tail);
    else
        requestClear();
}
} // namespace Vantor
