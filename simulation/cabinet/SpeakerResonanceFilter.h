#pragma once

#include "dsp-library/filters/IIRFilter.h"
#include "dsp-library/filters/TDFII.h"

namespace Vantor
{
/** How a loudspeaker's impedance shapes a tube power amplifier's voltage: a fourth-order filter
    with a resonant lift of +6.7 dB near 70 Hz (pole pair at 72 Hz, Q 1.28), -1.45 dB at DC and a
    rise towards +6 dB at the top, designed by the bilinear transform at the sample rate.
    Real time: as the library's IIR filter (processing and reset wait-free; setSampleRate designs
    without allocating, on the thread that owns the filter). */
template <typename T>
class SpeakerResonanceFilter : public VantorLib::IIRFilter<T, 4, VantorLib::TDFII>
{
public:
    explicit SpeakerResonanceFilter (float sampleRate) : VantorLib::IIRFilter<T, 4, VantorLib::TDFII> (sampleRate)
    {
        static constexpr double denominator[5] = {-450228.51684929966, -2426.259410312306, -5.113368535823665,
                                                  -0.008161523760950525, -3.2965550730270195e-07};
        static constexpr double numerator[5] = {-380933.882858662, -3345.4420106879443, -8.127164004165037,
                                                -0.008201245504436263, -6.546327052622022e-07};
        for (int k = 0; k < 5; ++k)
        {
            this->analogDenominator[k] = T (denominator[k]);
            this->analogNumerator[k] = T (numerator[k]);
        }
        this->updateDigitalCoefficients();
    }
};
} // namespace Vantor
