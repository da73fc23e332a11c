/*
 * Runs the tests inside a JUCE environment, which GoogleTest owns and deletes.
 */
#include "tests/juce_ext/FixtureApplication.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new VantorTest::JuceEnvironment());
    return RUN_ALL_TESTS();
}
