// Loads the product's VST3 and LV2 as a host would: through JUCE's plug-in formats.

#include "processor/ProcessorParameters.h"
#include "tests/processor/hosting/ProductLoader.h"
#include "tests/processor/hosting/ProductStates.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Runs the plug-in through a host's calls and checks what the host can see: identity, parameters,
// sound, and saved and restored state. Each case runs once per format, and the fixture hides the
// difference: tests ask for an instance, then prepare it, feed it sine blocks and read its values
// back. State travels in two layers. The host's wrapped form is unwrapped to the processor's JSON
// block for checks and edits, and an edited block goes back inside a freshly read wrapper.
// Parameter changes are followed by blocks before values or state are compared.
const juce::String productName ("CRV Sonmora - Ansel Fenwright");

class ProductHostingTest : public VantorTest::ProductFormatTest
{
protected:
    juce::PluginDescription findDescription() { return loader.findDescription (isLV2()); }

    std::unique_ptr<juce::AudioPluginInstance> load (double rate = 48000.0, int block = 256)
    {
        return loader.load (isLV2(), rate, block);
    }

    // Matches the shown name exactly, within the 64 characters asked for, and gives null when
    // nothing matches. The tests use the result without a check, so a renamed parameter needs its
    // new name here too.
    static juce::AudioProcessorParameter* parameter (juce::AudioPluginInstance& plugin, const juce::String& name)
    {
        for (auto* p : plugin.getParameters())
            if (p->getName (64) == name)
                return p;
        return nullptr;
    }

    // The plug-in's own parameters (a VST3 host adds the wrapper's bypass).
    static std::vector<juce::AudioProcessorParameter*> productParameters (juce::AudioPluginInstance& plugin)
    {
        // The host's order is kept, because the identity test compares this list index by index
        // for VST3. The name prefix also drops the controller parameters that the VST3 wrapper
        // adds for MIDI.
        std::vector<juce::AudioProcessorParameter*> list;
        for (auto* p : plugin.getParameters())
            if (p != plugin.getBypassParameter() && !p->getName (64).startsWith ("MIDI CC "))
                list.push_back (p);
        return list;
    }

    // Radians per sample of a 110 Hz sine: at 48000 Hz about 0.0144, so one cycle takes about 436
    // samples and a block of 256 holds a little over half of one.
    static double phaseStep (double rate) { return 2.0 * juce::MathConstants<double>::pi * 110.0 / rate; }

    // Blocks of a -20 dBFS sine; the last block's output.
    juce::AudioBuffer<float> run (juce::AudioPluginInstance& plugin, int blocks, double rate, int block)
    {
        // processBlock works in place, so the buffer needs room for the larger of the input and
        // output sides; with one input and two outputs it has two channels.
        juce::AudioBuffer<float> buffer (
            juce::jmax (2, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), block);
        juce::MidiBuffer midi;
        // Needs at least one block: with none the returned buffer holds samples nobody has set.
        for (int b = 0; b < blocks; ++b)
        {
            // The input is written again for every block, since the plug-in has replaced it with
            // its output.
            for (int i = 0; i < block; ++i)
            {
                const float v = (float)(0.1 * std::sin (phase));
                phase += phaseStep (rate);
                for (int c = 0; c < buffer.getNumChannels(); ++c)
                    buffer.setSample (c, i, v);
            }
            plugin.processBlock (buffer, midi);
        }
        return buffer;
    }

    static juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
        return state;
    }

    juce::MemoryBlock unwrap (const juce::MemoryBlock& wrapped) const { return VantorTest::unwrapState (isLV2(), wrapped); }

    juce::MemoryBlock wrap (const juce::MemoryBlock& wrapped, const juce::MemoryBlock& inner) const
    {
        return VantorTest::wrapState (isLV2(), wrapped, inner);
    }

    void setProcessorState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& inner) const
    {
        // The plug-in's present state serves as the wrapper, so only the processor's part changes.
        // When that wrapper has no place for the part, wrap gives an empty block for VST3 and the
        // assertion stops before it is restored.
        const auto wrapped = wrap (stateOf (plugin), inner);
        ASSERT_GT (wrapped.getSize(), 0u);
        plugin.setStateInformation (wrapped.getData(), (int)wrapped.getSize());
    }

    // The state with every "Routing" metadata text replaced.
    static juce::MemoryBlock withRouting (const juce::MemoryBlock& state, const juce::String& routing)
    {
        juce::var document = VantorTest::parseState (state);
        // Held in a std::function so that the lambda can call itself. It walks objects and arrays
        // to any depth and changes the values in place, so the edits land in document.
        std::function<void (juce::var&)> replace = [&] (juce::var& v)
        {
            if (auto* object = v.getDynamicObject())
            {
                auto& properties = object->getProperties();
                for (int i = 0; i < properties.size(); ++i)
                {
                    juce::var* value = properties.getVarPointerAt (i);
                    // Only a text is replaced; a "Routing" that is an object or array is searched
                    // like any other value, and plain numbers end the walk.
                    if (properties.getName (i).toString() == "Routing" && value->isString())
                        *value = routing;
                    else
                        replace (*value);
                }
            }
            else if (auto* array = v.getArray())
                for (auto& element : *array)
                    replace (element);
        };
        replace (document);
        return VantorTest::stateBlockOf (document);
    }

    static bool allFinite (const juce::AudioBuffer<float>& buffer)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (!std::isfinite (buffer.getSample (c, i)))
                    return false;
        return true;
    }

    // Radians, carried from one run to the next so the sine goes on without a jump. Each test has
    // its own fixture object and starts at zero.
    double phase = 0.0;
};

TEST_P (ProductHostingTest, ShowsTheProductsIdentityAndItsParameters)
{
    const auto description = findDescription();
    ASSERT_TRUE (description.fileOrIdentifier.isNotEmpty());
    EXPECT_EQ (description.name, productName);
    if (!isLV2())
    {
        EXPECT_EQ (description.manufacturerName, "Corvane");
        EXPECT_EQ (description.version, "2.0.0");
        EXPECT_EQ (description.category, "Fx");
    }
    else
    {
        // JUCE's LV2 scan reads neither maintainer nor release: they are in the bundle's description.
        const auto dsp = juce::File (VANTOR_PRODUCT_LV2_BUNDLE).getChildFile ("dsp.ttl").loadFileAsString();
        EXPECT_TRUE (dsp.contains ("foaf:name \"Corvane\""));
        EXPECT_TRUE (dsp.contains ("foaf:homepage <https://www.vantoramps.com>"));
        EXPECT_TRUE (dsp.contains ("foaf:mbox <mailto:support@vantoramps.com>"));
        EXPECT_TRUE (dsp.contains ("doap:revision \"2.0.0\""));
    }
    EXPECT_FALSE (description.isInstrument);

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto parameters = productParameters (*plugin);
    // Must stop the test on a mismatch, because the loop below indexes the list up to
    // numParameters.
    ASSERT_EQ ((int)parameters.size(), ProcessorParameters::numParameters);

    // The host shows the display names: in order through VST3; LV2 lists by URI, so compare the sets.
    std::multiset<juce::String> expected, shown;
    for (int i = 0; i < ProcessorParameters::numParameters; ++i)
    {
        const juce::String name = juce::String::fromUTF8 (ProcessorParameters::getDisplayName (i).toUTF8());
        expected.insert (name);
        shown.insert (parameters[(size_t)i]->getName (64));
        if (!isLV2())
        {
            EXPECT_EQ (parameters[(size_t)i]->getName (64), name) << i;
        }
    }
    // Multisets count repeated names, so one name shown twice in place of another fails even
    // though the totals agree.
    EXPECT_EQ (shown, expected);

}

// Every layout the product offers, every routing, one and two chains: audio comes out, and through
// LV2 (whose wrapper allocates nothing per block) no block allocates, host and wrapper included.
TEST_P (ProductHostingTest, ProcessesEveryRoutingAndLayout)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    struct Layout
    {
        juce::AudioChannelSet in, out;
    };
    const Layout layouts[] = {{juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono()},
                              {juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo()},
                              {juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo()}};
    for (const auto& layout : layouts)
    {
        juce::AudioProcessor::BusesLayout buses;
        buses.inputBuses.add (layout.in);
        buses.outputBuses.add (layout.out);
        if (!plugin->setBusesLayout (buses))
        {
            // LV2 hosts see the bundle's one layout.
            EXPECT_TRUE (isLV2()) << layout.in.getDescription() << " -> " << layout.out.getDescription();
            continue;
        }
        // Taken once per layout, so every routing and mixer mode starts from the same values
        // rather than from the previous combination's.
        const juce::MemoryBlock base = unwrap (stateOf (*plugin));
        ASSERT_GT (base.getSize(), 2u);
        for (const char* routing : {"Mono", "Mono/Stereo", "Stereo"})
            for (float dual : {0.0f, 1.0f})
            {
                const std::string what = (layout.in.getDescription() + " -> " + layout.out.getDescription()).toStdString() +
                                         " " + routing + " dual " + std::to_string (dual);
                // The state goes in before the mixer mode is set: restoring it afterwards would
                // bring back the value saved in base.
                setProcessorState (*plugin, withRouting (base, routing));
                parameter (*plugin, "Mixer Mode")->setValueNotifyingHost (dual);
                plugin->prepareToPlay (48000.0, 256);
                // Eight blocks are 2048 samples, about 43 ms or nearly five cycles; only the last
                // block is judged, which leaves the first seven for the sound to build up.
                const auto out = run (*plugin, 8, 48000.0, 256);
                EXPECT_TRUE (allFinite (out)) << what;
                // The floor is -60 dBFS, 40 dB below the 0.1 peak of the input.
                EXPECT_GT (out.getMagnitude (0, 0, 256), 1.0e-3f) << what;
                // The second channel is checked for stereo outputs, except for a mono input with
                // "Stereo" routing, where only the first must sound.
                if (layout.out.size() == 2 && !(layout.in.size() == 1 && std::string (routing) == "Stereo"))
                {
                    EXPECT_GT (out.getMagnitude (1, 0, 256), 1.0e-3f) << what;
                }
                if (isLV2())
                {
                    // Buffer and MIDI list are made before the counted call, so their own
                    // allocations stay out of it; run allocates and cannot be used here.
                    juce::AudioBuffer<float> buffer (2, 256);
                    buffer.clear();
                    juce::MidiBuffer midi;
                    SCOPED_TRACE (what);
                    EXPECT_NO_ALLOCATION (plugin->processBlock (buffer, midi));
                }
                // Released at the end of each combination, so the next setBusesLayout meets a
                // plug-in that is not prepared.
                plugin->releaseResources();
            }
    }
}

TEST_P (ProductHostingTest, RoundTripsItsStateByteForByte)
{
    auto first = load();
    ASSERT_NE (first, nullptr);
    first->prepareToPlay (48000.0, 256);
    // 0.625 and 0.125 are exact in binary (5/8 and 1/8), so the numbers themselves bring no
    // rounding into the comparison.
    parameter (*first, "Output Level")->setValueNotifyingHost (0.625f);
    parameter (*first, "Amp 3A Ch2 Gain")->setValueNotifyingHost (0.125f);
    // JUCE's LV2 host saves from its control ports, which its blocks write, so blocks run before
    // the state is read.
    run (*first, 2, 48000.0, 256);
    const auto state = unwrap (stateOf (*first));
    ASSERT_GT (state.getSize(), 2u);
    EXPECT_EQ (static_cast<const char*> (state.getData())[0], '{');
    EXPECT_EQ (static_cast<const char*> (state.getData())[state.getSize() - 1], 0);

    auto second = load();
    ASSERT_NE (second, nullptr);
    second->prepareToPlay (48000.0, 256);
    // The whole wrapped state is handed over, as a host would do it, without being rebuilt by
    // setProcessorState.
    second->setStateInformation (stateOf (*first).getData(), (int)stateOf (*first).getSize());
    run (*second, 2, 48000.0, 256);
    EXPECT_NEAR (parameter (*second, "Output Level")->getValue(), 0.625f, 1.0e-6f);
    EXPECT_NEAR (parameter (*second, "Amp 3A Ch2 Gain")->getValue(), 0.125f, 1.0e-6f);
    EXPECT_EQ (unwrap (stateOf (*second)), state);
}

TEST_P (ProductHostingTest, UpgradesAnOlderState)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const std::string text = "{\"Name\": \"Old Lead\", \"Attributes\": {\"Bank\": \"Old Bank\"}, \"Parameters\": ["
                             "{\"Amp A Model\": 0.9}, {\"Cab A Model\": 0.25}, {\"Amp 1A Focus\": 0.6}], "
                             "\"Metadata\": {\"AmpCabinetALocked\": false}}";
    juce::MemoryBlock state (text.data(), text.size());
    // text.size() leaves out the terminator, while the processor's own blocks end with one.
    state.append ("", 1);
    plugin->prepareToPlay (48000.0, 256);
    setProcessorState (*plugin, state);
    run (*plugin, 1, 48000.0, 256); // an LV2 host reads the values back from the ports of a block
    // Stored values are converted rather than copied: 0.9 comes back as 0.75 and the focus of 0.6
    // as 0.2. The cabinet choice is looked for in the metadata, under a key the old text does not
    // have.
    EXPECT_NEAR (parameter (*plugin, "Amp A Model")->getValue(), 0.75f, 1.0e-5f);
    EXPECT_NEAR (parameter (*plugin, "Amp 1A Focus")->getValue(), 0.2f, 1.0e-5f);
    const auto restored = juce::JSON::parse (unwrap (stateOf (*plugin)).toString());
    ASSERT_TRUE (restored.isObject());
    EXPECT_EQ (restored["Metadata"]["InternalCabinetA"].toString(), "Cab 2") << juce::JSON::toString (restored, true);
}

TEST_P (ProductHostingTest, HostileStateBlobsAreHarmless)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);
    // Lengths are explicit because a plain literal would end at its first zero byte: the "Name": 5
    // entry is 12 bytes with its zero, while the first two entries come without one.
    const std::vector<std::string> blobs = {
        std::string ("{", 1),
        std::string ("{}", 2),
        std::string ("{\"Name\": 5}\0", 12),
        std::string ("\xff\xfe{}\0", 5),
        std::string ("{\"Parameters\": [[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]}\0", 59),
        std::string ("{\"Name\": \"\xc3\x28\"}\0", 15),
        std::string (4096, 'x'),
        std::string(),
    };
    // One instance takes all the blobs in turn, so each also meets whatever the one before left
    // behind.
    for (const auto& blob : blobs)
    {
        // The wrapper around the blob stays well formed, so the bad bytes arrive as the
        // processor's part and not as a broken host state.
        setProcessorState (*plugin, juce::MemoryBlock (blob.data(), blob.size()));
        const auto out = run (*plugin, 2, 48000.0, 256);
        EXPECT_TRUE (allFinite (out));
        EXPECT_EQ ((int)productParameters (*plugin).size(), ProcessorParameters::numParameters);
        const auto state = unwrap (stateOf (*plugin));
        // Guards the two reads below: on an empty block, size minus one would wrap round to a huge
        // index.
        ASSERT_GT (state.getSize(), 2u);
        EXPECT_EQ (static_cast<const char*> (state.getData())[0], '{');
        EXPECT_EQ (static_cast<const char*> (state.getData())[state.getSize() - 1], 0);
    }
}

// isLV2 compares against these texts, and anything other than "LV2" is treated as VST3.
INSTANTIATE_TEST_SUITE_P (Formats, ProductHostingTest, ::testing::Values ("VST3", "LV2"));
} // namespace
