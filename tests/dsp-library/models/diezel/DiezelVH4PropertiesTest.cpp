/*
 * Runs the shared amp model properties on two setups of one model, one per channel, each naming
 * the knobs it covers.
 */
#include "dsp-library/models/diezel/DiezelVH4.h"

#include "tests/dsp-library/models/AmpModelProperties.h"

using VantorLib::DiezelVH4;
using VantorTest::ampModelCase;

// The channel reads 1 from 0.5 up, and the idle channel's gain does not move, so each list holds
// its own channel's gain.
VANTOR_AMP_MODEL_PROPERTIES (DiezelVH4,
                             ampModelCase<DiezelVH4> ("Channel2", {{DiezelVH4::channelParameter, 0.0f}},
                                                      {DiezelVH4::ch2Gain, DiezelVH4::ch2Bright, DiezelVH4::ch2Treble,
                                                       DiezelVH4::ch2Volume, DiezelVH4::masterVolume}),
                             ampModelCase<DiezelVH4> ("Channel3", {{DiezelVH4::channelParameter, 1.0f}},
                                                      {DiezelVH4::ch3Gain, DiezelVH4::ch3Bass, DiezelVH4::deep,
                                                       DiezelVH4::presence, DiezelVH4::biasMain,
                                                       DiezelVH4::pentodesType}));
