// The lead-channel model over the test phrase at 4x (see AmpModelBench.h): default knobs, the gain full
// up (the solved stages work hardest), and the same chain with its three solved stages run one after
// the other as DynamicTriodeStage objects, the serial reference the lane solve is measured against.
#include "dsp-library/models/peavey5150II/Peavey5150II.h"

#include "bench/AmpModelBench.h"

using Vantor::AmpModelBench::factory;

namespace
{
class SerialLead : public VantorLib::Peavey5150II
{
public:
    using Peavey5150II::Peavey5150II;
    void renderMono (const double* in, double* out, std::int32_t n) override { renderMonoSerial (in, out, n); }
};
} // namespace

VANTOR_AMP_MODEL_BENCH (Peavey5150IIDefault, {"Peavey5150II/Lead", factory<VantorLib::Peavey5150II>(), {}});
VANTOR_AMP_MODEL_BENCH (Peavey5150IIFullGain,
                        {"Peavey5150II/LeadFullGain", factory<VantorLib::Peavey5150II>(), {{1, 1.0f}}});
VANTOR_AMP_MODEL_BENCH (Peavey5150IISerial, {"Peavey5150II/LeadSerialStages", factory<SerialLead>(), {}});
