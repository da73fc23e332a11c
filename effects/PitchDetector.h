#pragma once

#include "core/common/Uncopyable.h"
#include "effects/OouraFFTProcessor.h"

namespace Vantor
{
// Fundamental frequency of one frame of N samples from its autocorrelation (by a 2N-point FFT) and
// the energies of its overlapping parts, for lags below N/2. Methods 0 and 1 take the peak of the
// best normalised correlation; method 2 (the tuner's) takes the first strong normalised peak and then
// looks about five periods further for a better one, weighting later peaks down; method 3 picks the
// first deep minimum of a cumulative-mean normalised difference function. The lag is refined by a
// parabola through the difference function.
// A frame without a usable period reports frequency 0 and clarity 0: energy below the smallest normal
// float or not finite (silence, NaN), no negative correlation below N/2 (DC, a lone click), a chosen
// lag without a neighbour on both sides, and, for method 2, no peak whose normalised correlation
// reaches 0.5 (noise), so the tuner never shows a note it did not hear.
// Real time: construction allocates (the FFT plans and work areas); detectPitch never allocates or
// locks. One detector serves one thread.
template<typename T>
class PitchDetector : public Uncopyable
{
public:
    struct Result
    {
        double frequency = 0.0; // cycles per sample
        double clarity = 0.0;   // 0 .. 1
    };

    PitchDetector (int frameSize, float sampleRate);
    virtual ~PitchDetector();

    // frame holds N samples; returns the frequency in cycles per sample and fills result.
    double detectPitch (const T* frame, int method, Result& result) noexcept;

    int getFrameSize() const noexcept { return frameSize; }
    float getSampleRate() const noexcept { return sampleRate; }
    // After a detection: r[tau] for tau = 0 .. 2N - 1, and the two energies for tau = 0 .. N/2 - 1.
    const double* getCorrelation() const noexcept { return correlation; }
    const double* getHeadEnergy() const noexcept { return headEnergy; }
    const double* getTailEnergy() const noexcept { return tailEnergy; }

private:
    bool isPeak (int t) const noexcept;
    double peakHeight (int t) const noexcept;
    double difference (int t) const noexcept;
    // Method 0..2: the chosen lag, or -1 for none.
    int pickPeak (int method, int start) const noexcept;
    double detectByDifference (int method, Result& result) noexcept;

    OouraFFTProcessor fft;
    float sampleRate;
    int frameSize;
    double* correlation = nullptr;
    double* headEnergy = nullptr;
    double* tailEnergy = nullptr;
};
} // namespace Vantor
