#pragma once

#include "tools/art/CommonsArt.h"

namespace Art
{
// Every image of the archive "Amp <model>" (model 1 to 6): the faceplate, the knob, switch and lamp
// strips the model's panel names, and the model selector's guide image.
std::vector<Entry> ampEntries (int model);
} // namespace Art
