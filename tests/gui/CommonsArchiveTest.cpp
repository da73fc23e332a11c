/*
 * Runs the art tool as a child process into a new temporary folder and compares the Commons.rsc it
 * writes there, byte for byte, with the one in the resources folder.
 */
#include "gui/PluginResourceLoader.h"

#include "tests/gui/GuiTestEnvironment.h"

// The art generator is deterministic: a second run makes the same bytes as the build's.
TEST (CommonsArchive, RegeneratesToTheSameBytes)
{
    // createTempFile only picks an unused name; the next line makes the folder.
    const auto folder = juce::File::createTempFile ("art");
    ASSERT_TRUE (folder.createDirectory());
    juce::ChildProcess generator;
    ASSERT_TRUE (generator.start (
        juce::StringArray{VANTOR_ART_TOOL, folder.getFullPathName(), folder.getFullPathName(), "Commons"}));
    ASSERT_TRUE (generator.waitForProcessToFinish (120000));
    EXPECT_EQ (generator.getExitCode(), 0u);
    juce::MemoryBlock again, built;
    ASSERT_TRUE (folder.getChildFile ("Commons.rsc").loadFileAsData (again));
    ASSERT_TRUE (PluginResourceLoader::getResourcesFolder().getChildFile ("Commons.rsc").loadFileAsData (built));
    EXPECT_TRUE (again == built);
    folder.deleteRecursively();
}
