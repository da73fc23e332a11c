// The two-channel high-gain model at 4x (192 kHz) over the test phrase, both channels, against the
// shared reference loop.
#include "dsp-library/models/uberschall/Uberschall.h"

#include "bench/AmpModelBench.h"

using VantorLib::Uberschall;
using namespace Vantor::AmpModelBench;

VANTOR_AMP_MODEL_BENCH (UberschallClean, {"Uberschall/Clean", factory<Uberschall>(), {{Uberschall::channelParameter, 0.0f}}});
VANTOR_AMP_MODEL_BENCH (UberschallLead, {"Uberschall/Lead", factory<Uberschall>(),
                                         {{Uberschall::channelParameter, 1.0f}, {Uberschall::biasMain, 0.59f}}});
