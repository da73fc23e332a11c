#pragma once

#include "core/common/TemporaryBufferHolder.h"
#include "dsp-library/core/CoreTypes.h"

namespace VantorLib
{
using Vantor::TemporaryBufferHolder;
} // namespace VantorLib
