// The custom amp's built-in boost alone through the guitar phrase: its defaults (Gain 0), half and
// full gain with a darker and a brighter tone, and bypassed.
#include "tests/dsp-library/models/custom-amp/FenwrightPurpleNightmareTSModel.h"
#include "tools/render/RenderRegistry.h"

using namespace Vantor::Render;

VANTOR_RENDER_MODEL (FenwrightPurpleNightmareTS, {"custom-amp-boost",
                                                  factory<VantorTest::FenwrightPurpleNightmareTSModel>(),
                                                  {{"defaults", {}},
                                                   {"gain-half-dark", {{1, 0.5f}, {2, 0.3f}}},
                                                   {"gain-full-bright", {{1, 1.0f}, {2, 0.8f}}},
                                                   {"bypassed", {{0, 0.0f}}}},
                                                  1.0,
                                                  false});
