#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110Simplified.h"
#include "tools/render/RenderRegistry.h"

// The equaliser flat (its defaults: high-pass off, low-pass open), and shaped: high-pass at about
// 62 Hz, low-pass at 12.5 kHz, high shelf up, low shelf down, a low-mid boost and a high-mid cut.
VANTOR_RENDER_MODEL (FocusriteIsa110Simplified,
                     {"equaliser",
                      ::Vantor::Render::factory<VantorLib::FocusriteIsa110Simplified>(),
                      {{"flat", {}},
                       {"shaped",
                        {{1, 0.3f}, {2, 0.4f}, {3, 0.6f}, {4, 0.8f}, {5, 0.3f}, {6, 0.2f}, {8, 0.7f}, {11, 0.3f}}}}});
