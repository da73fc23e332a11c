// The lead-channel model over the test phrase at 4x (see AmpModelBench.h): default knobs, and the
// gain full up, where the solved stages work hardest.
#include "dsp-library/models/peavey5150II/Peavey5150II.h"

#include "bench/AmpModelBench.h"

using Vantor::AmpModelBench::factory;

VANTOR_AMP_MODEL_BENCH (Peavey5150IIDefault, {"Peavey5150II/Lead", factory<VantorLib::Peavey5150II>(), {}});
VANTOR_AMP_MODEL_BENCH (Peavey5150IIFullGain,
                        {"Peavey5150II/LeadFullGain", factory<VantorLib::Peavey5150II>(), {{1, 1.0f}}});
