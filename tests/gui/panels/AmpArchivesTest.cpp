// The six amplifier archives hold every image their panels and the model selector name, with its
// frame count; strips are whole frames that differ from frame to frame; the generator is deterministic.
#include "gui/PluginResourceLoader.h"

#include "tests/gui/GuiTestEnvironment.h"

#include <vector>

namespace
{
// One expected image: the number that picks its archive, its file name there, and how many equal
// frames are stacked in it from top to bottom.
struct Named
{
    int model;
    const char* name;
    int frames;
};

// Builds the full list of expected images, grouped by archive and frame count: 1 for still
// pictures, 111 for knobs, 2 for two-state buttons and indicators, 3 for three-position switches.
// A new image has to be added here under its frame count, or the test below will not look at it.
std::vector<Named> everyImage()
{
    std::vector<Named> images;
    // Adds one entry per name with a shared model and frame count. Only the pointers are stored,
    // which is sound for string literals because they live as long as the program; a name built at
    // run time would not.
    const auto add = [&] (int model, std::initializer_list<const char*> names, int frames)
    {
        for (const char* name : names)
            images.push_back ({model, name, frames});
    };
    add (1, {"Amp1Skin.png", "Amp1Guide.png"}, 1);
    add (1,
         {"KnobAmp1Pre.png", "KnobAmp1Low.png", "KnobAmp1Mid.png", "KnobAmp1High.png", "KnobAmp1Focus.png",
          "KnobAmp1Resonance.png", "KnobAmp1Presence.png", "KnobAmp1Post.png"},
         111);
    // Model number and tube name run together in some names: "ButtonAmp16L6Switch.png" is Amp1
    // followed by 6L6, not Amp16.
    add (1,
         {"ButtonAmp1KT88Switch.png", "ButtonAmp16L6Switch.png", "ButtonAmp1EL34Switch.png", "ButtonAmp1KT88LED.png",
          "ButtonAmp16L6LED.png", "ButtonAmp1EL34LED.png", "ButtonAmp1PowerSwitch.png", "ButtonAmp1PowerLED.png"},
         2);
    add (2, {"Amp2Skin.png", "Amp2Guide.png"}, 1);
    add (2,
         {"KnobAmp2Gain.png", "KnobAmp2Bass.png", "KnobAmp2Middle.png", "KnobAmp2Treble.png", "KnobAmp2Focus.png",
          "KnobAmp2Presence.png", "KnobAmp2Volume.png"},
         111);
    add (2,
         {"ButtonAmp2PowerSwitch.png", "IndicatorAmp2PowerLED.png", "ButtonAmp26L6Switch.png",
          "IndicatorAmp26L6LED.png", "ButtonAmp2KT88Switch.png", "IndicatorAmp2KT88LED.png", "ButtonAmp2EL34Switch.png",
          "IndicatorAmp2EL34LED.png"},
         2);
    add (3, {"Amp3Skin.png", "Amp3Guide.png"}, 1);
    add (3,
         {"KnobAmp3Ch1Gain.png", "KnobAmp3Ch1Bass.png", "KnobAmp3Ch1Mid.png", "KnobAmp3Ch1Treble.png",
          "KnobAmp3Ch1Presence.png", "KnobAmp3Ch1Master.png", "KnobAmp3Ch2Gain.png", "KnobAmp3Ch2Bass.png",
          "KnobAmp3Ch2Mid.png", "KnobAmp3Ch2Treble.png", "KnobAmp3Ch2Presence.png", "KnobAmp3Ch2Master.png",
          "KnobAmp3Output.png"},
         111);
    add (3,
         {"ButtonAmp3CH1TightNormal.png", "ButtonAmp3CH2TightNormal.png", "ButtonAmp3ChannelSelect.png",
          "ButtonAmp3PowerSwitch.png", "ButtonAmp3PowerLED.png", "IndicatorAmp3CH1LED.png", "IndicatorAmp3CH2LED.png",
          "ButtonAmp3EL34Switch.png", "IndicatorAmp3EL34LED.png", "ButtonAmp36L6Switch.png", "IndicatorAmp36L6LED.png",
          "ButtonAmp3KT88Switch.png", "ButtonAmp3KT88LED.png"},
         2);
    add (4, {"Amp4Skin.png", "Amp4Guide.png"}, 1);
    add (4,
         {"KnobAmp4RhythmGain.png", "KnobAmp4RhythmBass.png", "KnobAmp4RhythmMiddle.png", "KnobAmp4RhythmTreble.png",
          "KnobAmp4RhythmVolume.png", "KnobAmp4LeadGain.png", "KnobAmp4LeadBass.png", "KnobAmp4LeadMiddle.png",
          "KnobAmp4LeadTreble.png", "KnobAmp4LeadVolume.png", "KnobAmp4MasterDeep.png", "KnobAmp4MasterPresence.png",
          "KnobAmp4MasterVolume.png"},
         111);
    add (4,
         {"ButtonAmp4LEDRhythmChannel.png", "ButtonAmp4LEDLeadChannel.png", "ButtonAmp4LEDEL34.png",
          "ButtonAmp4LED6L6.png", "ButtonAmp4LEDKT88.png", "ButtonAmp4LEDKT77.png", "ButtonAmp4Power.png"},
         2);
    // This skin's name puts the number last, unlike the other five, and must be spelled that way
    // to be found.
    add (5, {"AmpSkin5.png", "Amp5Guide.png", "IndicatorAmp5Bright.png", "IndicatorAmp5Normal.png"}, 1);
    add (
        5,
        {"KnobAmp5Volume.png", "KnobAmp5Bass.png", "KnobAmp5Midrange.png", "KnobAmp5Treble.png", "KnobAmp5MasterV.png"},
        111);
    add (5, {"ButtonAmp5UltraLow.png", "ButtonAmp5123.png"}, 3);
    add (5, {"ButtonAmp5UltraHigh.png", "ButtonAmp5PowerSwitch.png", "ButtonAmp5PowerLED.png"}, 2);
    add (6, {"Amp6Skin.png", "Amp6Guide.png"}, 1);
    add (6,
         {"KnobAmp6ODDrive.png", "KnobAmp6ODTone.png", "KnobAmp6ODLevel.png", "KnobAmp6CH1Gain.png",
          "KnobAmp6CH1Bass.png", "KnobAmp6CH1Mids.png", "KnobAmp6CH1Treble.png", "KnobAmp6CH1Volume.png",
          "KnobAmp6CH2Gain.png", "KnobAmp6CH2Bass.png", "KnobAmp6CH2Mids.png", "KnobAmp6CH2Treble.png",
          "KnobAmp6CH2Volume.png", "KnobAmp6Master.png", "KnobAmp6MasterPresence.png", "KnobAmp6MasterDepth.png"},
         111);
    add (6, {"ButtonAmp6ShapeSwitch.png"}, 3);
    add (6,
         {"ButtonAmp6PowerSwitch.png", "ButtonAmp6ChannelSwitch.png", "ButtonAmp6ODSwitch.png",
          "ButtonAmp6BrightSwitch.png", "ButtonAmp6VintageModernSwitch.png", "ButtonAmp6MidShiftSwitch.png",
          "ButtonAmp6LEDOD.png", "ButtonAmp6LEDCH1.png", "ButtonAmp6LEDCH2.png", "ButtonAmp6LEDMidShift.png",
          "ButtonAmp6LEDVintage.png", "ButtonAmp6LEDModern.png", "ButtonAmp6LEDBright.png", "ButtonAmp6PowerLED.png"},
         2);
    return images;
}

// Compares frames a and b of a vertical strip pixel by pixel and returns true at the first
// difference. The strip must be valid, frames above zero, and a and b below frames, or the reads
// leave the image. In a strip 90 high with 3 frames, h is 30, so frame 2 is read from rows 60 to
// 89.
bool framesDiffer (const juce::Image& strip, int frames, int a, int b)
{
    // Integer division drops leftover rows, so a strip of uneven height would be compared at
    // shifted positions; the caller checks the remainder separately.
    const int h = strip.getHeight() / frames;
    const juce::Image::BitmapData data (strip, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < strip.getWidth(); ++x)
            if (data.getPixelColour (x, a * h + y) != data.getPixelColour (x, b * h + y))
                return true;
    return false;
}
} // namespace

TEST (AmpArchives, HoldEveryNamedImageInWholeDifferingFrames)
{
    for (const auto& image : everyImage())
    {
        // The archive name has a space before the number, as in "Amp 3", while the image names
        // have none.
        const auto archive = "Amp " + juce::String (image.model);
        const auto strip = PluginResourceLoader::getImage (archive, image.name);
        // This has to stop the test: the size checks and pixel reads below need a real image.
        ASSERT_TRUE (strip.isValid()) << image.name;
        EXPECT_EQ (strip.getHeight() % image.frames, 0) << image.name;
        // A single picture has no neighbouring frame to compare, so being present is all this loop
        // asks of it.
        if (image.frames == 1)
            continue;
        // Knob frames are square; every neighbour pair of a switch differs, knob frames at a few places.
        if (image.frames == 111)
        {
            // Square frames tie the height to the width: a knob 80 wide needs a strip 8880 high.
            EXPECT_EQ (strip.getHeight() / 111, strip.getWidth()) << image.name;
            // Four pairs sample the strip at its start, at two places in between and at its end.
            // 109 is the highest usable start, since it is compared with 110, the last of the 111
            // frames.
            for (int f : {0, 27, 54, 109})
                EXPECT_TRUE (framesDiffer (strip, 111, f, f + 1)) << image.name << " " << f;
        }
        else
            for (int f = 0; f + 1 < image.frames; ++f)
                EXPECT_TRUE (framesDiffer (strip, image.frames, f, f + 1)) << image.name << " " << f;
    }
    // Full-panel pictures cover the design area.
    for (const char* name : {"AmpSkin5.png", "IndicatorAmp5Bright.png", "IndicatorAmp5Normal.png"})
        EXPECT_EQ (PluginResourceLoader::getImage ("Amp 5", name).getBounds(), juce::Rectangle<int> (0, 0, 1600, 900));
    // The guide is a still picture, so its exact size is checked here on top of the loop's test
    // for presence.
    EXPECT_EQ (PluginResourceLoader::getImage ("Amp 3", "Amp3Guide.png").getBounds(),
               juce::Rectangle<int> (0, 0, 1500, 152));
}

TEST (AmpArchives, RegenerateToTheSameBytes)
{
    // createTempFile only picks an unused name in the temporary folder; the directory itself
    // exists after createDirectory.
    const auto folder = juce::File::createTempFile ("amp-art");
    ASSERT_TRUE (folder.createDirectory());
    juce::ChildProcess generator;
    // Passing the arguments as an array keeps "Amp 4" and any path with spaces as single
    // arguments. The fresh folder is given for both path arguments, so the result lands there and
    // not over the built archive.
    ASSERT_TRUE (generator.start (
        juce::StringArray{VANTOR_ART_TOOL, folder.getFullPathName(), folder.getFullPathName(), "Amp 4"}));
    // The wait is limited to 120000 ms, two minutes; a timeout returns false and ends the test
    // before a half-written archive is read.
    ASSERT_TRUE (generator.waitForProcessToFinish (120000));
    EXPECT_EQ (generator.getExitCode(), 0u);
    juce::MemoryBlock again, built;
    ASSERT_TRUE (folder.getChildFile ("Amp 4.rsc").loadFileAsData (again));
    ASSERT_TRUE (PluginResourceLoader::getResourcesFolder().getChildFile ("Amp 4.rsc").loadFileAsData (built));
    // MemoryBlock equality covers the size and every byte, so a timestamp or a changing order
    // inside the archive would fail the test even if the pictures looked the same.
    EXPECT_TRUE (again == built);
    folder.deleteRecursively();
}
