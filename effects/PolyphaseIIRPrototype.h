#pragma once

namespace Vantor
{
// One stage of the oversampler's half-band cascade: transition band as a fraction of the stage's
// higher rate, stop-band attenuation in dB (used only when coefficientsPerPath is 0) and the number
// of all-pass coefficients per path.
template<typename T>
struct PolyphaseIIRPrototype
{
    T transition;
    T attenuation;
    int coefficientsPerPath;
};
} // namespace Vantor
