// Plays the test phrase through every factory program as the product plays it (the processor at
// 48 kHz, block 256, programs loaded and upgraded from the installed bank files) and checks the
// gain staging: each program's output RMS lies within 3 dB of its bank's median and its peak stays
// below -1 dBFS. Guitar banks hear the guitar phrase, bass banks the bass phrase.
//
//   vantor_bank_loudness [output directory]
//
// Writes <dir>/bank-loudness.txt (one line per program: RMS, peak, distance from the median, and
// the "out" value that would put it on the median) and the first program of each bank as
// <dir>/bank-<n>.wav. Exit status 1 when a program is off. The processor runs with its documents
// and data folders in a temporary folder, so the user's own banks are neither read nor written.
#include "framework/PluginProperties.h"
#include "processor/FactoryBanks.h"
#include "processor/PluginProcessor.h"
#include "tools/render/WavWriter.h"
#include "tools/testphrase/TestPhrase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifndef VANTOR_RENDER_DIR
#define VANTOR_RENDER_DIR "renders"
#endif

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;
constexpr double allowedDb = 3.0;
constexpr double peakCeilingDb = -1.0;

struct Measured
{
    std::string bank, program;
    double rmsDb = 0.0, peakDb = 0.0, outputLevel = 0.5;
    bool finite = true;
};

// Runs input (mono, on every input channel) through the processor; returns output channel 0.
std::vector<double> play (CRVSonmoraAFAudioProcessor& processor, const std::vector<double>& input)
{
    const int channels = std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (std::max (1, channels), block);
    juce::MidiBuffer midi;
    std::vector<double> out (input.size());
    for (size_t at = 0; at < input.size(); at += block)
    {
        const int n = (int)std::min<size_t> (block, input.size() - at);
        buffer.setSize (buffer.getNumChannels(), n, false, false, true);
        buffer.clear();
        for (int c = 0; c < processor.getTotalNumInputChannels(); ++c)
            for (int i = 0; i < n; ++i)
                buffer.setSample (c, i, (float)input[at + (size_t)i]);
        processor.processBlock (buffer, midi);
        for (int i = 0; i < n; ++i)
            out[at + (size_t)i] = buffer.getSample (0, i);
    }
    return out;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]));
}

std::string temporaryHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vantor-bank-loudness-XXXXXX").string();
    return ::mkdtemp (pattern.data()) != nullptr ? pattern : std::string();
}
} // namespace

int main (int argc, char** argv)
{
    const std::filesystem::path dir = argc > 1 ? argv[1] : VANTOR_RENDER_DIR;
    std::error_code error;
    std::filesystem::create_directories (dir, error);

    // Before anything asks for a product folder.
    const std::string home = temporaryHome();
    if (home.empty())
        return 1;
    for (const char* variable : {"XDG_DOCUMENTS_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        ::setenv (variable, (home + "/" + variable).c_str(), 1);
    // Nothing here draws: no X server (without DISPLAY the framework would try ":0.0", whoever runs it).
    ::setenv ("DISPLAY", ":vantor-none", 1);

    int failures = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        auto processor = std::make_unique<CRVSonmoraAFAudioProcessor>();
        processor->prepareToPlay (rate, block);

        const auto guitar = Vantor::TestPhrase::guitar (rate);
        const auto bass = Vantor::TestPhrase::bass (rate);
        const std::vector<double> settle ((size_t)rate, 0.0);
        const size_t tail = (size_t)rate;

        std::vector<Measured> all;
        auto& banks = processor->getProgramBankAggregator();
        for (int b = 0; b < banks.getNumBanks(); ++b)
        {
            const std::string bankName = banks.getBank (b)->getName().toUTF8();
            bool factory = false;
            for (int f = 0; f < FactoryBanks::numBanks; ++f)
                factory = factory || bankName == FactoryBanks::getBank (f)->name;
            if (!factory)
                continue;
            const bool isBass = bankName.find ("Bass") != std::string::npos;
            std::vector<double> input = isBass ? bass : guitar;
            input.resize (input.size() + tail, 0.0);

            const int count = banks.getBank (b)->getNumPrograms();
            for (int p = 0; p < count; ++p)
            {
                processor->selectProgramBank (b, false);
                processor->selectProgram (p, true);
                // Let the cross-fades of the program change run out, then start from silence.
                play (*processor, settle);
                processor->reset();
                const auto y = play (*processor, input);

                Measured m;
                m.bank = bankName;
                const auto* program = banks.getBank (b)->getProgram (p);
                m.program = program->getName().toUTF8();
                m.outputLevel = program->getParameterValue (program->indexOfParameter ("Output Level"));
                for (double v : y)
                    m.finite = m.finite && std::isfinite (v);
                m.rmsDb = Vantor::TestPhrase::rmsDb (y);
                m.peakDb = Vantor::TestPhrase::peakDb (y);
                all.push_back (m);
                if (p == 0)
                    failures += Vantor::Render::writeWav ((dir / ("bank-" + bankName.substr (0, 2) + ".wav")).string(), y,
                                                  (std::uint32_t)rate)
                                    ? 0
                                    : 1;
            }
        }

        std::FILE* summary = std::fopen ((dir / "bank-loudness.txt").c_str(), "w");
        for (int f = 0; f < FactoryBanks::numBanks; ++f)
        {
            const std::string bankName = FactoryBanks::getBank (f)->name;
            std::vector<double> levels;
            for (const auto& m : all)
                if (m.bank == bankName)
                    levels.push_back (m.rmsDb);
            if (levels.empty())
            {
                std::printf ("bank %s: not loaded\n", bankName.c_str());
                ++failures;
                continue;
            }
            const double centre = median (levels);
            const auto [low, high] = std::minmax_element (levels.begin(), levels.end());
            for (std::FILE* out : {stdout, summary})
                if (out != nullptr)
                    std::fprintf (out, "bank %s: %zu programs, median %.2f dBFS, spread %+.2f .. %+.2f dB\n",
                                  bankName.c_str(), levels.size(), centre, *low - centre, *high - centre);
            for (const auto& m : all)
            {
                if (m.bank != bankName)
                    continue;
                const double off = m.rmsDb - centre;
                const bool bad = !m.finite || std::abs (off) > allowedDb || m.peakDb >= peakCeilingDb;
                failures += bad ? 1 : 0;
                const double suggested = m.outputLevel * std::pow (10.0, -off / 20.0);
                for (std::FILE* out : {stdout, summary})
                    if (out != nullptr && (bad || out == summary))
                        std::fprintf (out, "  %s %-28s rms %7.2f  peak %7.2f  %+6.2f dB  out %.3f -> %.3f%s\n",
                                      bad ? "OFF" : "ok ", m.program.c_str(), m.rmsDb, m.peakDb, off, m.outputLevel,
                                      suggested, m.finite ? "" : "  NON-FINITE");
            }
        }
        if (summary != nullptr)
            std::fclose (summary);
        processor.reset();
    }
    std::filesystem::remove_all (home, error);
    std::printf ("%s\n", failures == 0 ? "all factory programs within 3 dB of their bank's median"
                                       : "some factory programs are off (see above)");
    return failures == 0 ? 0 : 1;
}
