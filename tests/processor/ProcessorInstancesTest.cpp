#include "tests/processor/ProcessorTestEnvironment.h"
#include "tools/testphrase/TestPhrase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new VantorTest::ProcessorEnvironment);

using Processor = CRVSonmoraAFAudioProcessor;

// The default program with the pre-amplifier delay and reverb on, modulated, at 48 kHz.
std::unique_ptr<Processor> makeProcessor (float delayTime)
{
    auto p = std::make_unique<Processor>();
    const char refused = 'x';
    p->setStateInformation (&refused, 1);
    for (auto [index, value] : {std::pair{5, 1.0f}, {6, delayTime}, {8, 0.0f}, {14, 0.6f}, {16, 1.0f}, {19, 0.9f},
                                {23, 0.7f}})
        p->getParameters()[index]->setValueNotifyingHost (value);
    p->setRateAndBufferSizeDetails (48000.0, 256);
    p->prepareToPlay (48000.0, 256);
    return p;
}

std::uint64_t hashOf (const juce::AudioBuffer<float>& b, std::uint64_t h)
{
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            std::uint32_t bits;
            const float v = b.getSample (c, i);
            std::memcpy (&bits, &v, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
    return h;
}
} // namespace

// Instances share their models' tables: one playing other settings and a louder signal beside
// another leaves the other's output bit for bit what it was before the tables were shared, and a
// later instance plays the same.
TEST (ProcessorInstanceRenders, InstancesSharingTablesRenderAsBefore)
{
    // Recorded again when the equaliser's stage changes became crossfades from cleared sections, and
    // when the amplifier voicings' neutral filters stopped running and the models' solves took shorter
    // arithmetic (rounding only).
    constexpr std::uint64_t expected = 0xb4f9d6b33ef0427ull;
    const auto phrase = Vantor::TestPhrase::guitar (48000.0);
    const int length = 256 * 375; // two seconds
    juce::MidiBuffer midi;
    auto a = makeProcessor (0.3f);
    auto b = makeProcessor (0.7f);
    juce::AudioBuffer<float> block (2, 256), other (2, 256);
    std::uint64_t h = 1469598103934665603ull;
    for (int at = 0; at < length; at += 256)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
            {
                block.setSample (c, i, (float) phrase[(size_t) (at + i)]);
                other.setSample (c, i, 3.0f * (float) phrase[(size_t) (length + at + i)]);
            }
        b->processBlock (other, midi);
        a->processBlock (block, midi);
        h = hashOf (block, h);
    }
    EXPECT_EQ (h, expected) << std::hex << h;

    b.reset();
    a.reset();
    auto c = makeProcessor (0.3f);
    std::uint64_t later = 1469598103934665603ull;
    for (int at = 0; at < length; at += 256)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                block.setSample (ch, i, (float) phrase[(size_t) (at + i)]);
        c->processBlock (block, midi);
        later = hashOf (block, later);
    }
    EXPECT_EQ (later, h);
}
