// The processor's own state operations: what a host stores and hands back.
#include "processor/PluginProcessor.h"

#include "core/JSON.h"
#include "processor/ProcessorParameters.h"
#include "processor/ProcessorState.h"
#include "processor/ProgramUpgrade.h"
#include "tests/processor/ProcessorTestEnvironment.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

using Vantor::Program;
using Vantor::String;
using Vantor::Variant;
using P = ProcessorParameters;

namespace
{
// JUCE's GUI and the private documents folder come from the binary's processor environment
// (registered once, beside the processor's own tests).

using Processor = CRVSonmoraAFAudioProcessor;

// Copies the bytes out of the memory block, so that states can be kept and compared after it is
// gone. The closing zero is part of the copy.
std::vector<char> stateOf (Processor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto* bytes = static_cast<const char*> (block.getData());
    return std::vector<char> (bytes, bytes + block.getSize());
}

void restore (Processor& processor, const std::vector<char>& state)
{
    processor.setStateInformation (state.data(), (int)state.size());
}

// Adds the zero byte that ends a stored state. Without it the processor would treat the text as a
// damaged block and apply Default, and the test would not get as far as the text itself.
std::vector<char> blockOf (const std::string& text)
{
    std::vector<char> bytes (text.begin(), text.end());
    bytes.push_back (0);
    return bytes;
}

// Needs a current bank with a current program, since neither pointer is checked. A restore can
// make another program current, so tests ask again afterwards.
Program& currentProgram (Processor& processor)
{
    return *processor.getProgramBankAggregator().getCurrentBank()->getCurrentProgram();
}

// Returns copies of the names, so a list taken before a restore can be compared with one taken
// after it.
std::vector<std::string> bankNames (Processor& processor)
{
    std::vector<std::string> names;
    auto& banks = processor.getProgramBankAggregator();
    for (int i = 0; i < banks.getNumBanks(); ++i)
        names.emplace_back (banks.getBank (i)->getName().toUTF8());
    return names;
}

// What the host, the modules and the program hold agree.
void expectHeardEqualsSaved (Processor& processor)
{
    const Program& program = currentProgram (processor);
    const auto& parameters = processor.getParameters();
    // In a helper a fatal assertion leaves only the helper; the calling test goes on. It keeps the
    // loop below from reading past the shorter list.
    ASSERT_EQ (parameters.size(), program.getNumParameters());
    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_EQ (parameters[i]->getValue(), program.getParameterValue (i)) << i;
    // The level from 0 to 1 maps to a gain from 0 to 2: a level of 0.8 is a gain of 1.6, and 0.5
    // leaves the signal as it is. The comparisons are exact, so the processor must use the
    // program's value without rounding it on the way.
    EXPECT_EQ (processor.outputGain.load(), 2.0f * program.getParameterValue (P::outputLevel));
    EXPECT_EQ (processor.chainBlend.load(), program.getParameterValue (P::mixerLevel));
    EXPECT_EQ (processor.dualMode.load(), program.getParameterValue (P::mixerMode) >= 0.5f);
}

class PluginProcessorStateTest : public ::testing::Test
{
protected:
    void SetUp() override { processor = std::make_unique<Processor>(); }
    void TearDown() override { processor.reset(); }

    // Sets a normalised value through the host parameter, as a host's control would. The current
    // program has to follow by itself, because the saved state is written from it.
    void set (int index, float value) { processor->getParameters()[index]->setValueNotifyingHost (value); }

    std::unique_ptr<Processor> processor;
};
} // namespace

TEST_F (PluginProcessorStateTest, StateIsTheCurrentProgramAsOneLineAndAZero)
{
    const std::vector<char> state = stateOf (*processor);
    // Guards the index size() - 2 below, which would wrap around for a shorter block.
    ASSERT_GE (state.size(), 2u);
    EXPECT_EQ (state.front(), '{');
    EXPECT_EQ (state.back(), 0);
    EXPECT_EQ (state[state.size() - 2], '}');
    const std::string text (state.data(), state.size() - 1);
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    EXPECT_EQ (text.find ("Session"), std::string::npos);
    EXPECT_EQ (state, ProcessorState::write (currentProgram (*processor)));
}

TEST_F (PluginProcessorStateTest, RestoredStateWritesTheSameBytesAndIsHeard)
{
    set (P::outputLevel, 0.8f);
    set (P::mixerMode, 1.0f);
    set (P::mixerLevel, 0.3f);
    // A value with six decimals shows whether numbers survive being written as text and read back.
    set (P::delayMix, 0.123457f);
    const std::vector<char> saved = stateOf (*processor);

    Processor other;
    restore (other, saved);
    EXPECT_EQ (stateOf (other), saved);
    expectHeardEqualsSaved (other);

    // Back into the processor that wrote it, after it moved on.
    set (P::outputLevel, 0.1f);
    restore (*processor, saved);
    EXPECT_EQ (stateOf (*processor), saved);
    expectHeardEqualsSaved (*processor);
}

TEST_F (PluginProcessorStateTest, HostileBlocksKeepTheBanksAndApplyDefault)
{
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 random (7);
    // In order: no bytes, a lone brace, braces without the closing zero, a wrong first character,
    // a byte that never occurs in UTF-8, and a zero in the middle of the text.
    std::vector<std::vector<char>> blocks = {
        {},
        {'{'},
        {'{', '}'},
        {'x', '}', 0},
        {'{', '\xff', '}', 0},
        {'{', 0, '}', 0},
    };
    for (int n : {16, 300, 70000})
    {
        std::vector<char> noise ((std::size_t)n);
        for (char& c : noise)
            c = (char)(random() & 0xff);
        blocks.push_back (noise);
    }

    const std::vector<std::string> before = bankNames (*processor);
    for (const auto& block : blocks)
    {
        // Moves the program away from its defaults before each block. Finding the defaults
        // afterwards then proves that this block applied them and not an earlier one.
        set (P::outputLevel, 0.9f);
        processor->setStateInformation (block.data(), (int)block.size());
        std::vector<std::string> after = bankNames (*processor);
        for (const std::string& name : before)
            EXPECT_NE (std::find (after.begin(), after.end(), name), after.end()) << name;
        // The list was taken once, before the first block. One more bank after any number of
        // blocks means that the Default bank is added once and then used again.
        EXPECT_LE (after.size(), before.size() + 1);
        EXPECT_EQ (processor->getProgramBankAggregator().getCurrentBank()->getName(), String ("Default"));
        const Program& program = currentProgram (*processor);
        EXPECT_EQ (program.getName(), String ("Default"));
        // The default values, except the cabinet models that the amplifier locks set to internal.
        for (int i = 0; i < program.getNumParameters(); ++i)
        {
            const bool locked = i == P::cabAModel || i == P::cabA2Model || i == P::cabBModel || i == P::cabB2Model;
            EXPECT_EQ (program.getParameterValue (i), locked ? 0.0f : program.getParameter (i)->defaultValue) << i;
        }
        expectHeardEqualsSaved (*processor);
    }
    // A null pointer has to be tolerated with a positive and with a negative size.
    processor->setStateInformation (nullptr, 12);
    processor->setStateInformation (nullptr, -1);
    EXPECT_EQ (currentProgram (*processor).getName(), String ("Default"));
}

TEST_F (PluginProcessorStateTest, AcceptedTextThatIsNoProgramChangesNothing)
{
    set (P::outputLevel, 0.7f);
    const std::vector<char> saved = stateOf (*processor);
    const std::vector<std::string> banks = bankNames (*processor);
    // These texts have the outer form of a state but hold no usable program: one does not parse,
    // one has no parameters, one has an array as its name and one a string as its metadata. Unlike
    // the damaged blocks above, they leave the current program as it is instead of applying
    // Default.
    for (const char* text : {"{ oops }", "{\"Name\": \"X\"}", "{\"Name\": [], \"Parameters\": []}",
                             "{\"Name\": \"X\", \"Parameters\": [], \"Metadata\": \"no\"}"})
    {
        restore (*processor, blockOf (text));
        EXPECT_EQ (stateOf (*processor), saved) << text;
        EXPECT_EQ (bankNames (*processor), banks) << text;
    }
    expectHeardEqualsSaved (*processor);
}

TEST_F (PluginProcessorStateTest, OlderStateIsUpgradedAndApplied)
{
    // The text has no version, which makes it an older state, and it names a bank that the
    // collection does not hold. The program still becomes current, as a temporary one.
    const std::string text = "{\"Name\": \"Old Tone\", \"Attributes\": {\"Bank\": \"Long Gone\"}, \"Parameters\": ["
                             "{\"Cab A Model\": 0.25}, {\"Amp A Model\": 0.9}, {\"Amp 1A Focus\": 0.6}], "
                             "\"Metadata\": {\"AmpCabinetALocked\": false}}";
    restore (*processor, blockOf (text));
    Program& program = currentProgram (*processor);
    EXPECT_EQ (program.getName(), String ("Old Tone"));
    EXPECT_TRUE (program.isTemporary());
    EXPECT_EQ (program.getVersion(), 2000);
    // The old cabinet value 0.25 does not stay in the parameter. The upgrade turns it into the
    // metadata entry "Cab 2" and sets the parameter to 0, the internal cabinet.
    EXPECT_EQ (program.getParameterValue (P::cabAModel), 0.0f);
    EXPECT_EQ (program.getMetadataValue ("InternalCabinetA"), Variant ("Cab 2"));
    // The upgrade moves 0.9 to 0.75, which lies in the fifth of six model ranges: 6 * 0.75 = 4.5,
    // cut to 4, plus 1.
    EXPECT_NEAR (program.getParameterValue (P::ampAModel), 0.75f, 1.0e-6f);
    EXPECT_FLOAT_EQ (program.getParameterValue (P::amp1AFocus), 0.2f);
    expectHeardEqualsSaved (*processor);

    // What it now writes is a current program that restores unchanged.
    const std::vector<char> saved = stateOf (*processor);
    Processor other;
    restore (other, saved);
    // Equal bytes show that the second restore does not convert values that were converted before.
    EXPECT_EQ (stateOf (other), saved);
}

TEST_F (PluginProcessorStateTest, RestoreOnAHostThreadWhileBlocksRun)
{
    processor->setRateAndBufferSizeDetails (48000.0, 256);
    processor->prepareToPlay (48000.0, 256);
    set (P::outputLevel, 0.6f);
    const std::vector<char> first = stateOf (*processor);
    set (P::outputLevel, 0.4f);
    const std::vector<char> second = stateOf (*processor);
    // Lacks the opening brace, so restoring it takes the path that applies Default while audio is
    // running.
    const std::vector<char> bad = {'n', 'o'};

    std::atomic<bool> running{true};
    std::atomic<int> nonFinite{0};
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            while (running.load())
            {
                // Processing overwrites the buffer, so the input is filled in again for each
                // block.
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 256; ++i)
                        buffer.setSample (c, i, 0.1f * std::sin (0.05f * (float)i));
                {
                    // Holds the callback lock and checks for suspension around the block, as
                    // JUCE's own player does. A restore on the other thread can therefore keep
                    // blocks out while it changes what they use.
                    const juce::ScopedLock lock (processor->getCallbackLock());
                    if (!processor->isSuspended())
                        processor->processBlock (buffer, midi);
                }
                for (int i = 0; i < 256; ++i)
                    if (!std::isfinite (buffer.getSample (0, i)))
                        ++nonFinite;
            }
        });
    std::thread host (
        [&]
        {
            for (int i = 0; i < 40; ++i)
            {
                // The states take turns: pass 0 restores the first, pass 1 the second, pass 2 the
                // bad one, then again from the start. Switches between programs are thus mixed
                // with falls back to Default.
                const auto& state = i % 3 == 0 ? first : i % 3 == 1 ? second : bad;
                processor->setStateInformation (state.data(), (int)state.size());
                juce::MemoryBlock written;
                processor->getStateInformation (written);
            }
        });
    // The order matters. Joining the host thread first makes the restore below the last one, and
    // the audio thread still runs during it. The flag has to be cleared before the audio thread is
    // joined, or its loop would not end.
    host.join();
    restore (*processor, first);
    running.store (false);
    audio.join();
    EXPECT_EQ (nonFinite.load(), 0);
    // No restore, not even a refused one, may leave the processor suspended, or it would stay
    // silent.
    EXPECT_FALSE (processor->isSuspended());
    EXPECT_EQ (stateOf (*processor), first);
    expectHeardEqualsSaved (*processor);
}

TEST_F (PluginProcessorStateTest, LegacyCabinetNamesAreTheCataloguesOldFiles)
{
    ProgramUpgrade::CabinetNames expected (16, 0.75f);
    ProgramUpgrade::fillLegacyCabinetNames (expected);
    // The loop below looks up the expected entries only, so a surplus entry in the processor's
    // table has to show in the size.
    ASSERT_EQ (processor->legacyCabinetNames.size(), 100);
    for (auto* entry : expected)
    {
        const auto* found = processor->legacyCabinetNames.findEntry (entry->key);
        ASSERT_NE (found, nullptr) << entry->key.toUTF8();
        EXPECT_EQ (found->value, entry->value) << entry->key.toUTF8();
    }
}

TEST_F (PluginProcessorStateTest, RefusedEntriesOfARestoredProgramPlayAndSaveTheirDefaults)
{
    // A program that selects another cabinet and stereo routing is playing.
    set (P::ampAModel, 0.5f);
    // A locked cabinet follows the amplifier, so the lock is released before another cabinet is
    // chosen.
    ASSERT_TRUE (processor->setProgramMetadataWithUndo ("AmpCabinetALocked", Variant (false)).success);
    ASSERT_TRUE (processor->setProgramMetadataWithUndo ("InternalCabinetA", Variant ("Cab 4")).success);
    ASSERT_TRUE (processor->setProgramMetadataWithUndo ("Routing", Variant ("Stereo")).success);
    // Routing must stand at something other than 0 here. Otherwise the 0 expected after the
    // restore could be a value that was never touched.
    ASSERT_EQ (processor->routingMode.load(), 2);

    // Carries the version that an upgraded program has. The values have the wrong type or name an
    // unknown cabinet: a number where a name belongs, text where a flag or a tempo belongs.
    const std::string text = "{\"Name\": \"Odd\", \"Attributes\": {\"Version\": 2000}, \"Parameters\": [], \"Metadata\": {"
                             "\"AmpCabinetALocked\": false, \"AmpCabinetBLocked\": false, \"InternalCabinetA\": \"Cab 999\", \"InternalCabinetB2\": 7, "
                             "\"Routing\": 5, \"CabsALinkHPF\": \"yes\", \"Preset BPM\": \"fast\", "
                             "\"IRPathB\": \"/somewhere/else.wav\"}}";
    restore (*processor, blockOf (text));
    const Program& program = currentProgram (*processor);
    ASSERT_EQ (program.getName(), String ("Odd"));
    // A refused entry takes its default and not the value that was playing: "Cab 1", although "Cab
    // 4" was selected before. The program and the cabinet module are both checked, since either
    // could keep the old choice.
    EXPECT_EQ (program.getMetadataValue ("InternalCabinetA"), Variant ("Cab 1"));
    EXPECT_EQ (processor->cabSimulatorA.getMetadataValue ("InternalCabinet"), Variant ("Cab 1"));
    EXPECT_EQ (program.getMetadataValue ("InternalCabinetB2"), Variant ("Cab 1"));
    EXPECT_EQ (program.getMetadataValue ("Routing"), Variant ("Mono"));
    EXPECT_EQ (processor->routingMode.load(), 0);
    EXPECT_EQ (program.getMetadataValue ("CabsALinkHPF"), Variant (false));
    EXPECT_EQ (program.getMetadataValue ("Preset BPM"), Variant (120.0));
    // A file that is missing here may be there on another machine: its path stays.
    EXPECT_EQ (program.getMetadataValue ("IRPathB"), Variant ("/somewhere/else.wav"));
    expectHeardEqualsSaved (*processor);
}
