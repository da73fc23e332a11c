// The three-channel high-gain model over the test phrase at 4x (see AmpModelBench.h): both channels
// at their defaults (the first with the simulator's bias), full gain, and the orange chain with its
// two solved triodes run one after the other as DynamicTriodeStage objects, the serial reference the
// lane solve is measured against.
#include "dsp-library/models/mesa-triple-crown/MesaTripleCrown.h"

#include "bench/AmpModelBench.h"

using Vantor::AmpModelBench::factory;
using VantorLib::MesaTripleCrown;

namespace
{
class SerialChains : public MesaTripleCrown
{
public:
    using MesaTripleCrown::MesaTripleCrown;
    void renderMono (const double* in, double* out, std::int32_t n) override { renderMonoSerial (in, out, n); }
};
} // namespace

VANTOR_AMP_MODEL_BENCH (MesaTripleCrownOrange,
                        {"MesaTripleCrown/Orange",
                         factory<MesaTripleCrown>(),
                         {{MesaTripleCrown::channelParameter, 0.0f}, {MesaTripleCrown::biasMain, 0.266f}}});
VANTOR_AMP_MODEL_BENCH (MesaTripleCrownRed, {"MesaTripleCrown/Red",
                                             factory<MesaTripleCrown>(),
                                             {{MesaTripleCrown::channelParameter, 1.0f}}});
VANTOR_AMP_MODEL_BENCH (MesaTripleCrownRedFullGain,
                        {"MesaTripleCrown/RedFullGain",
                         factory<MesaTripleCrown>(),
                         {{MesaTripleCrown::channelParameter, 1.0f}, {MesaTripleCrown::redGain, 1.0f}}});
VANTOR_AMP_MODEL_BENCH (MesaTripleCrownSerial, {"MesaTripleCrown/OrangeSerialStages",
                                                factory<SerialChains>(),
                                                {{MesaTripleCrown::channelParameter, 0.0f}}});
