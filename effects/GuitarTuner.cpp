/*
 * Feeds the first channel to the tuner's accumulator on both the audible and the muted paths, then
 * copies the input through or writes silence. The accumulator's last result is a frequency
 * relative to the sample rate, so the reading methods multiply it by the rate to get Hz before
 * looking up a note. Those methods work on demand from that last result, and only
 * getSmoothedDeviation keeps a state of its own between calls.
 */
#include "effects/GuitarTuner.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vantor
{
GuitarTuner::GuitarTuner (const String& name, float sampleRate)
    : ProgrammableSpecializedAudioProcessor<double> (name, numParameters, 2, 2, sampleRate),
      tuner (2, 4096, sampleRate, 1024, 220.0f), smoothingSampleRate (sampleRate)
{
    setSmoothing (800.0);
    defineParameter (Status, "Status", 1.0f, ParameterRange (0.0f, 1.0f));
    defineParameter (Mute, "Mute", 0.0f, ParameterRange (0.0f, 1.0f));
    defineParameter (Sensitivity, "Sensitivity", 0.5f, ParameterRange (200.0f, 800.0f));
    defineParameter (CalibrationFrequency, "CalibrationFrequency", 0.6f, ParameterRange (200.0f, 600.0f));
    applyAllParameters();
}

void GuitarTuner::setSmoothing (double sensitivity) noexcept
{
    // The coefficient w / (w + 1) stays below 1 for any positive sensitivity, and a higher one
    // follows faster. A sensitivity of 500 at 44100 Hz gives w = 0.0712 and a coefficient of about
    // 0.0665.
    const double w = 2.0 * M_PI * sensitivity / smoothingSampleRate.load (std::memory_order_relaxed);
    smoothingCoefficient.store (w / (w + 1.0), std::memory_order_relaxed);
    smoothingComplement.store (1.0 - w / (w + 1.0), std::memory_order_relaxed);
}

void GuitarTuner::parameterChanged (int index, float)
{
    switch (index)
    {
    case Status:
    case Mute:
        // Status and Mute are both read again whichever of them changed, since together they
        // choose the mode; Status off wins over Mute.
        if (getParameterPlainValue (Status) < 0.5f)
            setState (ProcessingMode::Bypass);
        else
            setState (getParameterPlainValue (Mute) >= 0.5f ? ProcessingMode::Mute : ProcessingMode::Active);
        break;
    case Sensitivity:
        setSmoothing (getParameterPlainValue (Sensitivity));
        break;
    case CalibrationFrequency:
        setCalibrationFrequency (getParameterPlainValue (CalibrationFrequency));
        break;
    default:
        break;
    }
}

void GuitarTuner::setCalibrationFrequency (double hz)
{
    if (tuner.notes.isEmpty())
        return;
    // At 440 Hz the base becomes 440 x 0.5 x 0.0625 = 13.75 Hz; getCalibrationFrequency inverts
    // this with 16 x 13.75 / 0.5.
    tuner.setBase (static_cast<float> (hz * octaveFactor) * 0.0625f);
}

double GuitarTuner::getCalibrationFrequency() const
{
    return static_cast<double> (static_cast<float> (16.0 * tuner.notes.getReference (0).base)) / octaveFactor;
}

double GuitarTuner::getDeviation() const
{
    const auto& notes = tuner.notes;
    const double f = tuner.getSampleRate() * tuner.accumulator.getLastResult();
    if (f < notes.getReference (0).frequencyRange.lower)
        return 0.0;
    if (f >= notes.getReference (notes.size() - 1).frequencyRange.upper)
        return 1.0;
    const int i = tuner.findNote (f);
    if (i < 0)
        return 0.0;
    const auto& note = notes.getReference (i);
    const double lower = note.frequencyRange.lower, upper = note.frequencyRange.upper;
    // The note frequency lands in the middle of the band.
    const double scaled = f * ((lower + upper) / 2.0) / note.frequency;
    // Centring can push a frequency near an edge out of the band, hence the two clamps. For a note
    // at 440 Hz with a band of 428 to 453, the middle is 440.5: 440 Hz gives 0.5, 446 Hz scales to
    // about 446.5 and gives 0.74, and 452.8 Hz scales past 453 and gives 1.
    if (scaled > upper)
        return 1.0;
    if (scaled < lower)
        return 0.0;
    return static_cast<float> ((scaled - lower) / (upper - lower));
}

double GuitarTuner::getSmoothedDeviation()
{
    const double a = smoothingCoefficient.load (std::memory_order_relaxed);
    const double next = a * getDeviation() + (1.0 - a) * smoothedDeviation.load (std::memory_order_relaxed);
    smoothedDeviation.store (next, std::memory_order_relaxed);
    return next;
}

void GuitarTuner::getReading (Reading& reading) const
{
    reading.deviation = getDeviation();
    reading.frequency = tuner.accumulator.getLastResult() * tuner.getSampleRate();
    reading.noteIndex = getNoteIndex (static_cast<float> (reading.frequency));
    reading.noteInOctave = getNoteInOctave (reading.noteIndex);
}

int GuitarTuner::getNoteIndex (float hz) const
{
    // No match also gives 0, the index of the lowest note, so a caller has to look at the
    // frequency to tell the two apart.
    return std::max (0, tuner.findNote (hz));
}

int GuitarTuner::getNoteInOctave (int index) const
{
    return index >= 0 && index < Tuner<double>::numNotes ? index % 12 : 0;
}

void GuitarTuner::prepareForSampleRate (float newRate)
{
    tuner.setSampleRate (newRate);
    // Keep the sensitivity in Hz: derive it back from the coefficient at the old rate.
    double a = smoothingCoefficient.load (std::memory_order_relaxed);
    // A coefficient of 1 would make the division below divide by zero.
    if (a >= 1.0)
        a = 0.999999;
    const float sensitivity =
        static_cast<float> (a / ((1.0 - a) * 2.0 * M_PI / smoothingSampleRate.load (std::memory_order_relaxed)));
    // Stored only after the old rate has served to recover the sensitivity, and before
    // setSmoothing reads the new one. A sensitivity of 500 moves the coefficient from 0.0665 at
    // 44100 Hz to 0.0317 at 96000 Hz.
    smoothingSampleRate.store (newRate, std::memory_order_relaxed);
    setSmoothing (sensitivity);
}

void GuitarTuner::resetState()
{
    tuner.accumulator.reset();
    smoothedDeviation.store (0.0, std::memory_order_relaxed);
}

void GuitarTuner::renderMono (const double* in, double* out, int n)
{
    tuner.accumulator.push (in, n);
    // In-place calls skip the copy, because memcpy must not be given overlapping buffers.
    if (out != in)
        std::memcpy (out, in, sizeof (double) * static_cast<std::size_t> (n));
}

void GuitarTuner::renderStereo (const double* in1, const double* in2, double* out1, double* out2, int n)
{
    tuner.accumulator.push (in1, n);
    if (out1 != in1)
        std::memcpy (out1, in1, sizeof (double) * static_cast<std::size_t> (n));
    if (out2 != in2)
        std::memcpy (out2, in2, sizeof (double) * static_cast<std::size_t> (n));
}

void GuitarTuner::renderDual (const double* in1, const double* in2, double* out1, double* out2, int n)
{
    renderStereo (in1, in2, out1, out2, n);
}

void GuitarTuner::muteMono (const double* in, double* out, int n)
{
    // The push comes before the clearing: when out and in are the same buffer, the tuner would
    // otherwise analyse silence.
    tuner.accumulator.push (in, n);
    std::memset (out, 0, sizeof (double) * static_cast<std::size_t> (n));
}

void GuitarTuner::muteStereo (const double* in1, const double* in2, double* out1, double* out2, int n)
{
    tuner.accumulator.push (in1, n);
    std::memset (out1, 0, sizeof (double) * static_cast<std::size_t> (n));
    std::memset (out2, 0, sizeof (double) * static_cast<std::size_t> (n));
}
} // namespace Vantor
