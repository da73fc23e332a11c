// The images a page stretches over the whole editor leave its preset bar and its footer to the
// editor's own ground, so every page shows the same framing around its controls.
#include "gui/PluginResourceLoader.h"

#include "tests/gui/FrameBands.h"
#include "tests/gui/GuiTestEnvironment.h"

TEST (FullWindowImages, LeaveThePresetBarAndTheFooterToTheEditorsGround)
{
    const auto archives =
        PluginResourceLoader::getResourcesFolder().findChildFiles (juce::File::findFiles, false, "*.rsc");
    ASSERT_EQ (archives.size(), 12); // Commons, the six amplifiers, four pedals and the equaliser
    int fullWindow = 0;
    for (const auto& archive : archives)
    {
        juce::ZipFile zip (archive);
        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const auto* entry = zip.getEntry (i);
            std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (i));
            ASSERT_NE (stream, nullptr) << entry->filename;
            const auto image = juce::ImageFileFormat::loadFrom (*stream);
            // The editor's own ground is drawn at twice the size; everything else at the design size.
            if (image.getWidth() != 1600 || image.getHeight() != 900)
                continue;
            ++fullWindow;
            EXPECT_EQ (VantorTest::paintedFrameRows (image), "")
                << archive.getFileNameWithoutExtension() << " " << entry->filename;
        }
    }
    // The amplifiers' skins and indicators, the cabinets, the page shadow and the equaliser's skin.
    EXPECT_EQ (fullWindow, 12);
}
