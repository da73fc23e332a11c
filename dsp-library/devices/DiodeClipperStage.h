#pragma once

#include "dsp-library/devices/AntiparallelDiodesCurrentModel.h"

namespace VantorLib
{
// Non-inverting op-amp clipper: r2 in series with c1 from the inverting input to ground, and
// r1, c2 and an antiparallel diode pair in parallel from the output back to it. Both
// capacitors are discretised with the trapezoidal rule and each sample is solved by Newton's
// method (at most 100 steps). Held by value; no allocation, no lock; one thread at a time.
//
// With the Shockley pair of ShockleyAntiparallelDiodesCurrentModel in its symmetric variant the
// law is inline: one exponential and one division per step, the step's fraction multiplied through
// by exp (k (v - x)) so that 1/exp needs no division of its own. Only the rounding differs from the
// pair's own call (below 1e-12 V on the output, a test). Other laws, and arguments beyond
// |k (v - x)| = 350 where the square of the exponential would overflow, take the pair's own call.
class DiodeClipperStage
{
public:
    enum SolverVariant
    {
        symmetricPair = 0,
        asymmetricPair = 1
    };

    DiodeClipperStage (const AntiparallelDiodesCurrentModel* diodes, double r1, double r2, double c1, double c2,
                       double sampleRate) noexcept;

    void setSampleRate (double rate) noexcept;
    void setResistance1 (double r) noexcept;
    void setCapacitance1 (double c) noexcept;
    void setCapacitance2 (double c) noexcept;
    // 0 symmetric, 1 asymmetric; any other value keeps the current selection.
    void setSolverVariant (int variant) noexcept;
    int getSolverVariant() const noexcept { return variant; }
    void reset() noexcept;

    // A sample whose solve fails (infinite or NaN) gives 0 and restarts from a cleared state.
    double processSample (double x) noexcept;
    // in and out may be the same buffer.
    void processBlock (const double* in, double* out, int n) noexcept;

    static constexpr int maxIterations = 100;
    static constexpr double tolerance = 1e-6;

private:
    // The signal state, copied into locals for a run: through the members every output store could
    // alias them, so each sample's state went through memory.
    struct State
    {
        double vNodePrev, xPrev, vPrev, iC2, iC1, vPrev2;
    };
    void computeDerivedTerms() noexcept;
    template<bool inlinePair>
    double solve (State& st, double x) const noexcept;
    // Out of line, so the inline law's loop keeps its values in registers; the histories by value, so
    // the state's address is never taken.
    [[gnu::noinline]] double lawStep (double x, double v, double groundLeg, double vPrev, double xPrev,
                                      double iC2) const noexcept;
    bool inlineLaw() const noexcept { return shockley != nullptr && variant == symmetricPair; }

    static constexpr double inlineArgumentLimit = 350.0;

    const AntiparallelDiodesCurrentModel* diodes;
    const double* shockley; // iS, k, g of the inline law, or null
    int variant = symmetricPair;
    double r1, invR1;
    double r2, invR2;
    double c1, c2;
    double sampleRate;
    State state{};
    double g1 = 0.0, k1 = 0.0, k2 = 0.0;
    // The inline law's iS, k, j = k2 + 1/r1 + 2 g and iS k.
    double inlineIS = 0.0, inlineK = 0.0, inlineJ = 0.0, inlineISk = 0.0;
};
} // namespace VantorLib
