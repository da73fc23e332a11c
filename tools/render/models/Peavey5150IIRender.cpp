/*
 * Registers one model with two renders, one at its defaults and one with parameter 1 at 1.
 */
#include "dsp-library/models/peavey5150II/Peavey5150II.h"

#include "tools/render/RenderRegistry.h"

using Vantor::Render::factory;

VANTOR_RENDER_MODEL (Peavey5150II, {"peavey5150II",
                                    factory<VantorLib::Peavey5150II>(),
                                    {{"lead", {}}, {"lead-full-gain", {{1, 1.0f}}}}});
