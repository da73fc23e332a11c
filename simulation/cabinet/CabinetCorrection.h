#pragma once

#include "simulation/cabinet/RadialIRSet.h"

namespace Vantor
{
/** The correction response of a cabinet for a microphone grid: ns samples whose magnitude spectrum
    is the cabinet's over the grid's response at the position (x, y plain in -1..1, z, w in 0..1),
    with a minimum phase from the real cepstrum of the floored magnitudes and no DC. Played after
    the grid's response at that position, it gives back the cabinet's magnitude response.
    Allocates: for start-up, not the audio thread. A grid length that is not a power of two, or a
    cabinet without energy, gives silence. */
void deriveCabinetCorrection (const RadialIRSet& set, const float* samples, int count, float x, float y, float z,
                              float w, float* correction);
} // namespace Vantor
