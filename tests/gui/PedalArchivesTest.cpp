#include "gui/PluginResourceLoader.h"

#include "tests/gui/GuiTestEnvironment.h"

namespace
{
struct Expected
{
    const char* archive;
    const char* name;
    int frames;
};

// Every image the pedal board, the equaliser and the cabinet pages ask for, with its frame count.
const Expected images[] = {
    {"Distortion", "DistortionSkin.png", 1},     {"Distortion", "knobDistortion.png", 111},
    {"Distortion", "buttonDistortionSwitch.png", 2}, {"Distortion", "indicatorDistortionLED.png", 2},
    {"Distortion", "indicatorDistortionPower.png", 2}, {"Delay", "DelaySkin.png", 1},
    {"Delay", "knobDelay.png", 111},             {"Delay", "buttonDelayBPM.png", 2},
    {"Delay", "buttonDelayPrePost.png", 2},      {"Delay", "indicatorDelayLED.png", 2},
    {"Delay", "indicatorDelayPower.png", 2},     {"Reverb", "ReverbSkin.png", 1},
    {"Reverb", "knobReverb.png", 111},           {"Reverb", "buttonReverbPrePost.png", 2},
    {"Reverb", "indicatorReverbLED.png", 2},     {"Reverb", "indicatorReverbPower.png", 2},
    {"Fuzz", "fuzzSkin.png", 1},                 {"Fuzz", "knobFuzzBigKnob.png", 111},
    {"Fuzz", "knobFuzzFilter.png", 111},         {"Fuzz", "knobFuzzSmallKnob.png", 111},
    {"Fuzz", "trimmerFuzz.png", 111},            {"Fuzz", "indicatorFuzzFootswitch.png", 2},
    {"Fuzz", "indicatorFuzzLED.png", 2},         {"EQ", "EQSkin.png", 1},
    {"EQ", "knobEQHPFFreq.png", 6},              {"EQ", "knobEQLPFFreq.png", 6},
    {"EQ", "knobEQHSFFreq.png", 6},              {"EQ", "knobEQHSFGain.png", 111},
    {"EQ", "knobEQLSFFreq.png", 6},              {"EQ", "knobEQLSFGain.png", 111},
    {"EQ", "knobEQLMFFreq.png", 111},            {"EQ", "knobEQLMFGain.png", 111},
    {"EQ", "knobEQLMFQ.png", 111},               {"EQ", "knobEQHMFFreq.png", 111},
    {"EQ", "knobEQHMFGain.png", 111},            {"EQ", "knobEQHMFQ.png", 111},
    {"EQ", "buttonEQPower.png", 2},              {"EQ", "indicatorEQPower.png", 2},
    {"Commons", "buttonStompFootswitchUniversal.png", 2}, {"Commons", "CabMesa2001LeftBlur2.png", 1},
    {"Commons", "CabMesa2001RightBlur2.png", 1}, {"Commons", "KnobMicrophone.png", 45},
};

bool framesEqual (const juce::Image& strip, int frameHeight, int a, int b)
{
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < strip.getWidth(); ++x)
            if (strip.getPixelAt (x, a * frameHeight + y) != strip.getPixelAt (x, b * frameHeight + y))
                return false;
    return true;
}
} // namespace

TEST (PedalArchives, HoldEveryImageWithWholeFramesThatDiffer)
{
    for (const auto& e : images)
    {
        const auto image = PluginResourceLoader::getImage (e.archive, e.name);
        ASSERT_TRUE (image.isValid()) << e.archive << " " << e.name;
        ASSERT_EQ (image.getHeight() % e.frames, 0) << e.name;
        const int frameHeight = image.getHeight() / e.frames;
        EXPECT_GE (frameHeight, 16) << e.name;
        for (int f = 1; f < e.frames; f += std::max (1, e.frames / 7))
            EXPECT_FALSE (framesEqual (image, frameHeight, f - 1, f)) << e.name << " frames " << f - 1 << ", " << f;
    }
}

TEST (PedalArchives, SkinsHaveTheirPanelsProportions)
{
    const std::tuple<const char*, const char*, int, int> skins[] = {{"Distortion", "DistortionSkin.png", 366, 650},
                                                                    {"Delay", "DelaySkin.png", 366, 650},
                                                                    {"Reverb", "ReverbSkin.png", 366, 650},
                                                                    {"Fuzz", "fuzzSkin.png", 500, 500},
                                                                    {"EQ", "EQSkin.png", 1600, 900}};
    for (auto [archive, name, w, h] : skins)
    {
        const auto image = PluginResourceLoader::getImage (archive, name);
        EXPECT_EQ (image.getWidth() * h, image.getHeight() * w) << name;
    }
}

// The art generator is deterministic for these archives too.
TEST (PedalArchives, RegenerateToTheSameBytes)
{
    const auto folder = juce::File::createTempFile ("pedal-art");
    ASSERT_TRUE (folder.createDirectory());
    juce::ChildProcess generator;
    ASSERT_TRUE (generator.start (juce::StringArray{VANTOR_ART_TOOL, folder.getFullPathName(),
                                                    folder.getFullPathName(), "Fuzz", "Delay"}));
    ASSERT_TRUE (generator.waitForProcessToFinish (120000));
    EXPECT_EQ (generator.getExitCode(), 0u);
    for (const char* archive : {"Fuzz.rsc", "Delay.rsc"})
    {
        juce::MemoryBlock again, built;
        ASSERT_TRUE (folder.getChildFile (archive).loadFileAsData (again));
        ASSERT_TRUE (PluginResourceLoader::getResourcesFolder().getChildFile (archive).loadFileAsData (built));
        EXPECT_TRUE (again == built) << archive;
    }
    folder.deleteRecursively();
}
