#pragma once

#include "dsp-library/models/WayHugeSwollenPickleMKII/BJTBaseCurrentModel.h"
#include "dsp-library/models/WayHugeSwollenPickleMKII/BJTCollectorCurrentModel.h"

namespace VantorLib
{
// The laws of one bipolar transistor (shared constants, not owned) and two pairs of small-signal
// constants that no solver reads.
struct BJTModel
{
    const BJTCollectorCurrentModel* collectorLaw;
    const BJTBaseCurrentModel* baseLaw;
    double unused0[2];
    double unused1[2];
};
} // namespace VantorLib
