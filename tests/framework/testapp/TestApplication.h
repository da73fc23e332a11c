#pragma once

#include "framework/AudioApplicationDescriptor.h"
#include "framework/juce_ext/AudioApplication.h"

#include <atomic>

// A small product on the framework: four parameters (gain, a bypass switch, a three-way mode and a
// tilt), one bank "Factory" of three programs, and an editor. Its processing multiplies the input by
// the gain parameter. MIDI CC 20 steps to the next program. Real time: processAudio allocates nothing
// and takes no lock.
class TestApplication : public Vantor::juce_ext::AudioApplication
{
public:
    enum ParameterIndex
    {
        gainIndex = 0,
        bypassIndex,
        modeIndex,
        tiltIndex,
        numParameters
    };

    static constexpr int nextProgramController = 20;

    TestApplication();
    ~TestApplication() override;

    static Vantor::AudioApplicationDescriptor& getTestDescriptor();
    static Vantor::Program makeTemplateProgram();

    const Vantor::ApplicationDescriptor* getDescriptor() const override { return descriptor; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    void processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void parameterChanged (int index, float value) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

private:
    std::atomic<float> gain{1.0f};
    std::atomic<bool> bypassed{false};
};
