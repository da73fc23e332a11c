// Writes the test phrase through each overdrive setting at 192 kHz (a 48 kHz host at 4x) as
// <dir>/overdrive-<setting>.wav, with the numbers to listen by in <dir>/overdrive-summary.txt.
//
//   vantor_render_overdrive [output directory]
#include "tools/render/WavWriter.h"
#include "tools/render/overdrive/OverdriveRender.h"

#include <cstdio>
#include <filesystem>

#ifndef VANTOR_RENDER_DIR
// Fallback for builds that don't define the directory; being relative, it resolves against the
// working directory.
#define VANTOR_RENDER_DIR "renders"
#endif

int main (int argc, char** argv)
{
    using namespace Vantor;
    const std::filesystem::path dir = argc > 1 ? argv[1] : VANTOR_RENDER_DIR;
    std::error_code error;
    // The error_code overload reports failure without throwing, and an existing directory is no
    // error. The code is not read here, so an unusable directory shows up in the file writes
    // below.
    std::filesystem::create_directories (dir, error);
    constexpr double rate = 192000.0;
    // May be null; the loop then prints the figures to stdout alone and the WAVs are still
    // written.
    std::FILE* summary = std::fopen ((dir / "overdrive-summary.txt").c_str(), "w");
    int failures = 0;
    for (const auto& setting : OverdriveRender::settings())
    {
        const auto y = OverdriveRender::render (setting, rate, 8.0);
        const auto n = OverdriveRender::measure (y, rate);
        for (std::FILE* out : {stdout, summary})
            if (out != nullptr)
                std::fprintf (out,
                              "overdrive-%-8s %s peak %7.2f dBFS  rms %7.2f dBFS  dc %+.2e  step max/99.9%% %.2f  "
                              "above 4 kHz %.1f dB\n",
                              setting.name.c_str(), n.finite ? "finite" : "NON-FINITE", n.peakDb, n.rmsDb, n.dc,
                              n.stepRatio, n.highShareDb);
        const auto path = dir / ("overdrive-" + setting.name + ".wav");
        // A failed write is counted and the loop goes on, so one bad file doesn't cost the
        // remaining settings.
        failures += Render::writeWav (path.string(), y, (std::uint32_t)rate) ? 0 : 1;
    }
    if (summary != nullptr)
        std::fclose (summary);
    // Only WAV writes decide the exit status; a NON-FINITE result or a missing summary still
    // returns 0.
    return failures > 0 ? 1 : 0;
}
