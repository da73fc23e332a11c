/*
 * Runs the plugin holder against the null audio device and checks what the processor hears, what
 * is kept in the settings and what the settings dialog shows. A holder opens its device and
 * restores the state while it is built, and stores device setup and mute flag when it is
 * destroyed. The tests therefore fill the settings beforehand and read them after the holder has
 * gone. Sound is judged by the input peak the test processor records: 0 when muted, the device's
 * fixed level otherwise.
 */
#include "standalone/StandalonePluginHolder.h"
#include "tests/standalone/StandaloneTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

// The first call fetches the factory and the second makes the processor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return VantorTest::processorFactory()();
}

namespace
{
using namespace VantorTest;
using Configuration = StandalonePluginHolder::ChannelConfiguration;

juce::Array<Configuration> windowConfigurations()
{
    juce::Array<Configuration> configurations;
    // Deliberately given with the largest first; the first test expects the holder to list the
    // smallest first.
    configurations.add (Configuration{2, 2}, Configuration{1, 2}, Configuration{1, 1});
    return configurations;
}

class StandalonePluginHolderTest : public StandaloneFixture
{
protected:
    // The test keeps ownership of the settings. They must outlive the holder, which writes to them
    // at its end, so tests declare them before it.
    std::unique_ptr<StandalonePluginHolder> makeHolder (juce::PropertySet* settings)
    {
        return std::make_unique<StandalonePluginHolder> (settings, false, juce::String(), nullptr,
                                                         windowConfigurations());
    }

    // Works only while the factory makes a StandaloneTestProcessor; the cast is not checked.
    static StandaloneTestProcessor& processorOf (StandalonePluginHolder& holder)
    {
        return *dynamic_cast<StandaloneTestProcessor*> (holder.getProcessor());
    }

    // Waits for a few blocks of the running device and gives the loudest input of the last one.
    static float heardInput (StandalonePluginHolder& holder)
    {
        auto& processor = processorOf (holder);
        // Waiting for three further blocks gets past one that was already in progress when the
        // test changed something.
        const int start = processor.blocks;
        // EXPECT is used because ASSERT cannot return from a function with a result. After a
        // timeout the failure is recorded and the peak may be an old one.
        EXPECT_TRUE (waitFor ([&] { return processor.blocks >= start + 3; }));
        return processor.lastInputPeak;
    }
};

TEST_F (StandalonePluginHolderTest, FirstStartOpensOneInputAndOneOutputWithTheInputMuted)
{
    auto settings = openSettings();
    auto holder = makeHolder (settings.get());

    const auto& configurations = holder->getChannelConfigurations();
    ASSERT_EQ (configurations.size(), 3);
    EXPECT_EQ (configurations[0].numInputs, 1);
    EXPECT_EQ (configurations[0].numOutputs, 1);
    EXPECT_EQ (configurations[1].numOutputs, 2);
    EXPECT_EQ (configurations[2].numInputs, 2);

    juce::StringArray types;
    // The real driver types must remain on offer beside the null device that is in use.
    for (auto* type : holder->getDeviceManager().getAvailableDeviceTypes())
        types.add (type->getTypeName());
    EXPECT_TRUE (types.contains ("ALSA")) << types.joinIntoString (",");
    EXPECT_TRUE (types.contains ("JACK")) << types.joinIntoString (",");

    auto* device = holder->getDeviceManager().getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getTypeName(), "Null");
    // The device has two channels each way, but the first configuration, one in and one out,
    // decides how many are opened.
    EXPECT_EQ (device->getActiveInputChannels().countNumberOfSetBits(), 1);
    EXPECT_EQ (device->getActiveOutputChannels().countNumberOfSetBits(), 1);
    EXPECT_TRUE ((bool)holder->getMuteInputValue().getValue());
    EXPECT_TRUE (holder->getProcessorHasPotentialFeedbackLoop());
    EXPECT_EQ (holder->getProcessor()->wrapperType, juce::AudioProcessor::wrapperType_Standalone);
    // The device delivers 0.25 all the time, so a peak of 0 can only come from muting.
    EXPECT_EQ (heardInput (*holder), 0.0f);
}

TEST_F (StandalonePluginHolderTest, MutingFeedsSilenceAndUnmutingPassesTheInput)
{
    auto settings = openSettings();
    auto holder = makeHolder (settings.get());
    EXPECT_EQ (heardInput (*holder), 0.0f);

    holder->getMuteInputValue().setValue (false);
    // The new mute value reaches the holder through a message; without this the next blocks could
    // still be heard with the old one.
    runPendingMessages();
    EXPECT_FLOAT_EQ (heardInput (*holder), NullAudioDevice::inputLevel);

    holder->getMuteInputValue().setValue (true);
    runPendingMessages();
    EXPECT_EQ (heardInput (*holder), 0.0f);
}

TEST_F (StandalonePluginHolderTest, DeviceCallbackNeitherAllocatesNorReadsBeyondTheSilentBuffer)
{
    auto settings = openSettings();
    auto holder = makeHolder (settings.get());
    // Stops the device thread, so that the calls below are the only ones into the holder.
    holder->getDeviceManager().closeAudioDevice();

    NullAudioDevice device;
    juce::BigInteger one;
    one.setBit (0);
    // Opened but never started: it only tells the holder to expect one channel each way and 256
    // samples at 48000 Hz.
    device.open (one, one, 48000.0, 256);
    // The holder may allocate here, before the block whose allocations are counted.
    holder->audioDeviceAboutToStart (&device);

    // Large enough for the oversized second call, so the test's own buffers are never overrun.
    juce::AudioBuffer<float> in (2, 1024), out (2, 1024);
    in.clear();
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (in.getWritePointer (c), 0.5f, 1024);
    auto& processor = processorOf (*holder);
    EXPECT_NO_ALLOCATION (holder->audioDeviceIOCallbackWithContext (in.getArrayOfReadPointers(), 1,
                                                                    out.getArrayOfWritePointers(), 1, 256, {}));
    // The input holds 0.5 throughout, so any of it getting past the mute would show in the peak.
    EXPECT_EQ (processor.lastInputPeak, 0.0f);
    // A device that delivers more than it announced: silence still, never a read past the buffer.
    holder->audioDeviceIOCallbackWithContext (in.getArrayOfReadPointers(), 2, out.getArrayOfWritePointers(), 2, 1024,
                                              {});
    EXPECT_EQ (processor.lastInputPeak, 0.0f);
    // Ends the pairing with audioDeviceAboutToStart() while the local device still exists.
    holder->audioDeviceStopped();
}

TEST_F (StandalonePluginHolderTest, DeviceSetupAndMuteFlagAreStoredAndReadBack)
{
    auto settings = openSettings();
    {
        auto holder = makeHolder (settings.get());
        auto& manager = holder->getDeviceManager();
        auto setup = manager.getAudioDeviceSetup();
        setup.bufferSize = 256;
        setup.sampleRate = 48000.0;
        // An empty string means no error. Passing true marks the setup as chosen by the user,
        // which is what gives the device manager something to store.
        ASSERT_TRUE (manager.setAudioDeviceSetup (setup, true).isEmpty());
        // The silent buffer follows the new block size from the restarted device's first callback.
        EXPECT_EQ (heardInput (*holder), 0.0f);
        EXPECT_EQ (holder->getProcessor()->getBlockSize(), 256);
        // Changed just before the scope ends; the holder stores the flag as it is destroyed.
        holder->getMuteInputValue().setValue (false);
    }
    auto xml = settings->getXmlValue ("audioSetup");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "DEVICESETUP");
    EXPECT_EQ (settings->getValue ("shouldMuteInput"), "0");

    ASSERT_TRUE (settings->save());
    // Reads the saved file into a new object, so the second holder sees only what was really
    // written.
    auto reread = openSettings();
    auto holder = makeHolder (reread.get());
    auto* device = holder->getDeviceManager().getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    // 256 differs from the device's default of 512, so it must come from the stored setup.
    EXPECT_EQ (device->getCurrentBufferSizeSamples(), 256);
    EXPECT_EQ (device->getCurrentSampleRate(), 48000.0);
    EXPECT_FALSE ((bool)holder->getMuteInputValue().getValue());
    // Unmuted from the first callback on.
    EXPECT_FLOAT_EQ (heardInput (*holder), NullAudioDevice::inputLevel);
}

TEST_F (StandalonePluginHolderTest, StoredStateIsRestoredBeforePlaying)
{
    struct Case
    {
        const char* stored;
        bool restored;
    };
    juce::MemoryBlock state;
    const juce::String json = "{\"name\":\"Stored\"}";
    // The extra byte is the terminating zero, stored as part of the state.
    state.replaceAll (json.toRawUTF8(), json.getNumBytesAsUTF8() + 1);
    // nullptr stands for the valid state encoded above. The other texts must leave the processor
    // with its default state.
    const Case cases[] = {{nullptr, true}, {"", false}, {"not a memory block", false}, {"0.", false}};
    for (const auto& c : cases)
    {
        auto settings = openSettings();
        // Has to be set before the holder is built, since that is when the state is restored.
        settings->setValue ("filterState", c.stored != nullptr ? juce::String (c.stored) : state.toBase64Encoding());
        auto holder = makeHolder (settings.get());
        auto& processor = processorOf (*holder);
        // A count of exactly 1 also rules out restoring the same state twice.
        EXPECT_EQ (processor.stateRestores, c.restored ? 1 : 0) << (c.stored ? c.stored : "stored");
        EXPECT_EQ (processor.state, c.restored ? json : juce::String ("{\"name\":\"Default\"}"));
    }
}

TEST_F (StandalonePluginHolderTest, WithoutSettingsNothingIsReadOrWritten)
{
    auto holder = makeHolder (nullptr);
    EXPECT_TRUE ((bool)holder->getMuteInputValue().getValue());
    EXPECT_EQ (processorOf (*holder).stateRestores, 0);
    // Destroying the holder is the moment it would store something, so the file is looked for only
    // afterwards.
    holder = nullptr;
    EXPECT_FALSE (settingsFile().exists());
}

TEST_F (StandalonePluginHolderTest, SettingsDialogOffersOneToTwoChannelsAndWritesTheMuteValue)
{
    auto settings = openSettings();
    auto holder = makeHolder (settings.get());
    // The configurations 1/1, 1/2 and 2/2 range from 1 to 2 channels for inputs and outputs alike.
    EXPECT_EQ (holder->settingsDialogChannelLimits(), juce::Array<int> ({1, 2, 1, 2}));

    holder->showAudioSettingsDialog();
    juce::DialogWindow* dialog = nullptr;
    // The dialog opens through messages, so the desktop is searched repeatedly. ASSERT ends the
    // test on a timeout, before the null pointer would be used.
    ASSERT_TRUE (waitFor (
        [&]
        {
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                if (auto* window = dynamic_cast<juce::DialogWindow*> (juce::Desktop::getInstance().getComponent (i)))
                    if (window->getName() == "Audio/MIDI Settings")
                        dialog = window;
            return dialog != nullptr;
        }));
    auto* content = dynamic_cast<StandalonePluginHolder::SettingsComponent*> (dialog->getContentComponent());
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getWidth(), 500);
    EXPECT_EQ (content->getHeight(), 550);
    EXPECT_FALSE (dialog->isResizable());
    EXPECT_TRUE (dialog->isCurrentlyModal());

    // Lets outstanding layout finish before the picture is taken.
    runPendingMessages();
    const auto image = dialog->createComponentSnapshot (dialog->getLocalBounds(), true, 1.0f);
    auto file = screenshotFolder().getChildFile ("standalone-audio-midi-settings.png");
    file.getParentDirectory().createDirectory();
    // juce::FileOutputStream appends to an existing file, so an old picture has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    EXPECT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out));

    auto& toggle = content->getMuteToggle();
    EXPECT_TRUE (toggle.isVisible());
    EXPECT_EQ (toggle.getButtonText(), "Mute audio input");
    EXPECT_TRUE (toggle.getToggleState());
    toggle.triggerClick();
    runPendingMessages();
    EXPECT_FALSE ((bool)holder->getMuteInputValue().getValue());
    // Follows the click all the way: the toggle changes the shared value, the holder reacts, and
    // the processor hears the device.
    EXPECT_FLOAT_EQ (heardInput (*holder), NullAudioDevice::inputLevel);

    // The toggle sits at 35 % of the width, one item height tall, half an item below the top.
    const int h = content->getDeviceSelector().getItemHeight();
    // 35 % of 500 is 175. With an item height of 24, for example, the toggle would span 12 to 36
    // and the selector start at 36, right below it.
    EXPECT_EQ (toggle.getBounds(), juce::Rectangle<int> (175, h / 2, 300, h));
    EXPECT_EQ (content->getDeviceSelector().getY(), h + h / 2);

    // The dialog works on the holder's data, so it is closed and its messages are run before the
    // holder is destroyed.
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    runPendingMessages();
}
} // namespace
