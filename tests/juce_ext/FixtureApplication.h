/*
 * Provides the JUCE environment and a small application for tests to drive. The application fills
 * one bank from a template program, creates its host parameters from the same template, applies
 * the current program and then empties its log, so a test sees only what happens after
 * construction. Change hooks append text entries to that log under a mutex, while block processing
 * leaves its observations in plain fields to be read once the block is done. The instances share
 * one static descriptor.
 */
#pragma once

#include "framework/AudioApplicationDescriptor.h"
#include "framework/juce_ext/AudioApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace VantorTest
{
// JUCE's message manager for the whole test binary (components need it; no window is opened).
class JuceEnvironment : public ::testing::Environment
{
public:
    // GoogleTest calls this before the first test and TearDown after the last, so JUCE is shut
    // down while main is still running and not during static destruction.
    void SetUp() override { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { initialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};

// An application with three parameters, a bank "Factory" holding Clean and Clean 2, and hooks that
// record what they were told.
class FixtureApplication : public Vantor::juce_ext::AudioApplication
{
public:
    static Vantor::AudioApplicationDescriptor& fixtureDescriptor()
    {
        // The static outlives the applications that hold its address. The setters run again at
        // each call, with the same values.
        static Vantor::AudioApplicationDescriptor descriptor;
        descriptor.setName ("Fixture");
        descriptor.setVersionNumber (3);
        descriptor.setNumParameters (3);
        return descriptor;
    }

    static Vantor::Program makeTemplate()
    {
        // The count of 3 matches the descriptor's, and the definitions below fill indices 0 to 2.
        Vantor::Program program ("Default", 3, "Fixture");
        program.defineParameter (0, "gain", 0.5f, Vantor::ParameterRange(), "Gain", false, 1);
        program.defineParameter (1, "tone", 0.25f, Vantor::ParameterRange(), "Tone", false, 2);
        Vantor::ParameterDescription choice (0.0f, 1.0f, 0, Vantor::String ("pos"), 0);
        choice.valueType = 4;
        for (const char* name : {"A", "B", "C", "D"})
            choice.valueNames.add (Vantor::String (name));
        program.defineParameter (2, "mic", 1.0f, choice, "Mic", false, 2);
        program.defineMetadata ("Colour", Vantor::Variant ("Blue"));
        return program;
    }

    // Passing false still sets up the bank and the current program but creates no host parameters.
    explicit FixtureApplication (bool withParameters = true)
        : AudioApplication (&fixtureDescriptor(), BusesProperties()
                                                      .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                                      .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        const Vantor::Program templateProgram = makeTemplate();
        Vantor::ProgramBank bank ("Factory", templateProgram, descriptor);
        for (const char* name : {"Clean", "Clean 2"})
            bank.addProgram (Vantor::Program::createUserCopy (name, templateProgram), false);
        // The new bank starts with the template's own copy. Removing it moves Clean to index 0 and
        // Clean 2 to index 1, so the current index is set only afterwards.
        bank.removeProgram (bank.indexOfProgram ("Default"));
        bank.setCurrentProgramIndex (0);
        {
            // The inner braces end this object's life once the bank is added, before the
            // parameters are created and the program is applied.
            CollectionChange change (*this);
            getProgramBankAggregator().addBank (bank, true);
        }
        if (withParameters)
            createHostParameters (templateProgram);
        applyCurrentProgram();
        // Applying the program can reach the recording hooks, whose entries would otherwise upset
        // a test's counts.
        clearLog();
    }

    const Vantor::ApplicationDescriptor* getDescriptor() const override { return descriptor; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }

    void processAudio (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        ++blocks;
        // A mono buffer updates the channel count but leaves lastChannel1Sample as it was; -1.0
        // means that no block with a second channel has come yet.
        channelsAtProcess = buffer.getNumChannels();
        if (buffer.getNumChannels() > 1)
            lastChannel1Sample = buffer.getSample (1, 0);
        // A denormal written and read back through a volatile shows whether flush-to-zero is on.
        volatile float tiny = 1.0e-39f;
        // 1.0e-39 lies below the smallest normal float, about 1.18e-38, so the product becomes
        // zero only if denormals are flushed.
        volatile float product = tiny * 1.0f;
        denormalsFlushed = product == 0.0f;
    }

    // Parameters may change on other threads (the concurrency test).
    void parameterChanged (int index, float value) override { record ("parameter " + std::to_string (index)); }
    void currentProgramChanged() override { record ("programChanged"); }
    void metadataChanged (const Vantor::String& key, const Vantor::Variant&) override
    {
        record (std::string ("metadata ") + key.toUTF8());
    }
    void sessionMetadataChanged (const Vantor::String& key, const Vantor::Variant&) override
    {
        record (std::string ("session ") + key.toUTF8());
    }
    // The caller builds the text first, so the lock is held only while the entry is appended.
    void record (const std::string& entry)
    {
        std::lock_guard<std::mutex> guard (logLock);
        log.push_back (entry);
    }
    // Refuses just the string "Refused", which gives tests a predictable failure; other values go
    // to the base class.
    Vantor::Result validateMetadata (const Vantor::String& key, const Vantor::Variant& value) override
    {
        if (value.isString() && value.getString() == Vantor::String ("Refused"))
            return Vantor::Result (false, "refused");
        return AudioApplication::validateMetadata (key, value);
    }
    // Refuses negative integers, so -1 fails here while 0 is left to the base class.
    Vantor::Result validateSessionMetadata (const Vantor::String& key, const Vantor::Variant& value) override
    {
        if (value.isInt() && value.getInt() < 0)
            return Vantor::Result (false, "negative");
        return AudioApplication::validateSessionMetadata (key, value);
    }

    // Needs a current bank and program, which the constructor sets up; neither pointer is checked.
    Vantor::Program& currentProgram() { return *getProgramBankAggregator().getCurrentBank()->getCurrentProgram(); }
    // Compares whole entries, so "parameter 1" does not count "parameter 10".
    int count (const std::string& entry)
    {
        std::lock_guard<std::mutex> guard (logLock);
        return (int)std::count (log.begin(), log.end(), entry);
    }
    void clearLog()
    {
        std::lock_guard<std::mutex> guard (logLock);
        log.clear();
    }

    std::vector<std::string> log;
    std::mutex logLock;
    int blocks = 0;
    int channelsAtProcess = 0;
    float lastChannel1Sample = -1.0f;
    bool denormalsFlushed = false;
};
} // namespace VantorTest
