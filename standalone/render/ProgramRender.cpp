// Plays the test phrase through the product's processor with its default program, as the
// standalone program would on a 48 kHz stereo device with 256-sample blocks, and writes the
// result as a WAV file with its levels and its cost: the CPU time the processing took against the
// length of the audio. For machines without a display (tools/run.sh); it opens no window and no
// audio device.
//
//   vantor_render_program [output.wav]
#include "processor/PluginProcessor.h"
#include "processor/ProcessorParameters.h"
#include "tools/testphrase/TestPhrase.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#ifndef VANTOR_RENDER_DIR
#define VANTOR_RENDER_DIR "renders"
#endif

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

double threadCpuSeconds()
{
    timespec t{};
    ::clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + 1.0e-9 * (double)t.tv_nsec;
}

double levelDb (double value)
{
    return 20.0 * std::log10 (std::max (value, 1.0e-10));
}

// Level in the octave band around centre (constant-skirt band-pass), dB relative to full scale.
double bandDb (const float* x, int length, double centre)
{
    const double w = 2.0 * M_PI * centre / rate, alpha = std::sin (w) / (2.0 * std::sqrt (2.0)), a0 = 1.0 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2.0 * std::cos (w) / a0, a2 = (1.0 - alpha) / a0;
    double s1 = 0.0, s2 = 0.0, energy = 0.0;
    for (int n = 0; n < length; ++n)
    {
        const double y = b0 * x[n] + s1;
        s1 = -a1 * y + s2;
        s2 = b2 * x[n] - a2 * y;
        energy += y * y;
    }
    return 10.0 * std::log10 (std::max (energy / length, 1.0e-20));
}

// The largest sample-to-sample step against the 99.9th percentile step: a click stands out.
double stepRatio (const float* x, int length)
{
    std::vector<double> steps;
    for (int n = 1; n < length; ++n)
        steps.push_back (std::abs ((double)x[n] - x[n - 1]));
    if (steps.empty())
        return 0.0;
    const double largest = *std::max_element (steps.begin(), steps.end());
    const auto at = steps.begin() + (long)(steps.size() * 999 / 1000);
    std::nth_element (steps.begin(), at, steps.end());
    return *at > 0.0 ? largest / *at : 0.0;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::File output = argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                       : juce::File (VANTOR_RENDER_DIR).getChildFile ("standalone-default-program.wav");
    // The processor makes its look-and-feel the default, which opens JUCE's desktop; without DISPLAY
    // JUCE would try ":0" and take whatever server answers there. Point it at none.
    ::setenv ("DISPLAY", ":65000", 1);
    juce::ScopedJuceInitialiser_GUI juce;

    const auto phrase = Vantor::TestPhrase::guitar (rate);
    const int length = (int)phrase.size();
    juce::AudioBuffer<float> audio (2, length);
    for (int n = 0; n < length; ++n)
        audio.setSample (0, n, (float)phrase[(size_t)n]), audio.setSample (1, n, (float)phrase[(size_t)n]);

    double cpu = 0.0;
    std::string programName = "?";
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        auto processor = std::make_unique<CRVSonmoraAFAudioProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        // Construction makes the first factory program current; the render plays "Default".
        auto program = ProcessorParameters::createDefaultProgram();
        processor->loadProgram (program);
        processor->applyCurrentProgram();
        if (auto* bank = processor->getProgramBankAggregator().getCurrentBank())
            if (auto* current = bank->getCurrentProgram())
                programName = current->getName().toJuceString().toStdString();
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
    std::printf ("Rendered the test phrase (%.1f s) through the program \"%s\": %s\n", seconds, programName.c_str(),
                 output.getFullPathName().toRawUTF8());
    std::printf ("  output %s, peak %.2f dBFS, rms %.2f dBFS\n", finite ? "finite" : "NON-FINITE", levelDb (peak),
                 levelDb (std::sqrt (energy / (2.0 * length))));
    double dc = 0.0;
    for (int n = 0; n < length; ++n)
        dc += audio.getSample (0, n);
    std::printf ("  left: dc %+.1e, largest step / 99.9%% step %.2f, octave bands dB:", dc / length,
                 stepRatio (audio.getReadPointer (0), length));
    for (double centre = 62.5; centre < 17000.0; centre *= 2.0)
        std::printf (" %g:%.1f", centre, bandDb (audio.getReadPointer (0), length, centre));
    std::printf ("\n");
    std::printf ("  cost: %.3f s of CPU for %.3f s of audio = %.4f of real time (48 kHz stereo, %d-sample blocks)\n",
                 cpu, seconds, cpu / seconds, blockSize);
    if (!written)
        std::fprintf (stderr, "could not write %s\n", output.getFullPathName().toRawUTF8());
    return written && finite ? 0 : 1;
}
