// Writes the guitar test phrase through the cabinet stage ("Cab 1") at several microphone positions
// and through a microphone drag, at 48 kHz, as <dir>/cabinet-<position>.wav, with the numbers to
// listen by in <dir>/cabinet-summary.txt.
//
//   vantor_render_cabinet [output directory]
#include "tools/render/WavWriter.h"
#include "tools/render/cabinet/CabinetRender.h"

#include <cstdio>
#include <filesystem>

#ifndef VANTOR_RENDER_DIR
#define VANTOR_RENDER_DIR "renders"
#endif

int main (int argc, char** argv)
{
    using namespace Vantor;
    const std::filesystem::path dir = argc > 1 ? argv[1] : VANTOR_RENDER_DIR;
    std::error_code error;
    std::filesystem::create_directories (dir, error);
    constexpr double rate = 48000.0;
    std::FILE* summary = std::fopen ((dir / "cabinet-summary.txt").c_str(), "w");
    int failures = 0;
    for (const auto& position : CabinetRender::positions())
    {
        const auto y = CabinetRender::render (position, rate, 8.0);
        const auto n = CabinetRender::measure (y, rate);
        for (std::FILE* out : {stdout, summary})
            if (out != nullptr)
                std::fprintf (out,
                              "cabinet-%-10s %s peak %7.2f dBFS  rms %7.2f dBFS  above 4 kHz %6.1f dB  click %.1e\n",
                              position.name.c_str(), n.finite ? "finite" : "NON-FINITE", n.peakDb, n.rmsDb,
                              n.highShareDb, n.clickRatio);
        const auto path = dir / ("cabinet-" + position.name + ".wav");
        failures += Render::writeWav (path.string(), y, (std::uint32_t)rate) ? 0 : 1;
    }
    if (summary != nullptr)
        std::fclose (summary);
    return failures > 0 ? 1 : 0;
}
