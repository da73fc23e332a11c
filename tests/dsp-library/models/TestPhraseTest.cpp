/*
 * Checks at three sample rates that the guitar signal repeats exactly, changes with its second
 * argument and lasts 8 s, and that guitar and bass meet the same levels.
 */
#include "tools/testphrase/TestPhrase.h"

#include <gtest/gtest.h>

using namespace Vantor::TestPhrase;

TEST (TestPhrase, IsSeededAndLevelledLikeAPickupAtAnyRate)
{
    for (double rate : {44100.0, 48000.0, 192000.0})
    {
        const auto g = guitar (rate), b = bass (rate);
        EXPECT_EQ (g, guitar (rate)) << rate;
        EXPECT_NE (g, guitar (rate, 2)) << rate;
        EXPECT_EQ (g.size(), (size_t)(8.0 * rate)) << rate;
        for (const auto* x : {&g, &b})
        {
            EXPECT_NEAR (peakDb (*x), -6.0, 0.1) << rate;
            EXPECT_NEAR (rmsDb (*x), -20.0, 2.0) << rate;
        }
    }
}
