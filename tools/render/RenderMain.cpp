// Plays the test phrase through every registered model and channel at 192 kHz (a 48 kHz host at
// 4x), decimates to 48 kHz and writes <dir>/<model>-<channel>.wav, plus the dry phrases, with the
// numbers to listen by: peak, RMS, DC, the largest sample step against the signal's typical step
// (a click stands out), and the level in octave bands.
//
//   vantor_render_models [output directory]
#include "tools/render/RenderRegistry.h"
#include "tools/render/WavWriter.h"
#include "tools/testphrase/TestPhrase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#ifndef VANTOR_RENDER_DIR
// Used when the build does not define the folder; being relative, it resolves against the
// directory the tool is started from.
#define VANTOR_RENDER_DIR "renders"
#endif

using namespace Vantor;

namespace
{
constexpr double hostRate = 48000.0;
// Serves both as the oversampling ratio and as the stride of decimate(), so modelRate and the
// filter's output rate stay in step.
constexpr int factor = 4;
constexpr double modelRate = hostRate * factor;

// Linear-phase low-pass at 20 kHz for the model rate (Blackman-windowed sinc), then every fourth sample.
std::vector<double> decimate (const std::vector<double>& x)
{
    // An odd length gives a whole-sample centre at index 127, which lets the filter delay be
    // removed exactly.
    constexpr int taps = 255, half = taps / 2;
    std::vector<double> h (taps);
    double sum = 0.0;
    for (int i = 0; i < taps; ++i)
    {
        const double m = i - half;
        // Cutoff as a fraction of the model rate: 21000 / 192000 = 0.109375. The window's
        // transition band ends below 24 kHz, the limit of the 48 kHz output, so little can alias.
        const double fc = 21000.0 / modelRate;
        // At the centre the quotient would be 0 / 0, so its limit 2 * fc is used.
        const double sinc = m == 0 ? 2.0 * fc : std::sin (2.0 * M_PI * fc * m) / (M_PI * m);
        const double w = 0.42 - 0.5 * std::cos (2.0 * M_PI * i / (taps - 1)) + 0.08 * std::cos (4.0 * M_PI * i / (taps - 1));
        h[(size_t)i] = sinc * w;
        sum += h[(size_t)i];
    }
    std::vector<double> y;
    y.reserve (x.size() / factor);
    for (size_t n = 0; n < x.size(); n += factor)
    {
        double acc = 0.0;
        for (int i = 0; i < taps; ++i)
        {
            // For n = 0, taps 0 to 127 read samples 127 down to 0 and the rest fall before the
            // start. Those count as silence, so both ends of the signal fade slightly.
            const long k = (long)n + half - i; // delay compensated
            if (k >= 0 && k < (long)x.size())
                acc += h[(size_t)i] * x[(size_t)k];
        }
        // Dividing by the tap sum gives unity gain at DC, so levels and offset survive decimation.
        y.push_back (acc / sum);
    }
    return y;
}

double bandRmsDb (const std::vector<double>& x, double centre, double rate)
{
    // Constant-skirt band-pass, one octave wide.
    const double w = 2.0 * M_PI * centre / rate, q = std::sqrt (2.0);
    // With b0 = alpha / a0 the gain is exactly 1 at the centre frequency, so band levels compare
    // directly with the overall RMS.
    const double alpha = std::sin (w) / (2.0 * q), a0 = 1.0 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2.0 * std::cos (w) / a0, a2 = (1.0 - alpha) / a0;
    double s1 = 0.0, s2 = 0.0, e = 0.0;
    for (double v : x)
    {
        const double y = b0 * v + s1;
        // s1 needs the previous s2, so it must be updated first.
        s1 = -a1 * y + s2;
        s2 = b2 * v - a2 * y;
        e += y * y;
    }
    // The floor keeps silence or an empty signal out of log10(0); both read as -3000 dB.
    return 10.0 * std::log10 (std::max (1e-300, e / std::max<size_t> (1, x.size())));
}

void report (const char* name, const std::vector<double>& y, double rate, std::FILE* summary)
{
    double dc = 0.0;
    bool finite = true;
    std::vector<double> steps;
    steps.reserve (y.size());
    for (size_t n = 0; n < y.size(); ++n)
    {
        finite = finite && std::isfinite (y[n]);
        dc += y[n];
        if (n > 0)
            steps.push_back (std::abs (y[n] - y[n - 1]));
    }
    dc /= std::max<size_t> (1, y.size());
    const double largest = steps.empty() ? 0.0 : *std::max_element (steps.begin(), steps.end());
    std::vector<double> sorted = steps;
    // Index of the 99.9% step: 48000 steps give 47952, leaving 47 above it. Integer division keeps
    // it below the size.
    const size_t at = sorted.size() * 999 / 1000;
    double typical = 0.0;
    if (!sorted.empty())
    {
        // Only the element at this index needs its sorted place, so a full sort is avoided.
        std::nth_element (sorted.begin(), sorted.begin() + (long)at, sorted.end());
        typical = sorted[at];
    }
    for (std::FILE* out : {stdout, summary})
    {
        if (out == nullptr)
            continue;
        std::fprintf (out, "%-28s %s peak %7.2f dBFS  rms %7.2f dBFS  dc %+.2e  step max/99.9%% %.2f\n  bands dB:", name,
                      finite ? "finite" : "NON-FINITE", TestPhrase::peakDb (y), TestPhrase::rmsDb (y), dc,
                      typical > 0.0 ? largest / typical : 0.0);
        // Nine octaves, 62.5 Hz to 16 kHz; the next centre, 32 kHz, would lie above half the host
        // rate.
        for (double c = 62.5; c < 17000.0; c *= 2.0)
            std::fprintf (out, " %g:%.1f", c, bandRmsDb (y, c, rate));
        std::fprintf (out, "\n");
    }
}
} // namespace

int main (int argc, char** argv)
{
    const std::filesystem::path dir = argc > 1 ? argv[1] : VANTOR_RENDER_DIR;
    std::error_code error;
    std::filesystem::create_directories (dir, error);
    std::FILE* summary = std::fopen ((dir / "summary.txt").c_str(), "w");
    // Counts unwritten WAV files only; a NON-FINITE report leaves the exit status alone.
    int failures = 0;

    const auto guitar = TestPhrase::guitar (modelRate);
    const auto bass = TestPhrase::bass (modelRate);
    for (const auto& [name, phrase] : {std::pair{"phrase-guitar", &guitar}, std::pair{"phrase-bass", &bass}})
    {
        // The dry phrases pass through the same filter as the model outputs, so the two can be
        // compared fairly.
        const auto y = decimate (*phrase);
        report (name, y, hostRate, summary);
        failures += Render::writeWav ((dir / (std::string (name) + ".wav")).string(), y, (std::uint32_t)hostRate) ? 0 : 1;
    }

    for (const auto& entry : Render::registry())
    {
        for (const auto& channel : entry.channels)
        {
            // A fresh model per channel keeps filter and envelope state from leaking into the next
            // render.
            auto model = entry.make ((float)modelRate);
            for (const auto& [index, value] : channel.parameters)
            {
                model->parameters[index].value = value;
                model->setParameter (index, value);
            }
            // 38400 samples of silence, run after the parameters are set and then discarded, let
            // start-up transients decay before the phrase.
            std::vector<double> settle ((size_t)(0.2 * modelRate), 0.0);
            model->processMono (settle.data(), settle.data(), (int)settle.size());

            // A copy, because processing overwrites it in place and later channels need the
            // original phrase.
            std::vector<double> x = entry.bassPhrase ? bass : guitar;
            for (auto& v : x)
                v *= entry.inputGain;
            for (size_t at = 0; at < x.size(); at += 2048)
            {
                const int n = (int)std::min<size_t> (2048, x.size() - at);
                model->processMono (x.data() + at, x.data() + at, n);
            }
            const auto y = decimate (x);
            const std::string name = entry.name + "-" + channel.name;
            report (name.c_str(), y, hostRate, summary);
            failures += Render::writeWav ((dir / (name + ".wav")).string(), y, (std::uint32_t)hostRate) ? 0 : 1;
        }
    }
    if (summary != nullptr)
        std::fclose (summary);
    if (failures > 0)
        std::fprintf (stderr, "%d WAV files could not be written to %s\n", failures, dir.c_str());
    return failures > 0 ? 1 : 0;
}
