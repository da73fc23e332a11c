#pragma once

// The scratch-buffer owner of the graph's processors is the one the DSP library uses.
#include "core/common/TemporaryBufferHolder.h"
