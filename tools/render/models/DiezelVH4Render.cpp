/*
 * Registers one model whose two renders differ only in the channel parameter: 0 for channel2, 1
 * for channel3.
 */
#include "dsp-library/models/diezel/DiezelVH4.h"
#include "tools/render/RenderRegistry.h"

using VantorLib::DiezelVH4;

VANTOR_RENDER_MODEL (DiezelVH4, {"diezel-vh4",
                                 Vantor::Render::factory<DiezelVH4>(),
                                 {{"channel2", {{DiezelVH4::channelParameter, 0.0f}}},
                                  {"channel3", {{DiezelVH4::channelParameter, 1.0f}}}}});
