/*
 * Registers one model with a clean and a lead render; only the lead one also sets the main bias,
 * to 0.59.
 */
#include "dsp-library/models/uberschall/Uberschall.h"
#include "tools/render/RenderRegistry.h"

using VantorLib::Uberschall;

VANTOR_RENDER_MODEL (Uberschall, {"uberschall",
                                  Vantor::Render::factory<Uberschall>(),
                                  {{"clean", {{Uberschall::channelParameter, 0.0f}}},
                                   {"lead", {{Uberschall::channelParameter, 1.0f}, {Uberschall::biasMain, 0.59f}}}}});
