#include "dsp-library/models/mesa-triple-crown/MesaTripleCrown.h"
#include "tools/render/RenderRegistry.h"

using VantorLib::MesaTripleCrown;

// The orange channel with the bias the amplifier simulator sets, the red channel at the model's own.
VANTOR_RENDER_MODEL (MesaTripleCrown,
                     {"mesa-triple-crown",
                      Vantor::Render::factory<MesaTripleCrown>(),
                      {{"orange", {{MesaTripleCrown::channelParameter, 0.0f}, {MesaTripleCrown::biasMain, 0.266f}}},
                       {"red", {{MesaTripleCrown::channelParameter, 1.0f}}}}});
