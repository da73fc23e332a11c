// The four-knob high-gain model at 4x (192 kHz) over the test phrase, both channels, against the
// shared reference loop.
#include "dsp-library/models/diezel/DiezelVH4.h"

#include "bench/AmpModelBench.h"

using VantorLib::DiezelVH4;
using namespace Vantor::AmpModelBench;

VANTOR_AMP_MODEL_BENCH (DiezelVH4Channel2, {"DiezelVH4/Channel2", factory<DiezelVH4>(), {{DiezelVH4::channelParameter, 0.0f}}});
VANTOR_AMP_MODEL_BENCH (DiezelVH4Channel3, {"DiezelVH4/Channel3", factory<DiezelVH4>(), {{DiezelVH4::channelParameter, 1.0f}}});
