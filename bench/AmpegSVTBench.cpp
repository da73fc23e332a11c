// The bass amp model over the bass test phrase at 4x (see AmpModelBench.h): channel 1 at its
// defaults, and with Ch1 Mode and both ultra switches on.
#include "bench/AmpModelBench.h"
#include "dsp-library/models/ampeg-svt/AmpegSVT.h"

using namespace Vantor::AmpModelBench;

VANTOR_AMP_MODEL_BENCH (AmpegSVTDefaults, {"AmpegSVT/Ch1", factory<VantorLib::AmpegSVT>(), {}, 1.0, true});
VANTOR_AMP_MODEL_BENCH (
    AmpegSVTModeUltra,
    {"AmpegSVT/Ch1ModeUltra", factory<VantorLib::AmpegSVT>(), {{2, 1.0f}, {4, 1.0f}, {5, 1.0f}}, 1.0, true});
