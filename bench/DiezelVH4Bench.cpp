// The four-knob high-gain model at 4x (192 kHz) over the test phrase, both channels, against the
// shared reference loop, and channel 2 on its serial chain (the three solved triodes as
// DynamicTriodeStage objects, one sample at a time), the reference the lane render is measured against.
#include "dsp-library/models/diezel/DiezelVH4.h"

#include "bench/AmpModelBench.h"

using VantorLib::DiezelVH4;
using namespace Vantor::AmpModelBench;

namespace
{
class SerialChains : public DiezelVH4
{
public:
    using DiezelVH4::DiezelVH4;
    void renderMono (const double* in, double* out, std::int32_t n) override { renderMonoSerial (in, out, n); }
};
} // namespace

VANTOR_AMP_MODEL_BENCH (DiezelVH4Channel2,
                        {"DiezelVH4/Channel2", factory<DiezelVH4>(), {{DiezelVH4::channelParameter, 0.0f}}});
VANTOR_AMP_MODEL_BENCH (DiezelVH4Channel3,
                        {"DiezelVH4/Channel3", factory<DiezelVH4>(), {{DiezelVH4::channelParameter, 1.0f}}});
VANTOR_AMP_MODEL_BENCH (DiezelVH4Serial, {"DiezelVH4/Channel2SerialStages",
                                          factory<SerialChains>(),
                                          {{DiezelVH4::channelParameter, 0.0f}}});
