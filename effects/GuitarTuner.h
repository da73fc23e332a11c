#pragma once

#include "effects/Tuner.h"
#include "effects/graph/ProgrammableSpecializedAudioProcessor.h"

#include <atomic>

namespace Vantor
{
// The tuner block: passes the audio through (or mutes it) and feeds channel 0 to the pitch detector
// (4096-sample frames every 1024 samples, method 2). The view reads the note and the position of the
// frequency within the note's band (0..1, 0.5 in tune), smoothed by a one-pole filter whose speed in
// Hz is the Sensitivity. The CalibrationFrequency (440 Hz by default) shifts the whole note table.
// Real time: construction allocates. Processing, reset and parameter changes never allocate or lock;
// a frame is analysed inside the block that completes it. The view's reads, the smoother and the
// calibration may run on other threads beside the audio thread: the values they share are atomics.
class GuitarTuner final : public ProgrammableSpecializedAudioProcessor<double>
{
public:
    enum Parameter
    {
        Status,
        Mute,
        Sensitivity,
        CalibrationFrequency,
        numParameters
    };

    struct Reading
    {
        double deviation = 0.0;
        double frequency = 0.0; // Hz
        int noteIndex = 0;
        int noteInOctave = 0;
    };

    GuitarTuner (const String& name, float sampleRate);

    // Moves note 0 to (hz x octaveFactor) / 16; the parameter keeps its value.
    void setCalibrationFrequency (double hz);
    double getCalibrationFrequency() const;

    // Where the detected frequency lies in its note's band: 0..1, 0.5 in tune, 0 without a frequency.
    double getDeviation() const;
    // One step of the smoother per call (the view calls it on each refresh).
    double getSmoothedDeviation();
    void getReading (Reading& reading) const;
    int getNoteIndex (float hz) const;
    int getNoteInOctave (int index) const;

    double getSmoothingCoefficient() const noexcept { return smoothingCoefficient.load (std::memory_order_relaxed); }
    const Tuner<double>& getTuner() const noexcept { return tuner; }

protected:
    void parameterChanged (int index, float value) override;
    void prepareForSampleRate (float newRate) override;
    void resetState() override;
    void renderMono (const double* in, double* out, int n) override;
    void renderStereo (const double* in1, const double* in2, double* out1, double* out2, int n) override;
    void renderDual (const double* in1, const double* in2, double* out1, double* out2, int n) override;
    void muteMono (const double* in, double* out, int n) override;
    void muteStereo (const double* in1, const double* in2, double* out1, double* out2, int n) override;
    using ProgrammableSpecializedAudioProcessor<double>::renderMono;
    using ProgrammableSpecializedAudioProcessor<double>::renderStereo;
    using ProgrammableSpecializedAudioProcessor<double>::renderDual;
    using ProgrammableSpecializedAudioProcessor<double>::muteMono;
    using ProgrammableSpecializedAudioProcessor<double>::muteStereo;

private:
    void setSmoothing (double sensitivity) noexcept;

    Tuner<double> tuner;
    std::atomic<double> smoothingCoefficient{0.0};
    std::atomic<double> smoothingComplement{1.0};
    std::atomic<double> smoothedDeviation{0.0};
    std::atomic<float> smoothingSampleRate;
    double octaveFactor = 0.5;
};
} // namespace Vantor
