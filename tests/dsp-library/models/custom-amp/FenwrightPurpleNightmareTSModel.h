#pragma once

// The built-in boost seen through the library's model interface, so that the model property suite,
// the render tool and the benchmark run it as the amp does: built at 44100 Hz (its input buffer's
// source resistance is that figure), then re-rated; parameters 0 to 3 go to the boost's Status,
// Gain, Tone and Level unchanged. Real time: as FenwrightPurpleNightmareTS.
#include "dsp-library/AudioProcessorLite.h"
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareTS.h"

#include <cstdint>

namespace VantorTest
{
class FenwrightPurpleNightmareTSModel : public VantorLib::AudioProcessorLite<double>
{
public:
    explicit FenwrightPurpleNightmareTSModel (float rate)
        : AudioProcessorLite (rate, 4), boost ("Fenwright Purple Nightmare TS", 44100.0f)
    {
        static const char* const names[] = {"Status", "Gain", "Tone", "Level"};
        static const float defaults[] = {1.0f, 0.0f, 0.5f, 0.5f};
        for (std::int32_t i = 0; i < 4; ++i)
            parameters[i] = Parameter{i, names[i], defaults[i], defaults[i]};
        boost.setSampleRate (rate);
    }

    void setSampleRate (float rate) override { boost.setSampleRate (rate); }
    void reset() override { boost.reset(); }
    void setParameter (std::int32_t index, float value) override
    {
        if (index >= 0 && index < 4)
            boost.setParameter (index, value);
    }
    // The boost handles its own Status, so the model stays active and always renders through it.
    void renderMono (const double* in, double* out, std::int32_t n) override { boost.processMono (in, out, n); }

    VantorLib::FenwrightPurpleNightmareTS boost;
};
} // namespace VantorTest
