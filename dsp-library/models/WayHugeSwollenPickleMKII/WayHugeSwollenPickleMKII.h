#pragma once

#include "dsp-library/AudioProcessorLite.h"
#include "dsp-library/filters/FilterFactorizerWrapper.h"
#include "dsp-library/filters/VicanekFilter.h"
#include "dsp-library/models/WayHugeSwollenPickleMKII/FuzzCircuit.h"
#include "dsp-library/models/WayHugeSwollenPickleMKII/ImpedanceSimulator.h"
#include "dsp-library/models/WayHugeSwollenPickleMKII/WayHugeSwollenPickleMKIIToneVolumeFilter.h"

#include <atomic>
#include <cstdint>

namespace VantorLib
{
// The fuzz pedal: input-impedance peaking stage, the three-transistor circuit solved per sample, the
// passive sixth-order tone and volume network (factorised, crossfading over 10 ms when a knob really
// changes a coefficient), a fixed presence section at 5 kHz and a mid section at 690 Hz that Crunch
// lowers. One mono double signal in volts; the level is set by Loudness alone.
//
// Real time: construction allocates (message thread). renderMono, reset and solveCircuitSample never
// allocate or lock. setParameter may run on any thread while renderMono runs: the tone knobs cross
// through the wrapper's lock-free hand-over; circuit conductances, the impedance level and the mid
// gain through atomics that the audio thread applies at the start of its next block, so nothing the
// audio thread reads is rewritten under it. setSampleRate retunes the impedance stage in place and must
// not overlap renderMono.
class WayHugeSwollenPickleMKII final : public AudioProcessorLite<double>
{
public:
    using ToneVolume = FilterFactorizerWrapper<double, WayHugeSwollenPickleMKIIToneVolumeFilter, 6>;
    using Section = VicanekFilter<double>;

    // Circuit entries the knobs replace: Sustain (upper, lower), Clip (A, B), Crunch.
    static constexpr int knobComponents[5]{11, 12, 15, 16, 27};

    explicit WayHugeSwollenPickleMKII (float sampleRate);

    void setSampleRate (float rate) override;
    void setParameter (std::int32_t index, float value) override;
    void reset() override;
    void renderMono (const double* input, double* output, std::int32_t count) override;

    // One sample through the circuit (V in, node 19 in V out; 0 when the sample fails).
    double solveCircuitSample (double x) noexcept { return circuit.solveSample (x); }

    // The knob-to-value rules (single precision as the knobs give them); resistances in ohm.
    static void sustainResistances (float v, double& upper, double& lower) noexcept;
    static void clipResistances (float v, double& partA, double& partB) noexcept;
    static double crunchResistance (float v) noexcept;
    static float crunchMidGain (float v) noexcept;
    static float impedanceLevel (float v) noexcept;

    // Inspection (audio thread, or any thread while nothing processes).
    FuzzCircuit& getCircuit() noexcept { return circuit; }
    ToneVolume& getToneVolume() noexcept { return toneVolume; }
    ImpedanceSimulator<double>& getImpedance() noexcept { return impedance; }
    const Section& getPresence() const noexcept { return presence; }
    const Section& getMid() const noexcept { return mid; }
    // The conductance the knobs last asked for entry knobComponents[k].
    double getRequestedConductance (int k) const noexcept { return requestedConductance[k].load(); }

private:
    void applyPendingSettings() noexcept;

    ImpedanceSimulator<double> impedance;
    FuzzCircuit circuit;
    ToneVolume toneVolume;
    Section presence;
    Section mid;

    std::atomic<double> requestedConductance[5];
    std::atomic<float> requestedMidGain{1.0f};
    std::atomic<float> requestedRate;
    std::atomic<std::uint32_t> settingsGeneration{1};
    std::uint32_t appliedGeneration = 0;
};
} // namespace VantorLib
