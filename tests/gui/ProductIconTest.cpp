#include "tests/gui/GuiTestEnvironment.h"

// The desktop icon: drawn again it gives the build's bytes, at every size a plate with clear corners.
TEST (ProductIcon, RegeneratesToTheSameBytesAtEverySize)
{
    const juce::File built (VANTOR_ICONS_DIR);
    const auto folder = juce::File::createTempFile ("icons");
    ASSERT_TRUE (folder.createDirectory());
    const juce::String name ("com.corvane.crvsonmora-anselfenwright");
    juce::StringArray command{VANTOR_ART_TOOL, "--icons", folder.getFullPathName(), name};
    const int sizes[] = {16, 32, 48, 64, 128, 256};
    for (int size : sizes)
        command.add (juce::String (size));
    juce::ChildProcess generator;
    ASSERT_TRUE (generator.start (command));
    ASSERT_TRUE (generator.waitForProcessToFinish (60000));
    EXPECT_EQ (generator.getExitCode(), 0u);

    for (int size : sizes)
    {
        const auto relative = "hicolor/" + juce::String (size) + "x" + juce::String (size) + "/apps/" + name + ".png";
        const auto again = folder.getChildFile (relative);
        EXPECT_TRUE (again.hasIdenticalContentTo (built.getChildFile (relative))) << relative;
        const auto icon = juce::ImageFileFormat::loadFrom (again);
        ASSERT_EQ (icon.getWidth(), size);
        ASSERT_EQ (icon.getHeight(), size);
        EXPECT_EQ (icon.getPixelAt (0, 0).getAlpha(), 0) << size;
        EXPECT_EQ (icon.getPixelAt (size / 2, size / 2).getAlpha(), 255) << size;
    }
    folder.deleteRecursively();
}
