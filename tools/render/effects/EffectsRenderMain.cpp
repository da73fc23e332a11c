// Writes the test phrase through the long plate reverb (<dir>/reverb-left.wav, reverb-right.wav) and
// the noise gate (<dir>/gate-in.wav, gate-out.wav) at 48 kHz, with the numbers to listen by in
// <dir>/effects-summary.txt.
//
//   vantor_render_effects [output directory]
#include "tools/render/WavWriter.h"
#include "tools/render/effects/EffectsRender.h"

#include <cstdio>
#include <filesystem>

#ifndef VANTOR_RENDER_DIR
#define VANTOR_RENDER_DIR "renders"
#endif

int main (int argc, char** argv)
{
    using namespace Vantor;
    namespace R = EffectsRender;
    const std::filesystem::path dir = argc > 1 ? argv[1] : VANTOR_RENDER_DIR;
    std::error_code error;
    std::filesystem::create_directories (dir, error);
    constexpr double rate = 48000.0;
    std::FILE* summary = std::fopen ((dir / "effects-summary.txt").c_str(), "w");
    int failures = 0;

    const auto dry = TestPhrase::guitar (rate);
    // First sample after the phrase. The reverb output and the gate input both continue past it,
    // so the tail and floor windows below are counted from here.
    const size_t end = dry.size(), second = size_t (rate);
    const auto wet = R::reverb (rate);
    // Kept in its own variable because it is measured beside the gated signal and also written out
    // for comparison by ear.
    const auto gateIn = R::gateInput (rate);
    const auto gated = R::gate (gateIn, rate);
    for (std::FILE* out : {stdout, summary})
    {
        if (out == nullptr)
            continue;
        // The dry phrase gives the baseline: its own step ratio is what the ratios of the
        // processed signals are to be read against.
        std::fprintf (out, "phrase         peak %7.2f dBFS  rms %7.2f dBFS  step max/99.9%% %.2f\n",
                      TestPhrase::peakDb (dry), TestPhrase::rmsDb (dry), R::stepRatio (dry));
        // Each tail figure is the RMS of the half second that ends at the stated time: 24000 to
        // 48000 samples after the phrase, then 144000 to 168000. Both fit in the 192000 samples of
        // added silence.
        for (const auto* channel : {&wet.left, &wet.right})
            std::fprintf (
                out,
                "reverb-%-6s   %s peak %7.2f dBFS  rms %7.2f dBFS  step max/99.9%% %.2f  tail %.1f dB at +1 s, "
                "%.1f dB at +3.5 s\n",
                channel == &wet.left ? "left" : "right", R::allFinite (*channel) ? "finite" : "NON-FINITE",
                TestPhrase::peakDb (*channel), R::rmsDb (*channel, 0, end), R::stepRatio (*channel),
                R::rmsDb (*channel, end + second / 2, end + second),
                R::rmsDb (*channel, end + 3 * second, end + 7 * second / 2));
        // The floor is measured from half a second after the phrase to the end, one second in all,
        // so the gate has had time to close. Input and output use the same ranges and can be
        // compared directly.
        std::fprintf (out,
                      "gate           rms over the phrase %7.2f dBFS (in %7.2f)  floor after %7.1f dBFS (in %7.1f)  "
                      "step max/99.9%% %.2f\n",
                      R::rmsDb (gated, 0, end), R::rmsDb (gateIn, 0, end),
                      R::rmsDb (gated, end + second / 2, gated.size()),
                      R::rmsDb (gateIn, end + second / 2, gateIn.size()), R::stepRatio (gated));
    }
    // Every file is attempted even if an earlier one failed; a single failure is enough to make
    // the exit status 1.
    failures += Render::writeWav ((dir / "reverb-left.wav").string(), wet.left, (std::uint32_t)rate) ? 0 : 1;
    failures += Render::writeWav ((dir / "reverb-right.wav").string(), wet.right, (std::uint32_t)rate) ? 0 : 1;
    failures += Render::writeWav ((dir / "gate-in.wav").string(), gateIn, (std::uint32_t)rate) ? 0 : 1;
    failures += Render::writeWav ((dir / "gate-out.wav").string(), gated, (std::uint32_t)rate) ? 0 : 1;
    if (summary != nullptr)
        std::fclose (summary);
    return failures > 0 ? 1 : 0;
}
