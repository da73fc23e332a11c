// The product's VST3 and LV2 under a host's strictest validation, bounded and seeded: the rate and the
// block size change (prepared again without a release, then released and prepared), a second thread
// sets random values on every parameter, reads and writes the state, restores states of other factory
// programs and changes the host program while blocks run, and the instance is destroyed and made
// anew; every output stays finite.
// VANTOR_STRESS_ROUNDS sets the rounds per instance (the sanitizer runs take fewer).

#include "tests/processor/hosting/ProductLoader.h"
#include "tests/processor/hosting/ProductStates.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace
{
class HostStressTest : public VantorTest::ProductFormatTest
{
};

// A rate a host may run at: a common one, or any in 22050..192000 Hz.
double randomRate (std::mt19937& random)
{
    const double common[] = {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0};
    if (random() % 2 == 0)
        return common[random() % std::size (common)];
    return (double)std::uniform_int_distribution<int> (22050, 192000) (random);
}

int randomBlockSize (std::mt19937& random)
{
    const int sizes[] = {1, 7, 64, 256, 333, 512, 4096};
    return sizes[random() % std::size (sizes)];
}

// One round beside the host's message thread: the audio thread runs blocks of the announced size
// (and, where the host allows it, longer ones) while the host's second thread sets values on every
// parameter, reads and writes the state (the one it read before goes back) and changes the host
// program, twice; the blocks go on until it is done and a few thousand samples have passed.
bool runRound (juce::AudioPluginInstance& plugin, bool lv2, const std::vector<juce::MemoryBlock>& programStates,
               std::mt19937& random, double rate, int block, int longest, double& phase)
{
    std::atomic<bool> audioDone{false}, hostDone{false};
    std::thread host (
        [&, seed = (unsigned)random()]
        {
            std::mt19937 values (seed);
            std::uniform_real_distribution<float> unit (0.0f, 1.0f);
            auto readState = [&plugin, lv2] (juce::MemoryBlock& state)
            {
                if (!lv2)
                {
                    plugin.getStateInformation (state);
                    return;
                }
                // JUCE's LV2 host reads its own control ports for the state, which its blocks write:
                // it keeps its blocks out (the plug-in's save may run beside them).
                const juce::ScopedLock lock (plugin.getCallbackLock());
                plugin.getStateInformation (state);
            };
            juce::MemoryBlock previous;
            readState (previous);
            for (int pass = 0; pass < 2; ++pass)
            {
                for (auto* parameter : plugin.getParameters())
                    parameter->setValue (unit (values));
                juce::MemoryBlock state;
                readState (state);
                plugin.setStateInformation (previous.getData(), (int)previous.getSize());
                previous = state;
                // The host shows one program: another factory program comes as a state.
                const auto& other = programStates[values() % programStates.size()];
                plugin.setStateInformation (other.getData(), (int)other.getSize());
                plugin.setCurrentProgram ((int)(values() % (unsigned)std::max (1, plugin.getNumPrograms())));
            }
            hostDone = true;
        });
    bool finite = true;
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (
                std::max (2, std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels())), longest);
            juce::MidiBuffer midi;
            for (int samples = 0, blocks = 0; samples < 4096 || blocks < 16 || !hostDone.load(); ++blocks)
            {
                const int n = blocks % 5 == 4 ? longest : block;
                buffer.setSize (buffer.getNumChannels(), n, false, false, true);
                for (int i = 0; i < n; ++i)
                {
                    const float v = (float)(0.2 * std::sin (phase));
                    phase += 2.0 * juce::MathConstants<double>::pi * 110.0 / rate;
                    for (int c = 0; c < buffer.getNumChannels(); ++c)
                        buffer.setSample (c, i, v);
                }
                {
                    const juce::ScopedLock lock (plugin.getCallbackLock());
                    plugin.processBlock (buffer, midi);
                }
                // A device's callback leaves gaps between blocks: without them the plug-in's callback
                // lock is hardly ever free for the state calls of the second thread.
                std::this_thread::sleep_for (std::chrono::microseconds (20));
                midi.clear();
                for (int c = 0; c < buffer.getNumChannels(); ++c)
                    for (int i = 0; i < n; ++i)
                        finite = finite && std::isfinite (buffer.getSample (c, i));
                samples += n;
            }
            audioDone = true;
        });
    while (!audioDone.load())
        VantorTest::pumpHostMessages (2);
    audio.join();
    host.join();
    return finite;
}

TEST_P (HostStressTest, RandomRatesBlocksValuesAndStatesFromASecondThreadConcurrency)
{
    std::mt19937 random (isLV2() ? 5301u : 5302u);
    const int rounds = VantorTest::stressRounds();
    for (int instance = 0; instance < 2; ++instance)
    {
        auto plugin = loader.load (isLV2(), randomRate (random), randomBlockSize (random));
        ASSERT_NE (plugin, nullptr);
        const auto programStates = VantorTest::factoryProgramStates (*plugin, isLV2(), 3);
        ASSERT_EQ (programStates.size(), 3u);
        double phase = 0.0;
        for (int round = 0; round < rounds; ++round)
        {
            const double rate = randomRate (random);
            const int block = randomBlockSize (random);
            SCOPED_TRACE (juce::String (GetParam()) + " instance " + juce::String (instance) + " round " +
                          juce::String (round) + ": " + juce::String (rate) + " Hz, block " + juce::String (block));
            if ((instance * rounds + round) % 2 == 1)
                plugin->releaseResources(); // the other rounds prepare again without a release
            plugin->prepareToPlay (rate, block);
            // JUCE's LV2 host hands a plug-in longer blocks than it announced; its VST3 host must not.
            const int longest = isLV2() ? 2 * block + 3 : block;
            EXPECT_TRUE (runRound (*plugin, isLV2(), programStates, random, rate, block, longest, phase));
        }
        plugin.reset();
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostStressTest, ::testing::Values ("VST3", "LV2"));
} // namespace
