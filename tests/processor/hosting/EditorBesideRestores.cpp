// The product's editor open on the host's message thread, refreshing from its timer, while a second
// host thread restores, many times in a row, the states of two different factory programs (other
// routing, other values) and automates a value, and an audio thread runs blocks: what the editor
// reads is never what a restore is rewriting, and no order of locks can hang the host.
// VANTOR_STRESS_ROUNDS scales the number of restores (the sanitizer runs take fewer).

#include "tests/processor/hosting/ProductLoader.h"
#include "tests/processor/hosting/ProductStates.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
class EditorBesideRestoresTest : public VantorTest::ProductFormatTest
{
};

TEST_P (EditorBesideRestoresTest, TheOpenEditorRefreshesWhileAHostThreadRestoresOtherProgramsThread)
{
    auto plugin = loader.load (isLV2(), 48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);
    const auto states = VantorTest::factoryProgramStates (*plugin, isLV2(), 2);
    ASSERT_EQ (states.size(), 2u);
    auto editor = VantorTest::showEditor (*plugin);
    ASSERT_NE (editor, nullptr);

    juce::AudioProcessorParameter* level = nullptr;
    for (auto* parameter : plugin->getParameters())
        if (parameter->getName (64) == "Output Level")
            level = parameter;
    ASSERT_NE (level, nullptr);

    const int restores = 24 * VantorTest::stressRounds();
    std::atomic<bool> restoring{true};
    std::thread host (
        [&]
        {
            for (int i = 0; i < restores; ++i)
            {
                plugin->setStateInformation (states[(size_t)(i % 2)].getData(), (int)states[(size_t)(i % 2)].getSize());
                // Automation between the restores: the program turns modified in a block.
                level->setValue ((float)(i % 7) / 7.0f);
                // A host's restores come apart in time: the editor's ticks fall between them too.
                std::this_thread::sleep_for (std::chrono::microseconds (500));
            }
            restoring = false;
        });
    bool finite = true;
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            double phase = 0.0;
            while (restoring.load())
            {
                for (int i = 0; i < 256; ++i)
                {
                    const float v = (float)(0.2 * std::sin (phase));
                    phase += 2.0 * juce::MathConstants<double>::pi * 110.0 / 48000.0;
                    buffer.setSample (0, i, v);
                    buffer.setSample (1, i, v);
                }
                {
                    const juce::ScopedLock lock (plugin->getCallbackLock());
                    plugin->processBlock (buffer, midi);
                }
                std::this_thread::sleep_for (std::chrono::microseconds (200));
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 256; ++i)
                        finite = finite && std::isfinite (buffer.getSample (c, i));
            }
        });
    // The host's message thread: the editor's timer and the VST3 host's locks for the restores.
    while (restoring.load())
        VantorTest::pumpHostMessages (2);
    host.join();
    audio.join();
    VantorTest::pumpHostMessages (200);
    EXPECT_TRUE (finite);

    // The last restore is what plays and what the host saves.
    juce::MemoryBlock saved;
    {
        const juce::ScopedLock lock (plugin->getCallbackLock());
        plugin->getStateInformation (saved);
    }
    const auto document = VantorTest::parseState (VantorTest::unwrapState (isLV2(), saved));
    const auto last = VantorTest::parseState (VantorTest::unwrapState (isLV2(), states[(size_t)((restores - 1) % 2)]));
    EXPECT_EQ (document["Name"].toString(), last["Name"].toString());
    EXPECT_EQ (document["Metadata"]["Routing"].toString(), last["Metadata"]["Routing"].toString());

    editor.reset();
    VantorTest::pumpHostMessages (50);
    plugin.reset();
}

INSTANTIATE_TEST_SUITE_P (Formats, EditorBesideRestoresTest, ::testing::Values ("VST3", "LV2"));
} // namespace
