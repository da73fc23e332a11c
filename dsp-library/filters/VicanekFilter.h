#pragma once

#include "dsp-library/core/CoreTypes.h"

#include <algorithm>
#include <cmath>

namespace VantorLib
{
// The rules in which the library's record and the framework's record of this filter differ; the
// design below is shared and asks its rule set.
namespace VicanekDesignRules
{
// The library's record: types 0 to 8 with the variant numerators; type 4 scales Q by sqrt(G) before
// the damping is formed; the low-pass clamps its two radicands at zero.
struct Library
{
    static constexpr int lastType = 8;
    static constexpr bool hasVariant = true;
    static constexpr bool clampLowPassRadicands = true;
    static constexpr bool dampingFromScaledQ = true;
};

// The framework's record: types 0 to 6, no variant; type 4 takes its damping 1/(2Q) or 1/(2QG)
// directly; no radicand is clamped.
struct Framework
{
    static constexpr int lastType = 6;
    static constexpr bool hasVariant = false;
    static constexpr bool clampLowPassRadicands = false;
    static constexpr bool dampingFromScaledQ = false;
};
} // namespace VicanekDesignRules

// One second-order section designed in the digital domain from frequency, Q and gain: poles by
// impulse invariance of the analogue prototype, zeros matching its magnitude (types 0 to 4), two
// first-order matched shelves (5 high shelf: 1 at DC rising to G; 6 low shelf: G at DC falling to 1)
// and the cookbook shelves (7 high shelf, 8 low shelf). H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2),
// run in direct form I with a dry/wet mix. A plain value record, no heap storage.
// Real time: processBlock and reset are wait-free; computeCoefficients uses transcendental functions
// and runs only on parameter or rate changes.
//
// Header-only: the design and the per-sample step are static, the step a template over the record
// type, so the framework's own copy of this filter shares them without linking the DSP library.
template<typename SampleType>
struct VicanekFilter
{
    float sampleRate = 44100.0f;
    float frequency = 1000.0f;
    float Q = 0.70710677f;
    float gain = 1.0f;
    float outputGain = 1.0f;
    float mix = 1.0f;
    double a0 = 1.0;
    double a1 = 0.0, a2 = 0.0;
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    int type = 3;
    bool variant = false;
    double x1 = 0.0, x2 = 0.0;
    double y1 = 0.0, y2 = 0.0;

    struct Coefficients
    {
        double a0 = 1.0, a1 = 0.0, a2 = 0.0, b0 = 0.0, b1 = 0.0, b2 = 0.0;
    };

    // Builds a record with the given design values (output gain and mix 1, state zero) and designs it.
    static VicanekFilter make (float rate, float frequencyHz, float q, float linearGain, int designType) noexcept
    {
        VicanekFilter f;
        f.sampleRate = rate;
        f.frequency = frequencyHz;
        f.Q = q;
        f.gain = linearGain;
        f.type = designType;
        f.computeCoefficients();
        return f;
    }

    // Recomputes the coefficients from the design fields; the state and the mix stay.
    // An unknown type leaves the coefficients as they are.
    void computeCoefficients() noexcept
    {
        Coefficients c;
        if (!design (sampleRate, frequency, Q, gain, outputGain, type, variant, c))
            return;
        if (type == 7 || type == 8)
            a0 = c.a0;
        a1 = c.a1;
        a2 = c.a2;
        b0 = c.b0;
        b1 = c.b1;
        b2 = c.b2;
    }

    void reset() noexcept { x1 = x2 = y1 = y2 = 0.0; }

    // destination may be source.
    void processBlock (const double* source, double* destination, int count) noexcept
    {
        filter (*this, source, destination, count);
    }

    // The matched design; false (and c untouched) for a type outside 0 to Rules::lastType.
    template<typename Rules = VicanekDesignRules::Library>
    static bool design (float sampleRate, float frequency, float q, float g, float outputGain, int type, bool variant,
                        Coefficients& c) noexcept
    {
        if (type < 0 || type > Rules::lastType)
            return false;
        if constexpr (!Rules::hasVariant)
            variant = false;

        constexpr double pi = 3.141592653589793;
        const float ratio = std::min (frequency / sampleRate, 0.7f);
        const double w0 = 2.0 * pi * static_cast<double> (ratio);

        float qEffective = q;
        float damping;
        if constexpr (Rules::dampingFromScaledQ)
        {
            if (type == 4)
                qEffective = g >= 1.0f ? q / std::sqrt (g) : q * std::sqrt (g);
            damping = (type == 3 || type == 4) ? 2.0f * qEffective * std::sqrt (g) : 2.0f * qEffective;
        }
        else
        {
            if (type == 3)
                damping = 2.0f * q * std::sqrt (g);
            else if (type == 4)
                damping = g >= 1.0f ? 2.0f * q : 2.0f * q * g;
            else
                damping = 2.0f * q;
        }
        const double zeta = 1.0 / static_cast<double> (damping);
        const double qe = qEffective;

        double a1, a2;
        if (zeta <= 1.0)
            a1 = -2.0 * std::exp (-zeta * w0) * std::cos (std::sqrt (1.0 - zeta * zeta) * w0);
        else
            a1 = -2.0 * std::exp (-zeta * w0) * std::cosh (std::sqrt (zeta * zeta - 1.0) * w0);
        a2 = std::exp (-2.0 * zeta * w0);

        const double s = std::sin (w0 / 2.0);
        const double phi1 = s * s;
        const double phi0 = 1.0 - phi1;
        const double phi2 = 4.0 * phi0 * phi1;
        const double A0 = (1.0 + a1 + a2) * (1.0 + a1 + a2);
        const double A1 = (1.0 - a1 + a2) * (1.0 - a1 + a2);
        const double A2 = -4.0 * a2;
        const double R = A0 * phi0 + A1 * phi1 + A2 * phi2;
        const double Rp = (A1 - A0) + 4.0 * (phi0 - phi1) * A2;

        double b0 = 0.0, b1 = 0.0, b2 = 0.0;
        double a0 = 1.0;

        if (variant && type <= 2)
        {
            const double w2 = w0 * w0;
            const double second = type == 2 ? w0 / qe : w0 / zeta;
            const double D = (1.0 - w2) * (1.0 - w2) + second * second;
            const double dc = 1.0 + a1 + a2, ny = 1.0 - a1 + a2;
            if (type == 0)
            {
                b0 = (dc + ny * w2 / std::sqrt (D)) / 2.0;
                b1 = dc - b0;
            }
            else if (type == 1)
            {
                b0 = ny / (4.0 * std::sqrt (D));
                b1 = -2.0 * b0;
                b2 = b0;
            }
            else
            {
                b1 = -(w0 / qe) * ny / (2.0 * std::sqrt (D));
                b0 = (dc / (pi * w0 * qe) - b1) / 2.0;
                b2 = -b0 - b1;
            }
        }
        else
        {
            switch (type)
            {
            case 0:
            {
                double B0 = A0;
                double B1 = (R * qe * qe - A0 * phi0) / phi1;
                if constexpr (Rules::clampLowPassRadicands)
                {
                    B0 = std::max (B0, 0.0);
                    B1 = std::max (B1, 0.0);
                }
                b0 = (std::sqrt (B0) + std::sqrt (B1)) / 2.0;
                b1 = std::sqrt (B0) - b0;
                break;
            }
            case 1:
                b0 = qe * std::sqrt (R) / (4.0 * phi1);
                b1 = -2.0 * b0;
                b2 = b0;
                break;
            case 2:
            {
                const double B2 = (R - Rp * phi1) / (4.0 * phi1 * phi1);
                const double B1 = Rp + 4.0 * (phi1 - phi0) * B2;
                b1 = -std::sqrt (B1) / 2.0;
                b0 = (std::sqrt (B2 + b1 * b1) - b1) / 2.0;
                b2 = -b0 - b1;
                break;
            }
            case 3:
            case 4:
            {
                const double gg = static_cast<double> (g) * static_cast<double> (g);
                const double R1 = R * gg, R2 = Rp * gg;
                const double B0 = A0;
                const double B2 = (R1 - R2 * phi1 - B0) / (4.0 * phi1 * phi1);
                const double B1 = R2 + B0 + 4.0 * (phi1 - phi0) * B2;
                const double W = (std::sqrt (B0) + std::sqrt (B1)) / 2.0;
                b0 = (W + std::sqrt (W * W + B2)) / 2.0;
                b1 = (std::sqrt (B0) - std::sqrt (B1)) / 2.0;
                b2 = -B2 / (4.0 * b0);
                break;
            }
            case 5:
            case 6:
            {
                const double kappa = 2.0 / (pi * pi);
                const double gd = g, w2 = w0 * w0;
                const double u = kappa * (1.0 / (w2 * gd) + 1.0) - 0.5;
                const double v = kappa * (gd / w2 + 1.0) - 0.5;
                auto rho = [] (double t) { return -t / (1.0 + t + std::sqrt (1.0 + 2.0 * t)); };
                const double p = type == 5 ? rho (u) : rho (v);
                const double z = type == 5 ? rho (v) : rho (u);
                b0 = type == 5 ? (1.0 + p) / (1.0 + z) : gd * (1.0 + p) / (1.0 + z);
                a1 = p;
                a2 = 0.0;
                b1 = z * b0;
                break;
            }
            default: // 7, 8: cookbook shelves
            {
                const float db = 20.0f * std::log10 (g);
                const double A = std::pow (10.0, static_cast<double> (db) / 40.0);
                const double w =
                    2.0 * pi * static_cast<double> (std::min (frequency, 22000.0f)) / static_cast<double> (sampleRate);
                const double alpha = std::sin (w) / static_cast<double> (2.0f * q);
                const double cw = std::cos (w);
                const double beta = 2.0 * std::sqrt (A) * alpha;
                double d0, d1, d2;
                if (type == 7)
                {
                    b0 = A * ((A + 1.0) + (A - 1.0) * cw + beta);
                    b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * cw);
                    b2 = A * ((A + 1.0) + (A - 1.0) * cw - beta);
                    d0 = (A + 1.0) - (A - 1.0) * cw + beta;
                    d1 = 2.0 * ((A - 1.0) - (A + 1.0) * cw);
                    d2 = (A + 1.0) - (A - 1.0) * cw - beta;
                }
                else
                {
                    b0 = A * ((A + 1.0) - (A - 1.0) * cw + beta);
                    b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * cw);
                    b2 = A * ((A + 1.0) - (A - 1.0) * cw - beta);
                    d0 = (A + 1.0) + (A - 1.0) * cw + beta;
                    d1 = -2.0 * ((A - 1.0) + (A + 1.0) * cw);
                    d2 = (A + 1.0) + (A - 1.0) * cw - beta;
                }
                a1 = d1 / d0;
                a2 = d2 / d0;
                b0 = b0 / d0;
                b1 = b1 / d0;
                b2 = b2 / d0;
                a0 = 1.0;
                break;
            }
            }
        }

        const double outGain = outputGain;
        c.a0 = a0;
        c.a1 = a1;
        c.a2 = a2;
        c.b0 = b0 * outGain;
        c.b1 = b1 * outGain;
        c.b2 = b2 * outGain;
        return true;
    }

    // One section's coefficients, mix and state copied out of a record for a block loop: the
    // destination may alias the record's fields as far as the compiler knows, which would send the
    // recursion through memory every sample. Any record with fields b0, b1, b2, a1, a2, x1, x2, y1,
    // y2 and mix.
    struct Section
    {
        double b0, b1, b2, a1, a2, dry, wet;
        double x1, x2, y1, y2;

        template<typename Record>
        static Section load (const Record& r) noexcept
        {
            return { r.b0, r.b1, r.b2, r.a1, r.a2, static_cast<double> (1.0f - r.mix), static_cast<double> (r.mix),
                     r.x1, r.x2, r.y1, r.y2 };
        }

        // One sample, direct form I, then the dry/wet mix.
        double step (double x) noexcept
        {
            const double y = ((b1 * x1 + b0 * x) + b2 * x2) - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return dry * x + wet * y;
        }

        template<typename Record>
        void store (Record& r) const noexcept
        {
            r.x1 = x1;
            r.x2 = x2;
            r.y1 = y1;
            r.y2 = y2;
        }
    };

    // The per-sample step over a block; In and Out may be float or double, the filter runs in
    // double. destination may be source.
    template<typename Record, typename In, typename Out>
    static void filter (Record& r, const In* source, Out* destination, int count) noexcept
    {
        auto section = Section::load (r);
        for (int i = 0; i < count; ++i)
            destination[i] = static_cast<Out> (section.step (static_cast<double> (source[i])));
        section.store (r);
    }
};

// Runs the whole block through record 0 (source to destination), then through each further record
// in place. Wait-free. An empty cascade passes the block through unchanged. Any record type with a
// processBlock (the framework's record too).
template<typename Record>
void processVicanekCascade (Array<Record>& cascade, const double* source, double* destination, int count) noexcept
{
    if (count <= 0)
        return;
    if (cascade.size() < 1)
    {
        std::copy (source, source + count, destination);
        return;
    }
    cascade.getReference (0).processBlock (source, destination, count);
    for (int k = 1; k < cascade.size(); ++k)
        cascade.getReference (k).processBlock (destination, destination, count);
}
} // namespace VantorLib
