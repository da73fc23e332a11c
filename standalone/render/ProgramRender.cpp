// Plays the test phrase through the product's processor with its default program, as the
// standalone program would on a 48 kHz stereo device with 256-sample blocks, and writes the
// result as a WAV file with its levels and its cost: the CPU time the processing took against the
// length of the audio. For machines without a display (tools/run.sh); it opens no window and no
// audio device.
//
//   vantor_render_program [output.wav]
#include "processor/PluginProcessor.h"
#include "tools/testphrase/TestPhrase.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdio>
#include <ctime>

#ifndef VANTOR_RENDER_DIR
#define VANTOR_RENDER_DIR "renders"
#endif

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

double threadCpuSeconds()
{
    timespec t {};
    ::clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + 1.0e-9 * (double)t.tv_nsec;
}

double levelDb (double value)
{
    return 20.0 * std::log10 (std::max (value, 1.0e-10));
}
} // namespace

int main (int argc, char** argv)
{
    const juce::File output = argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                       : juce::File (VANTOR_RENDER_DIR).getChildFile ("standalone-default-program.wav");
    juce::ScopedJuceInitialiser_GUI juce;

    const auto phrase = Vantor::TestPhrase::guitar (rate);
    const int length = (int)phrase.size();
    juce::AudioBuffer<float> audio (2, length);
    for (int n = 0; n < length; ++n)
        audio.setSample (0, n, (float)phrase[(size_t)n]), audio.setSample (1, n, (float)phrase[(size_t)n]);

    double cpu = 0.0;
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        auto processor = std::make_unique<CRVSonmoraAFAudioProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        processor->setRateAndBufferSizeDetails (rate, blockSize);
        processor->prepareToPlay (rate, blockSize);

        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        for (int at = 0; at < length; at += blockSize)
        {
            const int n = std::min (blockSize, length - at);
            block.setSize (2, n, false, false, true);
            for (int c = 0; c < 2; ++c)
                block.copyFrom (c, 0, audio, c, at, n);
            const double before = threadCpuSeconds();
            processor->processBlock (block, midi);
            cpu += threadCpuSeconds() - before;
            midi.clear();
            for (int c = 0; c < 2; ++c)
                audio.copyFrom (c, at, block, c, 0, n);
        }
        processor->releaseResources();
    }

    double peak = 0.0, energy = 0.0;
    bool finite = true;
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < length; ++n)
        {
            const double v = audio.getSample (c, n);
            finite = finite && std::isfinite (v);
            peak = std::max (peak, std::abs (v));
            energy += v * v;
        }
    const double seconds = length / rate;

    output.getParentDirectory().createDirectory();
    output.deleteFile();
    bool written = false;
    if (auto stream = output.createOutputStream())
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, 2, 24, {}, 0));
        if (writer != nullptr)
        {
            stream.release();
            written = writer->writeFromAudioSampleBuffer (audio, 0, length);
        }
    }
    std::printf ("Rendered the test phrase (%.1f s) through the default program: %s\n", seconds,
                 output.getFullPathName().toRawUTF8());
    std::printf ("  output %s, peak %.2f dBFS, rms %.2f dBFS\n", finite ? "finite" : "NON-FINITE", levelDb (peak),
                 levelDb (std::sqrt (energy / (2.0 * length))));
    std::printf ("  cost: %.3f s of CPU for %.3f s of audio = %.4f of real time (48 kHz stereo, %d-sample blocks)\n",
                 cpu, seconds, cpu / seconds, blockSize);
    if (!written)
        std::fprintf (stderr, "could not write %s\n", output.getFullPathName().toRawUTF8());
    return written && finite ? 0 : 1;
}
