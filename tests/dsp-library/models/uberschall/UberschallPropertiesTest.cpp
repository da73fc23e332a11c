// The shared amplifier-model properties over both channels.
#include "dsp-library/models/uberschall/Uberschall.h"

#include "tests/dsp-library/models/AmpModelProperties.h"

using VantorLib::Uberschall;
using VantorTest::ampModelCase;

// Both cases first pin the channel parameter, 0 for clean and 1 for lead. The clean list also
// holds leadPresence, because that control changes the clean output too, while cleanPresence is
// missing from the lead list since the lead output does not depend on it.
VANTOR_AMP_MODEL_PROPERTIES (Uberschall,
                             ampModelCase<Uberschall> ("Clean", {{Uberschall::channelParameter, 0.0f}},
                                                       {Uberschall::cleanGain, Uberschall::cleanTreble,
                                                        Uberschall::cleanVolume, Uberschall::leadPresence}),
                             ampModelCase<Uberschall> ("Lead", {{Uberschall::channelParameter, 1.0f}},
                                                       {Uberschall::leadGain, Uberschall::leadBass,
                                                        Uberschall::leadShape, Uberschall::biasMain,
                                                        Uberschall::pentodesType}));
