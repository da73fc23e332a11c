/*
 * Turns the four knob positions into the network's resistances, gets the analog transfer function
 * from them and derives the digital coefficients from that.
 */
#include "dsp-library/models/WayHugeSwollenPickleMKII/WayHugeSwollenPickleMKIIToneVolumeFilter.h"

#include "dsp-library/models/WayHugeSwollenPickleMKII/WayHugeSwollenPickleMKIIToneVolumeCoefficients.h"

namespace VantorLib
{
WayHugeSwollenPickleMKIIToneVolumeFilter::WayHugeSwollenPickleMKIIToneVolumeFilter (double rd, float sampleRate)
    : ParametricIIRFilter (sampleRate), Rd (rd)
{
    // Called once Rd is set; a virtual call from the base constructor would not reach this class's
    // computeCoefficients.
    initialiseParameters();
}

void WayHugeSwollenPickleMKIIToneVolumeFilter::computeCoefficients()
{
    const double voice = parameterValues[0], filter = parameterValues[1];
    const double scoop = parameterValues[2], loudness = parameterValues[3];
    // Each pot splits into two parts with a constant sum, and the added ohms keep both above zero
    // at the ends: voice = 0.25 gives 375001 and 125001 ohm.
    const double rv1 = 500000.0 * (1.0 - voice) + 1.0, rv2 = 500000.0 * voice + 1.0;
    const double rf1 = 100000.0 * (1.0 - filter) + 1.0, rf2 = 100000.0 * filter + 1.0;
    const double rs = 50000.0 * scoop + 1500.0;
    const double rl1 = 100000.0 * (1.0 - loudness) + 150.0, rl2 = 100000.0 * loudness + 1.0;
    WayHugeSwollenPickleMKIIToneVolume::coefficients (rv1, rv2, rf1, rf2, rs, rl1, rl2, Rd, analogDenominator,
                                                      analogNumerator);
    updateDigitalCoefficients();
}
} // namespace VantorLib
