#pragma once

#include "dsp-library/AudioProcessorLite.h"
#include "dsp-library/filters/FilterFactorizerWrapper.h"
#include "dsp-library/filters/VicanekFilter.h"
#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110HiPassFilter.h"
#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110HiShelvFilter.h"
#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110LoPassFilter.h"
#include "dsp-library/models/FocusriteIsa110Simplified/FocusriteIsa110LoShelvFilter.h"

#include <atomic>
#include <cstdint>

namespace VantorLib
{
// The channel-strip equaliser: high-pass, low-pass, high shelf and low shelf (circuit stages, each
// played by a factorising wrapper that crossfades over 10 ms when its coefficients change; the low
// shelf with the curved weight), then the high-mid and low-mid matched peaking bands. One mono double
// signal; no output gain, so the level (about -1 at DC with the defaults) is the circuit's.
//
// Real time: construction allocates (message thread). renderMono, reset and setSampleRate never
// allocate or lock. setParameter may run on any thread while renderMono runs: the stages' knobs cross
// through their wrappers' lock-free hand-over, the peaking bands' values through atomics that the
// audio thread designs from at the start of its next block.
class FocusriteIsa110Simplified final : public AudioProcessorLite<double>
{
public:
    using HiPass = FilterFactorizerWrapper<double, FocusriteIsa110HiPassFilter, 4>;
    using LoPass = FilterFactorizerWrapper<double, FocusriteIsa110LoPassFilter, 3>;
    using HiShelv = FilterFactorizerWrapper<double, FocusriteIsa110HiShelvFilter, 3>;
    using LoShelv = FilterFactorizerWrapper<double, FocusriteIsa110LoShelvFilter, 5>;
    using Peak = VicanekFilter<double>;

    explicit FocusriteIsa110Simplified (float sampleRate);

    void setSampleRate (float rate) override;
    void setParameter (std::int32_t index, float value) override;
    void reset() override;
    void renderMono (const double* input, double* output, std::int32_t count) override;

    // Inspection: the stages' wrappers and the peaking records (these as the audio thread last
    // designed them).
    HiPass& getHiPass() noexcept { return hiPass; }
    LoPass& getLoPass() noexcept { return loPass; }
    HiShelv& getHiShelv() noexcept { return hiShelv; }
    LoShelv& getLoShelv() noexcept { return loShelv; }
    const Peak& getLmf() const noexcept { return lmf; }
    const Peak& getHmf() const noexcept { return hmf; }

private:
    // Frequency, gain and Q of one band as the changing thread last wrote them.
    struct PeakSettings
    {
        std::atomic<float> frequency, gain, q;
    };

    void designPendingPeaks() noexcept;

    HiPass hiPass;
    LoPass loPass;
    HiShelv hiShelv;
    LoShelv loShelv;
    Peak lmf;
    Peak hmf;

    PeakSettings lmfSettings, hmfSettings;
    std::atomic<float> peakRate;
    std::atomic<std::uint32_t> peakGeneration{1};
    std::uint32_t designedGeneration = 0;
};
} // namespace VantorLib
