// The custom two-channel amp through the guitar phrase: lead, crunch and clean at their defaults, the
// clean channel bright, and lead and crunch behind the built-in boost.
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmare.h"

#include "tools/render/RenderRegistry.h"

using Vantor::Render::factory;

VANTOR_RENDER_MODEL (FenwrightPurpleNightmare, {"fenwright-purple-nightmare",
                                                factory<VantorLib::FenwrightPurpleNightmare>(),
                                                {{"lead", {}},
                                                 {"crunch", {{12, 0.0f}}},
                                                 {"clean", {{1, 0.0f}}},
                                                 {"clean-bright", {{1, 0.0f}, {6, 1.0f}}},
                                                 {"lead-boosted", {{2, 1.0f}}},
                                                 {"crunch-boosted", {{12, 0.0f}, {2, 1.0f}}}}});
