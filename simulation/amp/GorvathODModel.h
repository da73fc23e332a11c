#pragma once

#include "simulation/amp/ODModeler.h"

#include <memory>

namespace Vantor
{
// The overdrive pedal of every amplifier chain: eight knobs and switches over an owned ODModeler
// ("OD Modeler"). 0 on/off (the framework's own name), 1 "Drive", 2 "Tone", 3 "Level" pass through;
// 4 "Mode" sets the output clipper's saturation (0.2 / 0.8), 5 "More Gain" the drive series resistor
// (51 / 330 kOhm), 6 "Clipping" the low-pass factor and the input clipper (1.85, 0.85, 0.22 /
// 6.0, 0.85, 0.45), 7 "Fat" the input high-pass (700 Hz / 175 Hz, held at the engine's 200 Hz).
// Real time: construction allocates. Processing and reset never allocate or lock; parameters may
// change from any thread (the engine's hand-over); setSampleRate must not overlap processing.
class GorvathODModel final : public ProgrammableSpecializedAudioProcessor<double>
{
public:
    enum Parameter
    {
        OnOff,
        Drive,
        Tone,
        Level,
        Mode,
        MoreGain,
        Clipping,
        Fat,
        numParameters
    };

    GorvathODModel (const String& name, float sampleRate);

    ODModeler& getEngine() noexcept { return *engine; }

protected:
    void parameterChanged (int index, float value) override;
    void sampleRateChanged (float oldRate, float newRate) override;
    void blockSizeChanged (int oldSize, int newSize) override;
    void resetState() override;
    void renderMono (const double* in, double* out, int n) override;

private:
    std::unique_ptr<ODModeler> engine;
};
} // namespace Vantor
