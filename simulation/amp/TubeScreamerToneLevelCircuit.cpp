/*
 * Computes the analog coefficients of the tone and level network from both pot positions and hands
 * them on for conversion to digital ones.
 */
#include "simulation/amp/TubeScreamerToneLevelCircuit.h"

#include "simulation/amp/OverdriveTaper.h"

#include <algorithm>

namespace Vantor
{
namespace
{
double potPosition (float knob, int taper) noexcept
{
    // Keeps the pots off their end stops; at v = 0 the whole numerator would vanish.
    return std::clamp ((double)overdriveTaper (knob, taper), 0.005, 0.995);
}
} // namespace

TubeScreamerToneLevelCircuit::TubeScreamerToneLevelCircuit (float sampleRate) : ParametricIIRFilter (sampleRate)
{
    initialiseParameters();
}

void TubeScreamerToneLevelCircuit::computeCoefficients()
{
    const double t = potPosition (parameterValues[toneKnob], toneTaper);
    const double v = potPosition (parameterValues[levelKnob], levelTaper);
    const double tt = t * (1.0 - t), vv = v * (1.0 - v);
    // Index is the power of s. At v = 0.5 the DC gain is 5.1e18 / 1.177e19 = 0.43, whatever the
    // tone.
    analogNumerator[0] = 1.02e19 * v;
    analogNumerator[1] = v * (4.9368e14 + 4.7124e16 * t - 4.488e16 * t * t);
    analogNumerator[2] = 0.0;
    analogDenominator[0] = 1.122e19 + 2.2e18 * vv;
    analogDenominator[1] =
        5.031048e15 + 4.7124e16 * t - 4.9368e16 * t * t + vv * (9.8648e14 + 9.24e15 * t - 9.68e15 * t * t);
    analogDenominator[2] = 1.086096e11 + 9.8736e12 * tt + vv * (2.1296e10 + 1.936e12 * tt);
    updateDigitalCoefficients();
}
} // namespace Vantor
