/*
 * Holds the fixed filter settings of the six amplifiers and turns a chosen set into two ready
 * cascades, one for each side of the model.
 */
#include "simulation/amp/AmplifierVoicings.h"

#include <cmath>

namespace AmplifierVoicings
{
namespace
{
constexpr Voicing voicings[6]{
    {{{1100, 0.54f, 3.75f, 6}, {110, 0.83f, -2, 0}}, 2, {}, 0},
    {{{2000, 1, 4, 4}, {150, 0.68f, -4, 0}}, 2, {}, 0},
    {{{1000, 0.9f, 4, 9}, {120, 1, -1.5f, 0}}, 2, {}, 0},
    {{{1000, 0.9f, 4, 6}}, 1, {{22000, 0.07f, 4.5f, 0}}, 1},
    {{{270, 2.3f, 8.5f, 3}, {4000, 0.55f, -6, 0}}, 2, {{5800, 0.08f, 12.8f, 0}, {170, 0.19f, -12.64f, 0}}, 2},
    {{{1000, 0.707f, 0, 0}}, 1, {{1000, 0.707f, 0, 0}}, 1},
};

// 10^(dB / 20): 6 dB gives about 1.995, and 0 dB gives exactly 1.
float fromDecibels (float db) noexcept
{
    return std::pow (10.0f, 0.05f * db);
}

std::unique_ptr<AmplifierModel::Cascade> build (const Filter* filters, int count, float rate)
{
    // An empty list still yields one section, which keeps the rule that a cascade is never empty;
    // the loop then leaves it as created.
    const int size = count > 0 ? count : 1;
    auto cascade = std::make_unique<AmplifierModel::Cascade> (Vantor::createVicanekFilters (size, rate));
    for (int i = 0; i < count; ++i)
    {
        auto f = Vantor::VicanekFilter<double>::fresh (rate);
        f.frequency = filters[i].frequency;
        f.Q = filters[i].q;
        f.gain = fromDecibels (filters[i].gainDb);
        f.outputGain = fromDecibels (filters[i].outputGainDb);
        f.mix = 1.0f;
        f.type = Vantor::VicanekFilter<double>::Peaking;
        // Must follow the assignments above, which it turns into coefficients.
        f.calculateCoefficients();
        cascade->set (i, f);
    }
    return cascade;
}
} // namespace

const Voicing& voicing (int position) noexcept
{
    // Positions count from 1 and are clamped: 3 gives row 2, 0 gives row 0 and 7 gives row 5.
    return voicings[position < 1 ? 0 : (position > 6 ? 5 : position - 1)];
}

Cascades makeCascades (const Voicing& v, float sampleRate)
{
    return {build (v.pre, v.preCount, sampleRate), build (v.post, v.postCount, sampleRate)};
}
} // namespace AmplifierVoicings
