/*
 * Wraps a library amplifier between two filter cascades and a fixed gain. A block passes through
 * the first cascade into the output buffer, and everything after that works there in place. Rate
 * changes, resets and parameters arrive through the base class's hooks; the first two reach both
 * the facade and the cascades, parameters only the facade.
 */
#include "simulation/amp/AmplifierModel.h"

#include "effects/graph/VectorOperations.h"

#include <algorithm>

namespace
{
using Section = Vantor::VicanekFilter<double>;

// The cascade from in to out (in may be out), up to four sections per pass. Transparent sections
// (the neutral fillers of the voicing table) are skipped: the voicings never redesign them into
// anything else, and what they would add is the rounding of their pole and zero cancellation.
void runCascade (AmplifierModel::Cascade& cascade, const double* in, double* out, int n) noexcept
{
    if (n <= 0)
        return;
    constexpr int fused = 4;
    Section* active[fused];
    int count = 0;
    const double* from = in;
    for (int i = 0; i < cascade.size(); ++i)
    {
        Section& f = cascade.getReference (i);
        if (f.isTransparent())
            continue;
        // Sections are gathered until four are ready. With five active ones, the first four run
        // from in to out and the fifth then runs on out alone.
        active[count++] = &f;
        if (count < fused)
            continue;
        Vantor::processVicanekSections<fused> (active, from, out, n);
        // Later passes must continue from the output; reading in again would discard the sections
        // already applied.
        from = out;
        count = 0;
    }
    switch (count)
    {
    case 1: Vantor::processVicanekSections<1> (active, from, out, n); break;
    case 2: Vantor::processVicanekSections<2> (active, from, out, n); break;
    case 3: Vantor::processVicanekSections<3> (active, from, out, n); break;
    default:
        // Reached with nothing left over. If no section ran, the input still has to be copied;
        // after a full pass, from already equals out.
        if (from != out)
            std::copy (from, from + n, out);
        break;
    }
}

void redesign (AmplifierModel::Cascade& cascade, float rate) noexcept
{
    for (int i = 0; i < cascade.size(); ++i)
    {
        auto& f = cascade.getReference (i);
        // The rate must be set first, as the coefficients are calculated for it.
        f.sampleRate = rate;
        f.calculateCoefficients();
    }
}

// Settings and coefficients stay as they are, so a reset needs no redesign.
void clear (AmplifierModel::Cascade& cascade) noexcept
{
    for (int i = 0; i < cascade.size(); ++i)
    {
        auto& f = cascade.getReference (i);
        f.x1 = f.x2 = f.y1 = f.y2 = 0.0;
    }
}
} // namespace

// The base is initialised before the members, so m is still valid when its parameter count is
// read. It must not be null.
AmplifierModel::AmplifierModel (std::unique_ptr<Model> m, std::unique_ptr<Cascade> pre, std::unique_ptr<Cascade> post,
                                double gain, float sampleRate)
    : ProgrammableSpecializedAudioProcessor ("", m->numParameters, 1, 1, sampleRate), model (std::move (m)),
      preEqualiser (std::move (pre)), postEqualiser (std::move (post)), outputGain (gain)
{
}

void AmplifierModel::prepareForSampleRate (float rate)
{
    model->sampleRate = rate;
    model->setSampleRate (rate);
    redesign (*preEqualiser, rate);
    redesign (*postEqualiser, rate);
}

void AmplifierModel::resetState()
{
    model->reset();
    clear (*preEqualiser);
    clear (*postEqualiser);
}

void AmplifierModel::parameterChanged (int index, float value)
{
    // Indices map one to one onto the facade's records; others are ignored.
    if (index < 0 || index >= model->numParameters)
        return;
    model->parameters[index].value = value;
    model->setParameter (index, value);
}

void AmplifierModel::renderMono (const double* in, double* out, int n)
{
    runCascade (*preEqualiser, in, out, n);
    model->processMono (out, out, n);
    runCascade (*postEqualiser, out, out, n);
    if (outputGain != 1.0)
        Vantor::VectorOperations::multiplyDoubles (outputGain, out, n);
}
