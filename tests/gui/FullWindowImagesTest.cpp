// The images a page stretches over the whole editor leave its preset bar and its footer to the
// editor's own ground, so every page shows the same framing around its controls.
#include "gui/PluginResourceLoader.h"

#include "tests/gui/GuiTestEnvironment.h"

namespace
{
// The page area of the 1600 x 900 design, between the preset bar's plate and the footer's plate
// (the rows the shared page shadow darkens).
constexpr int pageTop = 96;
constexpr int pageBottom = 760;

// The rows of the two bands where the image is not fully transparent, as "first-last" texts.
juce::StringArray paintedBandRows (const juce::Image& image)
{
    juce::StringArray rows;
    const auto add = [&] (int from, int to)
    {
        int first = -1, last = -1;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
        if (first >= 0)
            rows.add (juce::String (first) + "-" + juce::String (last));
    };
    add (0, pageTop);
    add (pageBottom, image.getHeight());
    return rows;
}
} // namespace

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
            EXPECT_EQ (paintedBandRows (image).joinIntoString (", "), "")
                << archive.getFileNameWithoutExtension() << " " << entry->filename;
        }
    }
    // The amplifiers' skins and indicators, the cabinets, the page shadow and the equaliser's skin.
    EXPECT_EQ (fullWindow, 12);
}
