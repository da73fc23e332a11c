// The shared amplifier-model properties over both channels.
#include "dsp-library/models/mesa-triple-crown/MesaTripleCrown.h"

#include "tests/dsp-library/models/AmpModelProperties.h"

using VantorLib::MesaTripleCrown;
using VantorTest::ampModelCase;

// Runs the shared amplifier properties on MesaTripleCrown in three named set-ups. Each case pairs
// the settings that put the model on a channel, 0 for Orange and 1 for Red, with parameters
// belonging to that set-up. The third case repeats Red with redPresenceStatus at 1, so that
// redPresence and redMids are also covered with the presence in the tone stack.
VANTOR_AMP_MODEL_PROPERTIES (
    MesaTripleCrown,
    ampModelCase<MesaTripleCrown> ("Orange", {{MesaTripleCrown::channelParameter, 0.0f}},
                                   {MesaTripleCrown::orangeGain, MesaTripleCrown::orangeTreble,
                                    MesaTripleCrown::orangePresence, MesaTripleCrown::masterLevelParameter}),
    ampModelCase<MesaTripleCrown> ("Red", {{MesaTripleCrown::channelParameter, 1.0f}},
                                   {MesaTripleCrown::redGain, MesaTripleCrown::redBass, MesaTripleCrown::redVolume,
                                    MesaTripleCrown::biasMain, MesaTripleCrown::pentodesType}),
    ampModelCase<MesaTripleCrown> ("RedPresenceInTheStack",
                                   {{MesaTripleCrown::channelParameter, 1.0f},
                                    {MesaTripleCrown::redPresenceStatus, 1.0f}},
                                   {MesaTripleCrown::redPresence, MesaTripleCrown::redMids}));
