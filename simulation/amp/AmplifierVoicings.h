#pragma once

#include "simulation/amp/AmplifierModel.h"

#include <memory>

// The fixed voicing of each of the six amplifier models (simulator positions 1 to 6): peaking
// filters before and after the model, gains in dB, built at 44100 Hz. A neutral filter is the
// cascade's fresh record (1000 Hz, unit gains), which passes the signal unchanged.
// Real time: makeVoicing allocates; call it while building the simulator.
namespace AmplifierVoicings
{
struct Filter
{
    float frequency, q, gainDb, outputGainDb;
};

struct Voicing
{
    Filter pre[2];
    int preCount;
    Filter post[2];
    int postCount; // 0: one neutral filter
};

// Position 1 to 6 in the simulator's model order.
const Voicing& voicing (int position) noexcept;

struct Cascades
{
    std::unique_ptr<AmplifierModel::Cascade> pre, post;
};

Cascades makeCascades (const Voicing& v, float sampleRate = 44100.0f);
} // namespace AmplifierVoicings
