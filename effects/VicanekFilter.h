#pragma once

#include "core/common/Array.h"
#include "dsp-library/filters/VicanekFilter.h"

#include <cstdint>

namespace Vantor
{
// The framework's matched second-order section: poles by impulse invariance of the analogue prototype,
// numerator matching its magnitude (types 0 to 4), two first-order matched shelves (5, 6); an output
// gain folded into the numerator and a dry/wet mix. H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2),
// direct form I. Owners set the design fields and call calculateCoefficients; the state is cleared by
// setting x1, x2, y1 and y2 to zero.
//
// The design and the per-sample step are the DSP library's (one implementation), under the
// framework's rules: no radicand clamped, type 4 damping taken directly, no types above 6.
// Real time: a plain value record; the block operations are wait-free and never allocate;
// calculateCoefficients uses transcendental functions and runs only when a setting changes.
template<typename SampleType>
struct VicanekFilter
{
    enum Type : std::int32_t
    {
        LowPass = 0,
        HighPass = 1,
        BandPass = 2,
        Peaking = 3,
        PeakingSymmetric = 4,
        HighShelf = 5,
        LowShelf = 6
    };

    float sampleRate = 44100.0f;
    float frequency = 1000.0f;
    float Q = 0.70710677f;
    float gain = 1.0f;
    float outputGain = 1.0f;
    float mix = 1.0f;
    double a1 = 0.0, a2 = 0.0;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    std::int32_t type = Peaking;
    double x1 = 0.0, x2 = 0.0;
    double y1 = 0.0, y2 = 0.0;

    // A fresh record at the given rate (1000 Hz, Q sqrt(2)/2, unit gains, mix 1, peaking), designed:
    // it passes the signal unchanged.
    static VicanekFilter fresh (float rate) noexcept
    {
        VicanekFilter f;
        f.sampleRate = rate;
        f.calculateCoefficients();
        return f;
    }

    // From sampleRate, frequency, Q, gain, outputGain and type; the state and the mix stay. A type
    // outside 0 to 6 leaves the coefficients as they are.
    void calculateCoefficients() noexcept
    {
        using Library = VantorLib::VicanekFilter<double>;
        typename Library::Coefficients c;
        if (!Library::template design<VantorLib::VicanekDesignRules::Framework> (sampleRate, frequency, Q, gain,
                                                                                 outputGain, type, false, c))
            return;
        a1 = c.a1;
        a2 = c.a2;
        b0 = c.b0;
        b1 = c.b1;
        b2 = c.b2;
    }

    // A peaking section with unit gains and full mix: it passes the signal unchanged, so an owner may
    // skip it (the output then differs only by the rounding of its pole and zero cancellation).
    bool isTransparent() const noexcept
    {
        return (type == Peaking || type == PeakingSymmetric) && gain == 1.0f && outputGain == 1.0f && mix == 1.0f;
    }

    // Leaves the state where a transparent section would have it after passing signal (count samples),
    // so that a later design change goes on without a jump.
    template<typename T>
    void followTransparent (const T* signal, int count) noexcept
    {
        if (count < 1)
            return;
        const double last = static_cast<double> (signal[count - 1]);
        const double before = count > 1 ? static_cast<double> (signal[count - 2]) : x1;
        x1 = y1 = last;
        x2 = y2 = before;
    }

    // destination may be source; a count below 1 does nothing.
    void processBlock (const double* source, double* destination, int count) noexcept
    {
        VantorLib::VicanekFilter<double>::filter (*this, source, destination, count);
    }

    // Widened to double, filtered in double, narrowed back.
    void processFloatBlock (const float* source, float* destination, int count) noexcept
    {
        VantorLib::VicanekFilter<double>::filter (*this, source, destination, count);
    }
};

// count fresh records at the rate, as an owner's cascade starts out.
inline Array<VicanekFilter<double>> createVicanekFilters (int count, float sampleRate)
{
    Array<VicanekFilter<double>> filters (count);
    for (int i = 0; i < count; ++i)
        filters.add (VicanekFilter<double>::fresh (sampleRate));
    return filters;
}

// Record 0 from source into destination, every further record in place, in array order. Wait-free.
using VantorLib::processVicanekCascade;

// N sections one after the other per sample, their state held in registers: each section computes
// exactly what its own block pass would (narrowed to T between sections, as the float block form
// does), so the result equals running the sections one by one, while their recursions overlap.
// destination may be source. Wait-free.
template<int N, typename T>
void processVicanekSections (VicanekFilter<double>* const* sections, const T* source, T* destination, int count) noexcept
{
    double b0[N], b1[N], b2[N], a1[N], a2[N], dry[N], wet[N], x1[N], x2[N], y1[N], y2[N];
    for (int k = 0; k < N; ++k)
    {
        const VicanekFilter<double>& f = *sections[k];
        b0[k] = f.b0;
        b1[k] = f.b1;
        b2[k] = f.b2;
        a1[k] = f.a1;
        a2[k] = f.a2;
        dry[k] = static_cast<double> (1.0f - f.mix);
        wet[k] = static_cast<double> (f.mix);
        x1[k] = f.x1;
        x2[k] = f.x2;
        y1[k] = f.y1;
        y2[k] = f.y2;
    }
    for (int i = 0; i < count; ++i)
    {
        T v = source[i];
        for (int k = 0; k < N; ++k)
        {
            const double x = static_cast<double> (v);
            const double y = ((b1[k] * x1[k] + b0[k] * x) + b2[k] * x2[k]) - a1[k] * y1[k] - a2[k] * y2[k];
            x2[k] = x1[k];
            x1[k] = x;
            y2[k] = y1[k];
            y1[k] = y;
            v = static_cast<T> (dry[k] * x + wet[k] * y);
        }
        destination[i] = v;
    }
    for (int k = 0; k < N; ++k)
    {
        VicanekFilter<double>& f = *sections[k];
        f.x1 = x1[k];
        f.x2 = x2[k];
        f.y1 = y1[k];
        f.y2 = y2[k];
    }
}
} // namespace Vantor
