#include "dsp-library/models/WayHugeSwollenPickleMKII/WayHugeSwollenPickleMKII.h"
#include "tools/render/RenderRegistry.h"

// The fuzz at its defaults, with full sustain and crunch, with the other clipping path, and with
// the mid scoop filled in by Voice.
VANTOR_RENDER_MODEL (WayHugeSwollenPickleMKII, {"fuzz",
                                                ::Vantor::Render::factory<VantorLib::WayHugeSwollenPickleMKII>(),
                                                {{"default", {}},
                                                 {"saturated", {{2, 1.0f}, {4, 1.0f}, {6, 0.6f}}},
                                                 {"clip", {{3, 1.0f}}},
                                                 {"voice", {{5, 1.0f}, {7, 0.3f}}}}});
