// The bass amp through the bass phrase: channel 1 at its defaults, with Ch1 Mode on and both
// ultra switches on, and the unmodelled channel 2.
#include "dsp-library/models/ampeg-svt/AmpegSVT.h"
#include "tools/render/RenderRegistry.h"

using namespace Vantor::Render;

VANTOR_RENDER_MODEL (AmpegSVT, {"ampeg-svt",
                                factory<VantorLib::AmpegSVT>(),
                                {{"ch1", {}},
                                 {"ch1-mode-ultra", {{2, 1.0f}, {4, 1.0f}, {5, 1.0f}}},
                                 {"ch1-driven", {{3, 1.0f}, {10, 1.0f}}},
                                 {"ch2", {{1, 1.0f}}}},
                                1.0,
                                true});
