// Writes the test phrase through one amplifier chain (the oversampler at 4x around an amplifier
// simulator, 48 kHz) for each amplifier model, and once while the model changes every half second,
// as <dir>/amp-simulator-<name>.wav, with the numbers to listen by in <dir>/amp-simulator-summary.txt.
// For the switching render, "switch step" is the largest sample step within 2 ms after a switch over
// the largest step elsewhere.
//
//   vantor_render_amp_simulator [output directory]
#include "effects/PolyphaseIIROversamplerWrapper.h"
#include "simulation/amp/AmpSimulator.h"
#include "tools/render/WavWriter.h"
#include "tools/render/overdrive/OverdriveRender.h"
#include "tools/testphrase/TestPhrase.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#ifndef VANTOR_RENDER_DIR
#define VANTOR_RENDER_DIR "renders"
#endif

namespace
{
using Wrapper = Vantor::PolyphaseIIROversamplerWrapper<double, 1>;
constexpr double rate = 48000.0;
constexpr int block = 256;
constexpr int switchEvery = 24000;

// Middle of the k-th of six equal parts of 0 to 1, away from the boundaries between them: k = 0
// gives 0.083, k = 5 gives 0.917.
float modelValue (int k)
{
    return ((float)k + 0.5f) / 6.0f;
}

std::vector<double> render (int model, bool switching, const std::vector<double>& x)
{
    Wrapper chain (Wrapper::defaultPrototypes(), (float)rate);
    // The pointer is kept after the chain receives the simulator, because the model parameter is
    // set on the simulator directly.
    auto* simulator = new AmpSimulator ((float)rate);
    chain.addProcessor (simulator);
    chain.setOversamplingFactor (4);
    chain.setSampleRate ((float)rate);
    chain.setMaximumBlockSize (block);
    simulator->setParameter (AmpSimulator::AmpModel, modelValue (model));
    std::vector<double> y (x.size());
    for (size_t at = 0; at < x.size(); at += block)
    {
        if (switching && at % switchEvery == 0)
            simulator->setParameter (AmpSimulator::AmpModel, modelValue ((int)(at / switchEvery) % 6));
        // Keeps the last call inside the buffers when the length is no multiple of the block. The
        // 288000 samples that main passes make exactly 1125 full blocks.
        const int n = (int)std::min<size_t> (block, x.size() - at);
        chain.processMono (x.data() + at, y.data() + at, n);
    }
    return y;
}

// Returns 0 when nothing moves outside the windows, which avoids a division by zero. A NaN step
// leaves both maxima as they were, so the finite flag in the printed line has to report it.
double switchStepRatio (const std::vector<double>& y)
{
    double atSwitch = 0.0, elsewhere = 0.0;
    const size_t window = (size_t)(0.002 * rate);
    for (size_t i = 1; i < y.size(); ++i)
    {
        const double step = std::abs (y[i] - y[i - 1]);
        // With a window of 96 samples, indices 24000 to 24095 count as near and 24096 as
        // elsewhere. The first condition puts the opening samples of the render in the elsewhere
        // group.
        const bool near = i >= (size_t)switchEvery && i % switchEvery < window;
        (near ? atSwitch : elsewhere) = std::max (near ? atSwitch : elsewhere, step);
    }
    return elsewhere > 0.0 ? atSwitch / elsewhere : 0.0;
}
} // namespace

int main (int argc, char** argv)
{
    using namespace Vantor;
    const std::filesystem::path dir = argc > 1 ? argv[1] : VANTOR_RENDER_DIR;
    std::error_code error;
    // The error code overload reports failure without throwing. The code is not read: if the
    // directory is missing, each WAV write fails and the exit status becomes 1.
    std::filesystem::create_directories (dir, error);
    auto x = TestPhrase::guitar (rate);
    // Fixes the length at 288000 samples, cutting a longer phrase or padding a shorter one with
    // zeros.
    x.resize ((size_t)(6.0 * rate));
    std::FILE* summary = std::fopen ((dir / "amp-simulator-summary.txt").c_str(), "w");
    int failures = 0;
    // Passes 0 to 5 each hold one model and are named model1 to model6; pass 6 is the switching
    // render, which starts from model 0.
    for (int k = 0; k <= 6; ++k)
    {
        const bool switching = k == 6;
        const std::string name = switching ? "switching" : "model" + std::to_string (k + 1);
        const auto y = render (switching ? 0 : k, switching, x);
        const auto n = OverdriveRender::measure (y, rate);
        // The summary file is optional: if it could not be opened, the numbers still go to stdout
        // and the exit status is unaffected.
        for (std::FILE* out : {stdout, summary})
            if (out != nullptr)
            {
                std::fprintf (out,
                              "amp-simulator-%-9s %s peak %7.2f dBFS  rms %7.2f dBFS  dc %+.2e  step max/99.9%% %.2f  "
                              "above 4 kHz %.1f dB",
                              name.c_str(), n.finite ? "finite" : "NON-FINITE", n.peakDb, n.rmsDb, n.dc, n.stepRatio,
                              n.highShareDb);
                if (switching)
                    std::fprintf (out, "  switch step %.2f", switchStepRatio (y));
                std::fprintf (out, "\n");
            }
        failures +=
            Render::writeWav ((dir / ("amp-simulator-" + name + ".wav")).string(), y, (std::uint32_t)rate) ? 0 : 1;
    }
    if (summary != nullptr)
        std::fclose (summary);
    return failures > 0 ? 1 : 0;
}
