// Loads the built test application as a host would: through JUCE's plug-in formats.

#include "framework/ApplicationDescriptor.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/PluginLoading.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct Loaded
{
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String error;
};

class PluginHostingTest : public ::testing::TestWithParam<const char*>
{
protected:
    // One JUCE initialisation for the whole process: the plug-ins' own JUCE copies stay loaded
    // between tests and do not survive the host's windowing being torn down and set up again.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE (VantorTest::ensureDisplay());
        initialiser = new juce::ScopedJuceInitialiser_GUI();
    }

    static void TearDownTestSuite()
    {
        delete initialiser;
        initialiser = nullptr;
    }

    void TearDown() override { format.reset(); }

    juce::PluginDescription findDescription()
    {
        // <name>.vst3/Contents/<architecture>/<name>.so
        const juce::File bundle =
            juce::String (GetParam()) == "VST3"
                ? juce::File (VANTOR_TESTAPP_VST3_BINARY_DIR).getParentDirectory().getParentDirectory()
                : juce::File (VANTOR_TESTAPP_LV2_BUNDLE);
        auto found = VantorTest::findPlugin (GetParam(), bundle, VANTOR_TESTAPP_LV2_URI);
        format = std::move (found.format);
        return found.description;
    }

    Loaded load (const juce::PluginDescription& description)
    {
        Loaded loaded;
        if (format == nullptr)
            findDescription();
        loaded.instance = format->createInstanceFromDescription (description, 44100.0, 512, loaded.error);
        return loaded;
    }

    // LV2 hosts list parameters by their URIs, not in the plug-in's order: look them up by name.
    static juce::AudioProcessorParameter* parameter (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        juce::AudioProcessorParameter* found = nullptr;
        for (auto* p : plugin.getParameters())
            if (p->getName (64) == name)
                found = p;
        return found;
    }

    static float outputOfOnes (juce::AudioPluginInstance& plugin)
    {
        if (plugin.getTotalNumOutputChannels() == 0)
        {
            ADD_FAILURE() << "no output channels";
            return 0.0f;
        }
        juce::AudioBuffer<float> buffer (
            juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), 512);
        juce::MidiBuffer midi;
        float last = 0.0f;
        for (int block = 0; block < 4; ++block)
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0f, buffer.getNumSamples());
            plugin.processBlock (buffer, midi);
            last = buffer.getSample (0, 511);
        }
        return last;
    }

    static inline juce::ScopedJuceInitialiser_GUI* initialiser = nullptr;
    std::unique_ptr<juce::AudioPluginFormat> format;
};

TEST_P (PluginHostingTest, LoadsAndReportsItsParameters)
{
    const auto description = findDescription();
    ASSERT_TRUE (description.fileOrIdentifier.isNotEmpty());
    EXPECT_EQ (description.name, "Vantor Framework Test");
    auto loaded = load (description);
    ASSERT_NE (loaded.instance, nullptr) << loaded.error;

    auto& plugin = *loaded.instance;
    const char* names[] = {"Gain", "Bypass", "Mode", "Tilt"};
    if (juce::String (GetParam()) == "VST3")
    {
        // One host parameter per program parameter, in program order.
        const auto& parameters = plugin.getParameters();
        ASSERT_GE (parameters.size(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (parameters[i]->getName (64), names[i]) << i;
    }
    for (const char* name : names)
        EXPECT_NE (parameter (plugin, name), nullptr) << name;
    // The program "Clean" is current: gain 0.25, mode Clean.
    ASSERT_NE (parameter (plugin, "Gain"), nullptr);
    EXPECT_NEAR (parameter (plugin, "Gain")->getValue(), 0.25f, 1.0e-6f);
    EXPECT_EQ (parameter (plugin, "Mode")->getCurrentValueAsText(), "Clean");
}

TEST_P (PluginHostingTest, ProcessesAudioWithItsGain)
{
    auto loaded = load (findDescription());
    ASSERT_NE (loaded.instance, nullptr) << loaded.error;
    auto& plugin = *loaded.instance;
    plugin.enableAllBuses();
    plugin.prepareToPlay (44100.0, 512);
    EXPECT_NEAR (outputOfOnes (plugin), 0.25f, 1.0e-6f);

    // Warmed up, a block allocates nothing on the calling (audio) thread, host and wrapper included.
    // Not checked through VST3: JUCE 7.0.5's VST3 client wrapper copies a channel mapping (a
    // std::vector) for every input bus on every block (juce_VST3Common.h, setUpInputChannels).
    if (juce::String (GetParam()) == "LV2")
    {
        juce::AudioBuffer<float> buffer (
            juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), 512);
        buffer.clear();
        juce::MidiBuffer midi;
        EXPECT_NO_ALLOCATION (plugin.processBlock (buffer, midi));
    }

    parameter (plugin, "Gain")->setValueNotifyingHost (0.5f);
    EXPECT_NEAR (outputOfOnes (plugin), 0.5f, 1.0e-6f);
    plugin.releaseResources();
}

TEST_P (PluginHostingTest, RoundTripsItsState)
{
    const auto description = findDescription();
    auto first = load (description);
    ASSERT_NE (first.instance, nullptr) << first.error;
    first.instance->enableAllBuses();
    ASSERT_NE (first.instance, nullptr) << first.error;
    first.instance->prepareToPlay (44100.0, 512);
    parameter (*first.instance, "Gain")->setValueNotifyingHost (0.625f);
    parameter (*first.instance, "Tilt")->setValueNotifyingHost (0.125f);
    outputOfOnes (*first.instance);
    juce::MemoryBlock state;
    first.instance->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto second = load (description);
    ASSERT_NE (second.instance, nullptr) << second.error;
    second.instance->enableAllBuses();
    second.instance->prepareToPlay (44100.0, 512);
    EXPECT_NEAR (parameter (*second.instance, "Gain")->getValue(), 0.25f, 1.0e-6f);
    second.instance->setStateInformation (state.getData(), (int)state.getSize());
    outputOfOnes (*second.instance);
    EXPECT_NEAR (parameter (*second.instance, "Gain")->getValue(), 0.625f, 1.0e-6f);
    EXPECT_NEAR (parameter (*second.instance, "Tilt")->getValue(), 0.125f, 1.0e-6f);
    EXPECT_NEAR (outputOfOnes (*second.instance), 0.625f, 1.0e-6f);
}

// A host that kept stale values would write them back over the restored or chosen program.
TEST_P (PluginHostingTest, HostSeesEveryValueAfterARestoreAndAfterAProgramChange)
{
    auto loaded = load (findDescription());
    ASSERT_NE (loaded.instance, nullptr) << loaded.error;
    auto& plugin = *loaded.instance;
    plugin.enableAllBuses();
    plugin.prepareToPlay (44100.0, 512);
    const char* names[] = {"Gain", "Bypass", "Mode", "Tilt"};
    for (const char* name : names)
        ASSERT_NE (parameter (plugin, name), nullptr) << name;
    juce::AudioBuffer<float> buffer (
        juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), 512);
    juce::MidiBuffer midi;
    const auto block = [&]
    {
        buffer.clear();
        plugin.processBlock (buffer, midi);
    };
    const auto hostValues = [&]
    {
        std::vector<float> values;
        for (const char* name : names)
            values.push_back (parameter (plugin, name)->getValue());
        return values;
    };
    const bool lv2 = juce::String (GetParam()) == "LV2";

    parameter (plugin, "Gain")->setValueNotifyingHost (0.625f);
    parameter (plugin, "Mode")->setValueNotifyingHost (1.0f);
    parameter (plugin, "Tilt")->setValueNotifyingHost (0.125f);
    block();
    const auto saved = hostValues();
    juce::MemoryBlock state;
    plugin.getStateInformation (state);

    parameter (plugin, "Gain")->setValueNotifyingHost (0.875f);
    parameter (plugin, "Mode")->setValueNotifyingHost (0.0f);
    parameter (plugin, "Tilt")->setValueNotifyingHost (0.75f);
    block();
    plugin.setStateInformation (state.getData(), (int)state.getSize());
    // One block carries the values to the host; without allocating (see ProcessesAudioWithItsGain
    // for why VST3 is not checked).
    if (lv2)
        EXPECT_NO_ALLOCATION (block());
    else
        block();
    EXPECT_EQ (hostValues(), saved);

    // The next program (Crunch: gain 0.5, every other value its default) through its MIDI binding;
    // the plug-in applies it on its own message thread.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 127), 0);
    block();
    midi.clear();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    if (lv2)
        EXPECT_NO_ALLOCATION (block());
    else
        block();
    const std::vector<float> crunch{0.5f, 0.0f, 0.0f, 0.5f};
    EXPECT_EQ (hostValues(), crunch);
    plugin.releaseResources();
}

TEST_P (PluginHostingTest, OpensItsEditor)
{
    auto loaded = load (findDescription());
    ASSERT_NE (loaded.instance, nullptr) << loaded.error;
    auto editor = VantorTest::showEditor (*loaded.instance);
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->isShowing());
    // The host's window holds the plug-in's 400 x 200 editor.
    EXPECT_GE (editor->getWidth(), 400);
    EXPECT_GE (editor->getHeight(), 200);
    if (const char* shot = std::getenv ("VANTOR_EDITOR_SCREENSHOT"))
    {
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        juce::File file (juce::String (shot) + "-" + GetParam() + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
    editor->removeFromDesktop();
    editor.reset();
}

// Hosts show the maintainer's web page and address from the bundle's description.
TEST (PluginManifest, GivesTheDescriptorsWebAddressAndEmail)
{
    std::ifstream in (std::string (VANTOR_TESTAPP_LV2_BUNDLE) + "/dsp.ttl");
    ASSERT_TRUE (in.good());
    const std::string ttl ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    const Vantor::ApplicationDescriptor descriptor;
    EXPECT_NE (ttl.find (std::string ("foaf:homepage <") + descriptor.getWebAddress().toUTF8() + ">"),
               std::string::npos);
    EXPECT_NE (ttl.find (std::string ("foaf:mbox <mailto:") + descriptor.getEmail().toUTF8() + ">"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginHostingTest, ::testing::Values ("VST3", "LV2"),
                          [] (const auto& info) { return std::string (info.param); });
} // namespace
