#include "gui/PluginResourceLoader.h"

#include "tests/gui/GuiTestEnvironment.h"

#include <atomic>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
juce::MemoryBlock zipOf (const std::vector<std::pair<juce::String, juce::MemoryBlock>>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& [name, bytes] : entries)
        builder.addEntry (new juce::MemoryInputStream (bytes, true), 6, name, juce::Time (2026, 0, 1, 0, 0));
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

juce::MemoryBlock pngOf (juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::MemoryBlock textOf (const char* text)
{
    return juce::MemoryBlock (text, strlen (text));
}

// An archive of this test's own in the resources folder, removed again at the end.
struct ScratchArchive
{
    explicit ScratchArchive (const juce::String& stem) : name (stem + juce::String (getpid()))
    {
        file().getParentDirectory().createDirectory();
    }
    ~ScratchArchive() { file().deleteFile(); }
    juce::File file() const { return PluginResourceLoader::getResourcesFolder().getChildFile (name + ".rsc"); }
    juce::String name;
};

bool framesDiffer (const juce::Image& strip, int frameHeight, int a, int b)
{
    const juce::Image::BitmapData data (strip, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < frameHeight; ++y)
        if (memcmp (data.getLinePointer (a * frameHeight + y), data.getLinePointer (b * frameHeight + y),
                    (size_t)data.lineStride) != 0)
            return true;
    return false;
}
} // namespace

TEST (PluginResourceLoader, CommonsHoldsEveryImageWithItsFramesAndSizes)
{
    const struct
    {
        const char* name;
        int frames, width, height;
    } images[] = {
        {"Background.png", 1, 3200, 1800},
        {"BackgroundShadow.png", 1, 1600, 900},
        {"TunerView.png", 1, 2000, 662},
        {"CabMesa2001LeftBlur2.png", 1, 1600, 900},
        {"CabMesa2001RightBlur2.png", 1, 1600, 900},
        {"KnobDefault.png", 111, 200, 200},
        {"KnobTuner.png", 111, 200, 200},
        {"KnobMicrophone.png", 45, 256, 256},
        {"ButtonTunerModule.png", 2, 120, 120},
        {"ButtonStompModule.png", 2, 120, 120},
        {"ButtonAmpModule.png", 2, 120, 120},
        {"ButtonCabModule.png", 2, 120, 120},
        {"ButtonEqModule.png", 2, 120, 120},
        {"ButtonMidiSettingsModule.png", 2, 120, 120},
        {"ButtonLock.png", 2, 72, 72},
        {"ButtonSolo.png", 2, 48, 48},
        {"ButtonPower.png", 2, 64, 64},
        {"ButtonPhase.png", 2, 64, 64},
        {"ButtonLink.png", 2, 64, 64},
        {"ButtonMute.png", 2, 148, 148},
        {"IconPrev.png", 1, 48, 48},
        {"IconNext.png", 1, 48, 48},
        {"IconResize.png", 1, 72, 72},
        {"IconGear.png", 1, 48, 48},
        {"IconClose.png", 1, 56, 56},
        {"IconWarning.png", 1, 64, 64},
        {"IconInfo.png", 1, 56, 56},
    };
    for (const auto& expected : images)
    {
        const auto image = PluginResourceLoader::getCommonsImage (expected.name);
        ASSERT_TRUE (image.isValid()) << expected.name;
        EXPECT_EQ (image.getWidth(), expected.width) << expected.name;
        EXPECT_EQ (image.getHeight(), expected.height * expected.frames) << expected.name;
        // A strip of identical frames is a defect.
        for (int i = 1; i < expected.frames; ++i)
            EXPECT_TRUE (framesDiffer (image, expected.height, i - 1, i)) << expected.name << " frame " << i;
    }
}

TEST (PluginResourceLoader, RequestsOfOneImageShareItsPixels)
{
    const auto first = PluginResourceLoader::getCommonsImage ("IconGear.png");
    const auto second = PluginResourceLoader::getImage ("Commons", "IconGear.png");
    ASSERT_TRUE (first.isValid());
    EXPECT_EQ (first.getPixelData(), second.getPixelData());
    EXPECT_FALSE (PluginResourceLoader::getCommonsImage ("NoSuchImage.png").isValid());
    EXPECT_FALSE (PluginResourceLoader::getCommonsImage ("background.png").isValid()); // names are exact
}

TEST (PluginResourceLoader, MissingArchiveIsLookedForOnceAndGivesNullImages)
{
    ScratchArchive missing ("Missing");
    const int opened = PluginResourceLoader::getArchiveOpenCount();
    EXPECT_FALSE (PluginResourceLoader::getImage (missing.name, "Background.png").isValid());
    // Appearing later does not help: the empty archive is remembered.
    ASSERT_TRUE (missing.file().replaceWithData (zipOf ({{"A.png", pngOf (juce::Colours::red)}}).getData(),
                                                 zipOf ({{"A.png", pngOf (juce::Colours::red)}}).getSize()));
    EXPECT_FALSE (PluginResourceLoader::getImage (missing.name, "A.png").isValid());
    EXPECT_EQ (PluginResourceLoader::getArchiveOpenCount(), opened + 1);
    // A name differing only in case is another archive.
    EXPECT_FALSE (PluginResourceLoader::getImage (missing.name.toUpperCase(), "A.png").isValid());
    EXPECT_EQ (PluginResourceLoader::getArchiveOpenCount(), opened + 2);
}

TEST (PluginResourceLoader, EntriesByFullNameLaterDuplicatesAndUndecodableBytes)
{
    ScratchArchive scratch ("Scratch");
    const auto bytes = zipOf ({{"Icons/Red.png", pngOf (juce::Colours::red)},
                               {"Twice.png", pngOf (juce::Colours::red)},
                               {"Twice.png", pngOf (juce::Colours::blue)},
                               {"Broken.png", textOf ("not an image")}});
    ASSERT_TRUE (scratch.file().replaceWithData (bytes.getData(), bytes.getSize()));

    EXPECT_TRUE (PluginResourceLoader::getImage (scratch.name, "Icons/Red.png").isValid());
    EXPECT_FALSE (PluginResourceLoader::getImage (scratch.name, "Red.png").isValid());
    const auto twice = PluginResourceLoader::getImage (scratch.name, "Twice.png");
    ASSERT_TRUE (twice.isValid());
    EXPECT_EQ (twice.getPixelAt (1, 1), juce::Colours::blue);
    EXPECT_FALSE (PluginResourceLoader::getImage (scratch.name, "Broken.png").isValid());
}

TEST (PluginResourceLoader, EntriesWithTheSameBytesShareTheirPixelsAcrossArchives)
{
    ScratchArchive first ("SameA"), second ("SameB");
    const auto a = zipOf ({{"Knob.png", pngOf (juce::Colours::red)}, {"Other.png", pngOf (juce::Colours::red)},
                           {"Blue.png", pngOf (juce::Colours::blue)}});
    const auto b = zipOf ({{"Knob.png", pngOf (juce::Colours::red)}});
    ASSERT_TRUE (first.file().replaceWithData (a.getData(), a.getSize()));
    ASSERT_TRUE (second.file().replaceWithData (b.getData(), b.getSize()));

    const auto knob = PluginResourceLoader::getImage (first.name, "Knob.png");
    ASSERT_TRUE (knob.isValid());
    EXPECT_EQ (PluginResourceLoader::getImage (first.name, "Other.png").getPixelData(), knob.getPixelData());
    EXPECT_EQ (PluginResourceLoader::getImage (second.name, "Knob.png").getPixelData(), knob.getPixelData());
    const auto blue = PluginResourceLoader::getImage (first.name, "Blue.png");
    EXPECT_NE (blue.getPixelData(), knob.getPixelData());
    EXPECT_EQ (blue.getPixelAt (1, 1), juce::Colours::blue);
}

TEST (PluginResourceLoader, DamagedArchivesGiveFewerOrNoEntriesWithoutCrashing)
{
    const auto good = zipOf ({{"A.png", pngOf (juce::Colours::red)}, {"B.png", pngOf (juce::Colours::green)}});
    const auto file = juce::File::createTempFile ("rsc");
    auto entriesOf = [&] (const juce::MemoryBlock& bytes)
    {
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return PluginResourceLoader::Archive (file).getNumEntries();
    };
    EXPECT_EQ (entriesOf (good), 2);
    EXPECT_EQ (entriesOf (textOf ("PK\x03\x04 garbage")), 0);
    EXPECT_EQ (entriesOf (juce::MemoryBlock()), 0);
    EXPECT_EQ (PluginResourceLoader::Archive (juce::File ("/nonexistent/Commons.rsc")).getNumEntries(), 0);
    // Every truncation, and seeded byte flips: at most the archive's entries, and no crash.
    for (size_t length = 0; length < good.getSize(); length += 7)
        EXPECT_LE (entriesOf (juce::MemoryBlock (good.getData(), length)), 2) << length;
    juce::Random random (35);
    for (int round = 0; round < 200; ++round)
    {
        auto damaged = good;
        for (int k = 0; k < 4; ++k)
            static_cast<char*> (damaged.getData())[random.nextInt ((int)damaged.getSize())] ^=
                (char)(1 + random.nextInt (255));
        EXPECT_LE (entriesOf (damaged), 2);
    }
    file.deleteFile();
}

TEST (PluginResourceLoader, ThreadsAskingForANewArchiveAtOnceLoadItOnce)
{
    ScratchArchive scratch ("Threads");
    const auto bytes = zipOf ({{"A.png", pngOf (juce::Colours::green)}});
    ASSERT_TRUE (scratch.file().replaceWithData (bytes.getData(), bytes.getSize()));
    const int opened = PluginResourceLoader::getArchiveOpenCount();
    std::atomic<int> valid{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back (
            [&]
            {
                if (PluginResourceLoader::getImage (scratch.name, "A.png").isValid())
                    ++valid;
            });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ (valid.load(), 8);
    EXPECT_EQ (PluginResourceLoader::getArchiveOpenCount(), opened + 1);
}
