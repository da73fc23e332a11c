/*
 * Stands in for an audio driver in JUCE's device model, so that code above it can be run with real
 * timing and a known input. The device type creates the device by name, open() fixes channels,
 * rate and block size, and start() launches the thread that calls back until stop() joins it. The
 * format has to be settled before start(), because the thread sizes its buffers once at the
 * beginning.
 */
#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace VantorTest
{
// A device without sound hardware: two inputs that always deliver `inputLevel`, two outputs, and a
// thread that runs the callback at the pace of the chosen rate and block size.
class NullAudioDevice : public juce::AudioIODevice
{
public:
    // Not zero, so that a test can tell passed input from muted input.
    static constexpr float inputLevel = 0.25f;

    NullAudioDevice() : juce::AudioIODevice ("Null Device", "Null") {}
    ~NullAudioDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return {"Out 1", "Out 2"}; }
    juce::StringArray getInputChannelNames() override { return {"In 1", "In 2"}; }
    juce::Array<double> getAvailableSampleRates() override { return {44100.0, 48000.0}; }
    juce::Array<int> getAvailableBufferSizes() override { return {128, 256, 512}; }
    int getDefaultBufferSize() override { return 512; }

    juce::String open (const juce::BigInteger& inputs, const juce::BigInteger& outputs, double sampleRate,
                       int bufferSize) override
    {
        // Joins a thread that may still run, so the plain members below never change while run()
        // reads them.
        close();
        activeInputs = inputs;
        // Clears the bits from 2 upwards, which leaves at most the two channels the device has. An
        // empty set has highest bit -1, so the range is empty too.
        activeInputs.setRange (2, activeInputs.getHighestBit() + 1, false);
        activeOutputs = outputs;
        activeOutputs.setRange (2, activeOutputs.getHighestBit() + 1, false);
        rate = sampleRate > 0 ? sampleRate : 48000.0;
        block = bufferSize > 0 ? bufferSize : 512;
        opened = true;
        // An empty string is JUCE's sign that opening succeeded.
        return {};
    }
    void close() override
    {
        stop();
        opened = false;
    }
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        // A second start while running is ignored, even with another callback; stop() has to come
        // first.
        if (!opened || newCallback == nullptr || running)
            return;
        callback = newCallback;
        // The callback gets to prepare itself before the thread exists, so no block can arrive
        // ahead of this.
        callback.load()->audioDeviceAboutToStart (this);
        running = true;
        thread = std::thread ([this] { run(); });
    }
    void stop() override
    {
        if (!running)
            return;
        running = false;
        // After the join no block is in progress, so audioDeviceStopped() cannot overlap with the
        // audio callback.
        thread.join();
        if (auto* previous = callback.exchange (nullptr))
            previous->audioDeviceStopped();
    }
    bool isPlaying() override { return running; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return block; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    // Counts blocks over all devices and is not reset here, so compare it with an earlier reading.
    static std::atomic<int> callbacks;

private:
    void run()
    {
        // The buffers keep at least one channel, while the callback is given the true count, which
        // may be 0.
        juce::AudioBuffer<float> in (std::max (1, activeInputs.countNumberOfSetBits()), block);
        juce::AudioBuffer<float> out (std::max (1, activeOutputs.countNumberOfSetBits()), block);
        for (int c = 0; c < in.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill (in.getWritePointer (c), inputLevel, block);
        // 512 samples at 48000 Hz give 10666 microseconds; the fraction is cut off.
        const auto period = std::chrono::microseconds ((long)(1.0e6 * block / rate));
        auto next = std::chrono::steady_clock::now();
        while (running)
        {
            callback.load()->audioDeviceIOCallbackWithContext (
                in.getArrayOfReadPointers(), activeInputs.countNumberOfSetBits(), out.getArrayOfWritePointers(),
                activeOutputs.countNumberOfSetBits(), block, {});
            ++callbacks;
            // Stepping from the previous deadline and not from the present time keeps the time
            // spent in the callback from adding up as drift.
            next += period;
            std::this_thread::sleep_until (next);
        }
    }

    juce::BigInteger activeInputs, activeOutputs;
    double rate = 48000.0;
    int block = 512;
    bool opened = false;
    std::atomic<bool> running{false};
    std::atomic<juce::AudioIODeviceCallback*> callback{nullptr};
    // Destroying a joinable std::thread ends the program, which is why the destructor goes through
    // close() and stop().
    std::thread thread;
};

inline std::atomic<int> NullAudioDevice::callbacks{0};

class NullAudioDeviceType : public juce::AudioIODeviceType
{
public:
    NullAudioDeviceType() : juce::AudioIODeviceType ("Null") {}

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool) const override { return {"Null Device"}; }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool) const override { return device != nullptr ? 0 : -1; }
    bool hasSeparateInputsAndOutputs() const override { return false; }
    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override
    {
        // Inputs and outputs belong to one device, so either name is enough. The caller owns the
        // result; an unknown name gives null.
        if (outputName == "Null Device" || inputName == "Null Device")
            return new NullAudioDevice();
        return nullptr;
    }
};
} // namespace VantorTest
