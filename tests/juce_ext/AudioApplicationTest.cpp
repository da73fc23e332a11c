#include "tests/juce_ext/FixtureApplication.h"

#include "core/JSON.h"
#include "core/common/NamedVariant.h"
#include "tests/support/AllocationCounter.h"

#include <random>
#include <thread>
#include <xmmintrin.h>

using Vantor::JSON;
using Vantor::NamedVariant;
using Vantor::Program;
using Vantor::String;
using Vantor::Variant;
using VantorTest::FixtureApplication;

namespace
{
std::string stateText (juce::MemoryBlock& block)
{
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

TEST (AudioApplicationTest, ProcessBlockClearsOutputsBeyondTheInputsAndGuardsDenormals)
{
    struct Case
    {
        int inputs;
        float expectedChannel1;
    };
    for (const Case c : {Case{2, 0.5f}, Case{1, 0.0f}})
    {
        FixtureApplication app;
        ASSERT_TRUE (app.setChannelLayoutOfBus (
            true, 0, c.inputs == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo()));
        app.prepareToPlay (44100.0, 64);
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        buffer.setSample (1, 0, 0.5f);
        juce::MidiBuffer midi;
        const unsigned before = _mm_getcsr() & 0x8040u;
        EXPECT_NO_ALLOCATION (app.processBlock (buffer, midi));
        EXPECT_EQ (app.blocks, 1);
        EXPECT_EQ (app.lastChannel1Sample, c.expectedChannel1) << c.inputs << " inputs";
        EXPECT_TRUE (app.denormalsFlushed);
        EXPECT_EQ (_mm_getcsr() & 0x8040u, before);
    }
}

TEST (AudioApplicationTest, JuceProgramInterfaceShowsOneDefaultProgram)
{
    FixtureApplication app;
    EXPECT_EQ (app.getNumPrograms(), 1);
    EXPECT_EQ (app.getCurrentProgram(), 0);
    EXPECT_EQ (app.getProgramName (0), "Default");
    EXPECT_EQ (app.getName(), "CRV Sonmora - Ansel Fenwright");
    EXPECT_TRUE (app.acceptsMidi());
    EXPECT_FALSE (app.producesMidi());
    EXPECT_EQ (app.getTailLengthSeconds(), 0.0);
}

TEST (AudioApplicationTest, SessionMetadataIsValidatedAndAnnounced)
{
    FixtureApplication app;
    EXPECT_TRUE (app.getSessionMetadata ("Missing").isNull());
    EXPECT_TRUE (app.setSessionMetadata ("Level", Variant (3)).success);
    EXPECT_EQ (app.count ("session Level"), 1);
    const auto refused = app.setSessionMetadata ("Level", Variant (-1));
    EXPECT_FALSE (refused.success);
    EXPECT_EQ (app.getSessionMetadata ("Level"), Variant (3));
    EXPECT_EQ (app.count ("session Level"), 1);
    app.storeSessionMetadata ("Level", Variant (-7));
    EXPECT_EQ (app.getSessionMetadata ("Level"), Variant (-7));
    EXPECT_EQ (app.count ("session Level"), 1);
}

TEST (AudioApplicationTest, HandleEventFailsNamingTheEvent)
{
    FixtureApplication app;
    Vantor::Event event ("Reload");
    const auto result = app.handleEvent (event);
    EXPECT_FALSE (result.success);
    EXPECT_STREQ (result.message.toUTF8(), "Unsupported eventReload");
}

TEST (AudioApplicationTest, StateIsOneJsonLineWithTerminatorAndSessionEntriesOnlyWhenThereAreAny)
{
    FixtureApplication app;
    juce::MemoryBlock empty;
    app.getStateInformation (empty);
    const std::string text = stateText (empty);
    ASSERT_GE (text.size(), 2u);
    EXPECT_EQ (text.back(), '\0');
    EXPECT_EQ (text.front(), '{');
    EXPECT_EQ (text.find ("Session Metadata"), std::string::npos);
    EXPECT_EQ (text.find ('\n'), std::string::npos);

    app.storeSessionMetadata ("Level", Variant (4));
    juce::MemoryBlock withSession;
    app.getStateInformation (withSession);
    Variant root;
    ASSERT_TRUE (JSON::parse (String (stateText (withSession).c_str()), root).success);
    const Variant& session = NamedVariant::getValue (root.getMembers(), "Session Metadata");
    ASSERT_TRUE (session.isObject());
    EXPECT_EQ (NamedVariant::getValue (session.getMembers(), "Level"), Variant (4));
}

TEST (AudioApplicationTest, StateRoundTripsValuesAndSessionEntries)
{
    FixtureApplication source;
    source.getParameters()[0]->setValueNotifyingHost (0.875f);
    source.storeSessionMetadata ("Level", Variant (4));
    juce::MemoryBlock state;
    source.getStateInformation (state);

    FixtureApplication target;
    target.setStateInformation (state.getData(), (int)state.getSize());
    EXPECT_EQ (target.currentProgram().getName(), String ("Clean"));
    EXPECT_FLOAT_EQ (target.currentProgram().getParameterValue (0), 0.875f);
    EXPECT_FLOAT_EQ (target.getParameters()[0]->getValue(), 0.875f);
    EXPECT_EQ (target.getSessionMetadata ("Level"), Variant (4));
    EXPECT_EQ (target.count ("session Level"), 1);
    EXPECT_FALSE (target.getUndoRedoHandler().canUndo());
}

TEST (AudioApplicationTest, DataThatIsNotStateTextResetsToTheDefaultBank)
{
    FixtureApplication source;
    juce::MemoryBlock state;
    source.getStateInformation (state);

    FixtureApplication target;
    // The same JSON without its terminating zero byte is not state text.
    target.setStateInformation (state.getData(), (int)state.getSize() - 1);
    // The collection is one bank "Default"; the user copy of the template is renamed on its way in
    // and, its bank "User Presets 1" not being there, joins the current bank.
    auto& banks = target.getProgramBankAggregator();
    ASSERT_EQ (banks.getNumBanks(), 1);
    EXPECT_EQ (banks.getCurrentBank()->getName(), String ("Default"));
    EXPECT_EQ (target.currentProgram().getName(), String ("User Preset 1"));
    EXPECT_TRUE (target.currentProgram().isTemporary());
}

// After any restore the application has a current program, every host parameter a value in 0..1,
// the listener threads reach the current program, and the state it writes is state text.
void expectWhole (FixtureApplication& app, const std::string& what)
{
    auto* bank = app.getProgramBankAggregator().getCurrentBank();
    ASSERT_NE (bank, nullptr) << what;
    ASSERT_NE (bank->getCurrentProgram(), nullptr) << what;
    for (auto* parameter : app.getParameters())
    {
        const float value = parameter->getValue();
        EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << what;
    }
    std::thread ([&] { app.parameterValueChanged (1, 0.125f); }).join();
    EXPECT_EQ (app.currentProgram().getParameterValue (1), 0.125f) << what;
    juce::MemoryBlock state;
    app.getStateInformation (state);
    const std::string text = stateText (state);
    ASSERT_GE (text.size(), 3u) << what;
    EXPECT_EQ (text.front(), '{') << what;
    EXPECT_EQ (text.substr (text.size() - 2), std::string ("}\0", 2)) << what;
}

TEST (AudioApplicationTest, HostileStateBlobsNeverBreakTheApplication)
{
    using namespace std::string_literals;
    FixtureApplication source;
    source.storeSessionMetadata ("Level", Variant (4));
    juce::MemoryBlock saved;
    source.getStateInformation (saved);
    const std::string good = stateText (saved);
    const std::string deep = "{\"a\":"s + std::string (5000, '[') + std::string (5000, ']') + "}\0"s;

    const std::string blobs[] = {
        ""s,
        "{"s,
        "{\0"s,
        "}\0"s,
        "{}"s,
        "{}\0"s,
        "{\0}\0"s,
        "{\xff\xfe}\0"s,
        "{\"Name\":\"\xc3\"}\0"s,
        "{\"Name\":5,\"Parameters\":[]}\0"s,
        "{\"Name\":\"\",\"Parameters\":[]}\0"s,
        "{\"Name\":\"Default\",\"Attributes\":{\"Read Only\":true,\"Bank\":\"Default\"},\"Parameters\":[]}\0"s,
        "{\"Name\":\"Clean\",\"Attributes\":{\"Bank\":\"factory\",\"Version\":1e300},"
        "\"Parameters\":[{\"gain\":1e30},{\"tone\":-5},{\"mic\":\"x\"},5,[],{}],\"Metadata\":{\"Colour\":[1,{}]}}\0"s,
        "{\"Name\":\"X\",\"Parameters\":{},\"Session Metadata\":{\"Level\":-1,\"k\":{\"a\":[null]}}}\0"s,
        "{\"Session Metadata\":[1,2]}\0"s,
        deep,
        good.substr (0, good.size() / 2) + "}\0"s,
        good,
    };
    FixtureApplication app;
    expectWhole (app, "before");
    app.setStateInformation (nullptr, 0);
    expectWhole (app, "null");
    app.setStateInformation (nullptr, 64);
    expectWhole (app, "null with a size");
    app.setStateInformation (good.data(), -5);
    expectWhole (app, "negative size");
    for (const std::string& blob : blobs)
    {
        app.setStateInformation (blob.data(), (int)blob.size());
        expectWhole (app, blob.substr (0, 80));
    }
    EXPECT_EQ (app.getSessionMetadata ("Level"), Variant (4));
    EXPECT_FLOAT_EQ (app.currentProgram().getParameterValue (0), 0.5f);

    // Bytes of a real state changed at random, and the state cut short and closed again.
    std::mt19937 random (7);
    for (int round = 0; round < 300; ++round)
    {
        std::string blob = good;
        const int changes = 1 + (int)(random() % 8);
        for (int c = 0; c < changes; ++c)
            blob[1 + random() % (blob.size() - 3)] = (char)(random() % 256);
        app.setStateInformation (blob.data(), (int)blob.size());
        expectWhole (app, "changed bytes, round " + std::to_string (round));
    }
    for (std::size_t cut = 1; cut < good.size(); cut += 3)
    {
        const std::string blob = good.substr (0, cut) + "}\0"s;
        app.setStateInformation (blob.data(), (int)blob.size());
        expectWhole (app, "cut at " + std::to_string (cut));
    }
}

TEST (AudioApplicationTest, RestoreIsIgnoredWhileDisabled)
{
    FixtureApplication target;
    target.setStateRestoreEnabled (false);
    const char garbage[] = "xyz";
    target.setStateInformation (garbage, 3);
    EXPECT_EQ (target.getProgramBankAggregator().getNumBanks(), 1);
}

TEST (AudioApplicationTest, HostParametersFollowTheProgram)
{
    FixtureApplication app;
    const auto& parameters = app.getParameters();
    ASSERT_EQ (parameters.size(), 3);
    const char* ids[] = {"gain", "tone", "mic"};
    const char* names[] = {"Gain", "Tone", "Mic"};
    const int hints[] = {1, 2, 2};
    for (int i = 0; i < 3; ++i)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterIndex(), i);
        EXPECT_EQ (ranged->getParameterID(), ids[i]);
        EXPECT_EQ (ranged->getVersionHint(), hints[i]);
        EXPECT_EQ (ranged->getName (64), names[i]);
    }
    EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (parameters[0]), nullptr);
    auto* mic = dynamic_cast<juce::AudioParameterChoice*> (parameters[2]);
    ASSERT_NE (mic, nullptr);
    EXPECT_EQ (mic->choices.size(), 4);
    // Start value 1.0 of four choices: index 4 is reduced to the last, 3.
    EXPECT_EQ (mic->getIndex(), 3);
    EXPECT_TRUE (parameters[1]->getText (0.25f, 32).startsWith ("0.25"));

    parameters[1]->setValueNotifyingHost (0.75f);
    EXPECT_FLOAT_EQ (app.currentProgram().getParameterValue (1), 0.75f);
    EXPECT_TRUE (app.currentProgram().isModified());
    EXPECT_EQ (app.count ("parameter 1"), 1);
}

TEST (AudioApplicationTest, ChoiceStartsAtTheSliceOfItsValue)
{
    FixtureApplication app (false);
    app.currentProgram().setParameterValue (2, 0.5f);
    app.createHostParameters (FixtureApplication::makeTemplate());
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (app.getParameters()[2])->getIndex(), 2);
}

TEST (AudioApplicationTest, ParameterChangesDuringACollectionChangeTouchNoProgram)
{
    FixtureApplication app;
    Program* before = &app.currentProgram();
    {
        FixtureApplication::CollectionChange change (app);
        std::thread ([&] { app.parameterValueChanged (0, 0.9f); }).join();
        EXPECT_FLOAT_EQ (before->getParameterValue (0), 0.5f);
        EXPECT_EQ (app.count ("parameter 0"), 1); // the product still hears it
    }
    std::thread ([&] { app.parameterValueChanged (0, 0.9f); }).join();
    EXPECT_FLOAT_EQ (app.currentProgram().getParameterValue (0), 0.9f);
}

TEST (AudioApplicationTest, SessionNamesThatAreWrittenAlikeComeBackAsOneEntry)
{
    FixtureApplication app;
    const std::string restored = "{\"Session Metadata\":{\"\xC1\xAB\":1,\"k\":2}}" + std::string (1, '\0');
    app.setStateInformation (restored.data(), (int)restored.size());
    juce::MemoryBlock saved;
    app.getStateInformation (saved);
    EXPECT_NE (stateText (saved).find ("\"Session Metadata\" : { \"k\" : 2 }"), std::string::npos)
        << stateText (saved);
}

TEST (AudioApplicationTest, ParameterChangesFromAnotherThreadWhileBanksChangeStayInBounds)
{
    FixtureApplication app;
    std::atomic<bool> running{true};
    std::thread audio (
        [&]
        {
            float v = 0.0f;
            while (running.load())
            {
                app.parameterValueChanged (0, v);
                v = v > 1.0f ? 0.0f : v + 0.01f;
            }
        });
    for (int i = 0; i < 200; ++i)
    {
        Vantor::ProgramBank bank (String ("Bank ").concat (String (i)), FixtureApplication::makeTemplate(),
                                  app.getDescriptor());
        {
            FixtureApplication::CollectionChange change (app);
            app.getProgramBankAggregator().addBank (bank, false);
        }
        app.selectProgramBank (i % 3, true);
    }
    running.store (false);
    audio.join();
    EXPECT_EQ (app.getProgramBankAggregator().getNumBanks(), 201);
}
} // namespace
