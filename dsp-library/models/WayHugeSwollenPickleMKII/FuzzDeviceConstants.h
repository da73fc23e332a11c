#pragma once

#include "dsp-library/devices/ShockleyAntiparallelDiodesCurrentModel.h"
#include "dsp-library/models/WayHugeSwollenPickleMKII/BJTModel.h"
#include "dsp-library/models/WayHugeSwollenPickleMKII/EbersMollBJTBaseCurrentModel.h"
#include "dsp-library/models/WayHugeSwollenPickleMKII/EbersMollBJTCollectorCurrentModel.h"

namespace VantorLib
{
// The fuzz circuit's device laws: constant for the life of the process and shared by every model.
extern const EbersMollBJTBaseCurrentModel ebersMollBJTBase;
extern const EbersMollBJTCollectorCurrentModel ebersMollBJTCollector;
extern const BJTModel fuzzTransistor;
extern const ShockleyAntiparallelDiodesCurrentModel fuzzDiodePair1;
extern const ShockleyAntiparallelDiodesCurrentModel fuzzDiodePair2;
extern const ShockleyAntiparallelDiodesCurrentModel fuzzDiodePair3;
} // namespace VantorLib
