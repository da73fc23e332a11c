/*
 * Runs two instances of one float processor and lets one be heard at a time, so a change of a
 * registered parameter fades in instead of jumping. A write to such a parameter only publishes to
 * its cell; the next render call takes it, sets it on the idle instance and runs both instances
 * until the fade length is reached, then swaps their roles. Other settings go to both instances at
 * once, which keeps them alike. Block size and sample rate have to be set before rendering for the
 * fade to be mixed at the right length.
 */
#include "effects/graph/SpecializedAudioProcessorCrossfader.h"

#include <cmath>

namespace Vantor
{
namespace
{
// max (0, ceilf (rate x milliseconds / 1000)), 0 when that is no int.
int fadeSamples (float rate, float milliseconds)
{
    return ProcessingDispatch::transitionSamplesSingle (milliseconds, rate);
}

// 1 / length; a zero length switches within one call rather than stepping by infinity.
float stepOf (int length)
{
    // With a step of 1, a zero-length fade has progress 0 on its first sample and 1 from the
    // second, and the swap follows in the same call.
    return length > 0 ? 1.0f / static_cast<float> (length) : 1.0f;
}

// Compares as the take step does: a NaN differs from everything.
bool differs (float a, float b)
{
    return !(a == b);
}
} // namespace

// Takes ownership of both instances, which must be built alike: name, counts, rate, shape and
// parameters are read from the first alone. fadeStep is computed from fadeLength, so fadeLength
// must be declared before it.
SpecializedAudioProcessorCrossfader::SpecializedAudioProcessorCrossfader (Instance* first, Instance* second,
                                                                          float fadeMs, int fadeCurve)
    : ProgrammableSpecializedAudioProcessor<float> (first->getName(), first->getNumParameters(),
                                                    first->getNumInputs(), first->getNumOutputs(),
                                                    first->getSampleRate()),
      curve (fadeCurve), fadeLength (fadeSamples (first->getSampleRate(), fadeMs)), fadeStep (stepOf (fadeLength)),
      fadeMilliseconds (fadeMs)
{
    // The slots are filled first because the change hooks of this class dereference both
    // instances.
    instances[0].reset (first);
    instances[1].reset (second);

    setMode (first->getMode(), true);
    setState (first->getState());
    setShape (first->getShape());

    for (int i = 0; i < first->getNumParameters(); ++i)
    {
        const auto* p = first->getParameter (i);
        defineParameter (i, p->name, p->defaultValue, p->description.range);
        // Both programs receive the whole description, then get their own owner pointer back;
        // otherwise they would point at the owner of the first instance's description.
        for (const Program* program : {&getCurrentProgram(), &getDefaultProgram()})
        {
            ParameterDescription& own = program->getParameterDescription (i);
            auto* owner = own.owner;
            own = p->description;
            own.owner = owner;
        }
    }
    first->getCurrentProgram().forEachMetadata ([this] (const ComponentMetadata& m) { defineMetadata (m.name, m.value); });
    // No cell is registered yet, so a value reaching parameterChanged from here goes straight to
    // both instances and starts no fade.
    applyAllParameters();
}

SpecializedAudioProcessorCrossfader::~SpecializedAudioProcessorCrossfader()
{
    instances[1 - currentIndex.load()].reset();
    instances[currentIndex.load()].reset();
}

// Registering an index twice has no effect. The list may grow here while rendering walks it
// without a lock, so register before processing starts.
void SpecializedAudioProcessorCrossfader::addCrossfadedParameter (int index)
{
    if (findCell (index) == nullptr)
        changes.add (new ConcurrentObject<ParameterChange> (index));
}

bool SpecializedAudioProcessorCrossfader::isShapeSupported (int shape)
{
    return getCurrent().isShapeSupported (shape);
}

ConcurrentObject<ParameterChange>* SpecializedAudioProcessorCrossfader::findCell (int index) const noexcept
{
    for (int i = 0; i < changes.size(); ++i)
        if (changes.getReference (i)->getIndex() == index)
            return changes.getReference (i);
    return nullptr;
}

bool SpecializedAudioProcessorCrossfader::acceptsParameterValue (int index, float value)
{
    return getCurrent().acceptsParameterValue (index, value);
}

Result SpecializedAudioProcessorCrossfader::validateMetadata (const String& key, const Variant& value)
{
    return getCurrent().validateMetadata (key, value);
}

// A published value is not heard until a render call takes it. Several writes before that collapse
// into the newest one, and writes during a fade wait until it has ended.
void SpecializedAudioProcessorCrossfader::parameterChanged (int index, float value)
{
    if (crossfadingEnabled)
        if (auto* cell = findCell (index))
            return cell->publish (value);
    instances[0]->setParameter (index, value);
    instances[1]->setParameter (index, value);
}

void SpecializedAudioProcessorCrossfader::parameterDefaultChanged (int index, float value)
{
    for (auto& instance : instances)
        instance->setParameterDefault (index, value);
}

void SpecializedAudioProcessorCrossfader::parameterRangeChanged (int index, const ParameterRange& range)
{
    for (auto& instance : instances)
        instance->setParameterRange (index, range);
}

void SpecializedAudioProcessorCrossfader::defaultsStored()
{
    for (auto& instance : instances)
        instance->storeAsDefaults();
}

void SpecializedAudioProcessorCrossfader::metadataChanged (const String& key, const Variant& value)
{
    for (auto& instance : instances)
        instance->setMetadata (key, value);
}

// The old rate must be read before the instances get the new one. For example, 480 samples at
// 48000 are 10 ms, which becomes 960 samples at 96000.
void SpecializedAudioProcessorCrossfader::prepareForSampleRate (float newRate)
{
    // The fade keeps its duration; rescaled from the last usable rate, else from the time it was built with.
    const float old = getCurrent().getSampleRate();
    float ms = static_cast<float> (fadeLength) / old * 1000.0f;
    // A zero old rate makes the division infinite or NaN; the negated test catches both.
    if (!(std::isfinite (old) && old > 0.0f && std::isfinite (ms)))
        ms = fadeMilliseconds;
    fadeLength = fadeSamples (newRate, std::fmax (0.0f, ms));
    fadeStep = stepOf (fadeLength);
    // The fading flag stays as it is, so a running fade starts over with the new length.
    fadePosition = 0;
    for (auto& instance : instances)
        instance->setSampleRate (newRate);
}

void SpecializedAudioProcessorCrossfader::prepareForBlockSize (int newSize)
{
    for (auto& instance : instances)
        instance->setMaximumBlockSize (newSize);
    const int capacity = ScratchChannels<float>::capacityFor (newSize);
    if (capacity > fadeBufferCapacity)
    {
        fadeBuffers.replaceAll (capacity);
        fadeBufferCapacity = capacity;
    }
}

// Waiting changes stay in their cells, and a running fade restarts from its beginning with both
// instances reset.
void SpecializedAudioProcessorCrossfader::resetState()
{
    for (auto& instance : instances)
        instance->reset();
    fadePosition = 0;
}

void SpecializedAudioProcessorCrossfader::tempoChanged (float bpm)
{
    for (auto& instance : instances)
        instance->setTempo (bpm);
}

void SpecializedAudioProcessorCrossfader::modeChanged (int newMode)
{
    for (auto& instance : instances)
        instance->setMode (newMode, true);
}

void SpecializedAudioProcessorCrossfader::stateChanged (int newState)
{
    for (auto& instance : instances)
        instance->setState (newState);
}

void SpecializedAudioProcessorCrossfader::shapeChanged (int newShape)
{
    for (auto& instance : instances)
        instance->setShape (newShape);
}

void SpecializedAudioProcessorCrossfader::takeChanges()
{
    if (!crossfadingEnabled || fading)
        return;
    Instance& current = getCurrent();
    Instance& idle = getIdle();
    for (int i = 0; i < changes.size(); ++i)
    {
        ParameterChange change;
        if (!changes.getReference (i)->take (change))
            continue;
        // Comparing with the heard instance means that writing the value already in use starts no
        // fade. Changes taken in the same call share one fade.
        if (differs (change.value, current.getParameterValue (change.index)))
        {
            idle.setParameter (change.index, change.value);
            fading = true;
        }
    }
    if (copyStateBeforeFade && fading)
        idle.copyStateFrom (current);
}

// Brings the outgoing instance to the new values before the swap, so both agree when the next
// change is compared. A zero length passes the test at position 0.
void SpecializedAudioProcessorCrossfader::endFadeIfComplete()
{
    if (fadePosition < fadeLength)
        return;
    Instance& current = getCurrent();
    Instance& idle = getIdle();
    for (int i = 0; i < changes.size(); ++i)
    {
        const int index = changes.getReference (i)->getIndex();
        const float value = idle.getParameterValue (index);
        if (differs (value, current.getParameterValue (index)))
            current.setParameter (index, value);
    }
    // The references above were bound before this store, so current still names the outgoing
    // instance afterwards.
    currentIndex.store (1 - currentIndex.load (std::memory_order_relaxed), std::memory_order_release);
    current.reset(); // the instance that was heard is now idle
    fading = false;
    fadePosition = 0;
}

// The callback receives an offset for the inputs only; the output pointers it gets are already
// shifted to the chunk.
template<typename Process>
void SpecializedAudioProcessorCrossfader::render (int numOut, float* const* outputs, int n, Process&& process)
{
    takeChanges();
    if (!fading)
        return process (getCurrent(), outputs, 0, n);

    if (fadeBufferCapacity == 0) // no block size announced: nothing to fade in, the change switches over
    {
        process (getCurrent(), outputs, 0, n);
        // The old instance stays heard until the position reaches the length: a 480-sample fade in
        // calls of 256 switches after the second call.
        fadePosition = ProcessingDispatch::advance (fadePosition, n);
    }
    // Blocks beyond the announced size run in chunks of the fade buffers rather than past their end.
    for (int start = 0; fadeBufferCapacity > 0 && start < n; start += fadeBufferCapacity)
    {
        const int length = n - start < fadeBufferCapacity ? n - start : fadeBufferCapacity;
        float* fadeOut[2] = {fadeBuffers[0], fadeBuffers[1]};
        float* chunkOut[2] = {outputs[0] + start, numOut > 1 ? outputs[1] + start : nullptr};
        // The idle instance runs first, into the fade buffers, because writing the output may
        // overwrite the input when both share memory.
        process (getIdle(), fadeOut, start, length);
        process (getCurrent(), chunkOut, start, length);
        // Progress is derived from the sample count for each chunk, so rounding does not build up
        // across chunks. At position 256 of 480 it starts near 0.533, reaches 1 after 224 samples
        // and is held there.
        const float position = static_cast<float> (fadePosition) * fadeStep;
        for (int k = 0; k < numOut; ++k)
            crossfadeWithCurve (chunkOut[k], fadeOut[k], length, fadeStep, curve, position);
        fadePosition = ProcessingDispatch::advance (fadePosition, length);
    }
    endFadeIfComplete();
}

void SpecializedAudioProcessorCrossfader::renderMono (const float* in, float* out, int n)
{
    // The address of out serves as a one-element array; with one output, render never reads a
    // second entry.
    render (1, &out, n, [in] (Instance& p, float* const* o, int at, int len) { p.processMono (in + at, o[0], len); });
}

void SpecializedAudioProcessorCrossfader::renderMonoToDual (const float* in, float* out1, float* out2, int n)
{
    float* outs[2] = {out1, out2};
    render (2, outs, n,
            [in] (Instance& p, float* const* o, int at, int len) { p.processMonoToDual (in + at, o[0], o[1], len); });
}

void SpecializedAudioProcessorCrossfader::renderMonoToStereo (const float* in, float* out1, float* out2, int n)
{
    float* outs[2] = {out1, out2};
    render (2, outs, n,
            [in] (Instance& p, float* const* o, int at, int len) { p.processMonoToStereo (in + at, o[0], o[1], len); });
}

void SpecializedAudioProcessorCrossfader::renderStereo (const float* in1, const float* in2, float* out1, float* out2,
                                                        int n)
{
    float* outs[2] = {out1, out2};
    render (2, outs, n,
            [in1, in2] (Instance& p, float* const* o, int at, int len)
            { p.processStereo (in1 + at, in2 + at, o[0], o[1], len); });
}

void SpecializedAudioProcessorCrossfader::renderDual (const float* in1, const float* in2, float* out1, float* out2,
                                                      int n)
{
    float* outs[2] = {out1, out2};
    render (2, outs, n,
            [in1, in2] (Instance& p, float* const* o, int at, int len)
            { p.processDual (in1 + at, in2 + at, o[0], o[1], len); });
}
} // namespace Vantor
