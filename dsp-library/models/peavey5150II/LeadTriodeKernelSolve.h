#pragma once

// The lane kernel of LeadTriodeLanes: DynamicTriodeStage's Newton iteration, in the stage's own
// operations and in a short-chain form, written once over a scalar and a four-lane type. Everything here has internal linkage and uses compiler builtins only, so a
// translation unit may compile it for another instruction set (AVX) without sharing a symbol with the
// baseline build. Included by LeadTriodeLanes.cpp and LeadTriodeKernelAvx.cpp only.
#include "dsp-library/models/peavey5150II/LeadTriodeKernel.h"

#include <immintrin.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace VantorLib::LeadTriodeKernel
{
namespace
{
// Scalar and lane forms of the few operations the solve needs beyond arithmetic.
inline double select (bool m, double a, double b) noexcept { return m ? a : b; }
inline Lanes select (Mask m, Lanes a, Lanes b) noexcept
{
#if defined(__AVX512VL__)
    return m ? a : b;
#elif defined(__AVX__)
    // The vector ternary would compare the mask as integers, which AVX does not have at this width.
    return (Lanes) _mm256_blendv_pd ((__m256d) b, (__m256d) a, (__m256d) m);
#else
    return (Lanes) (((Mask) a & m) | ((Mask) b & ~m));
#endif
}
inline bool finite (double x) noexcept { return __builtin_isfinite (x); }
inline Mask finite (Lanes x) noexcept { return (x - x) == Lanes{}; }
inline double magnitude (double x) noexcept { return __builtin_fabs (x); }
inline Lanes magnitude (Lanes x) noexcept
{
    const Mask bits = (Mask) x & (Mask){0x7fffffffffffffffLL, 0x7fffffffffffffffLL, 0x7fffffffffffffffLL,
                                        0x7fffffffffffffffLL};
    return (Lanes) bits;
}
inline double root (double x) noexcept { return __builtin_sqrt (x); }
inline Lanes root (Lanes x) noexcept
{
#if defined(__AVX512VL__)
    // Kept apart from the blend that follows it: fused, the root would wait for the blend's mask.
    Lanes r = (Lanes) __builtin_ia32_sqrtpd256 ((__v4df) x);
    __asm__ ("" : "+v"(r));
    return r;
#elif defined(__AVX__)
    return (Lanes) __builtin_ia32_sqrtpd256 ((__v4df) x);
#else
    typedef double Half __attribute__ ((vector_size (16)));
    const Half low = {x[0], x[1]}, high = {x[2], x[3]};
    const Half a = (Half) __builtin_ia32_sqrtpd ((__v2df) low), b = (Half) __builtin_ia32_sqrtpd ((__v2df) high);
    return Lanes{a[0], a[1], b[0], b[1]};
#endif
}
inline bool lnot (bool m) noexcept { return !m; }
inline Mask lnot (Mask m) noexcept { return ~m; }
inline bool none (bool m) noexcept { return !m; }
inline bool none (Mask m) noexcept
{
#ifdef __AVX__
    return _mm256_testz_si256 ((__m256i) m, (__m256i) m) != 0;
#else
    return (m[0] | m[1] | m[2] | m[3]) == 0;
#endif
}

template<typename T>
inline T broadcast (double v) noexcept
{
    if constexpr (sizeof (T) == sizeof (double))
        return v;
    else
        return T{v, v, v, v};
}

// One Newton iteration of DynamicTriodeStage's node equations, in the same operations and order.
// v: grid, plate, cathode, load; p: the previous sample's nodes; hist: grid-plate, cathode and
// coupling capacitor currents. Fills the step and the failure mask of the 3 x 3 solve.
template<typename T, typename M>
struct Iteration
{
    T step[4];
    M failed;
    T dpx, dpy; // the short chain's steps of v[0] - v[2] and v[1] - v[2]
};

template<typename T, typename M>
inline Iteration<T, M> iterate (const double* grid, const double* plate, const T (&v)[4], const T (&p)[4],
                                const T (&hist)[3], T x, T supply, T gs, T gp, T gk, T gl, T gGP, T gK,
                                T gC, T aLL, T couplingTerm) noexcept
{
    const T zero = broadcast<T> (0.0);
    // Quadratic-to-linear grid law.
    const T a2 = broadcast<T> (grid[0]), a1 = broadcast<T> (grid[1]), i0 = broadcast<T> (grid[2]);
    const T knee = broadcast<T> (grid[3]), slope = broadcast<T> (grid[4]), kneeCurrent = broadcast<T> (grid[5]);
    const T u = v[0] - v[2];
    const M below = u <= zero, above = u >= knee;
    const T ig = select (below, i0, select (above, (u - knee) * slope + kneeCurrent, a2 * u * u + a1 * u + i0));
    const T igG = select (below, zero, select (above, slope, broadcast<T> (2.0) * a2 * u + a1));
    const T igK = -igG;
    const T igP = zero;

    // Vantor plate law.
    const T mu = broadcast<T> (plate[0]), k1 = broadcast<T> (plate[1]), vKnee = broadcast<T> (plate[2]);
    const T k0 = broadcast<T> (plate[3]), c0 = broadcast<T> (plate[4]), k2 = broadcast<T> (plate[5]);
    const T px = v[0] - v[2];
    const T py = v[1] - v[2];
    const T d = k2 * px * px + mu * px + c0 + py;
    const T a = k0 + k1 * px;
    const T g = broadcast<T> (1.0) / (py + vKnee);
    const T sqrtD = root (d);
    const T current = py * g * a * d * sqrtD;
    const M conducts = (d > zero) & lnot (current < zero);
    const T ip = select (conducts, current, zero);
    const T ipG =
        select (conducts, py * g * (k1 * d * sqrtD + broadcast<T> (1.5) * a * (broadcast<T> (2.0) * k2 * px + mu) * sqrtD),
                zero);
    const T d15 = d * sqrtD;
    const T ipP = select (conducts, a * (g * d15 - py * g * g * d15 + broadcast<T> (1.5) * py * g * sqrtD), zero);
    const T ipK = select (conducts, -(ipG + ipP), zero);

    const T iGP = gGP * ((v[0] - v[1]) - (p[0] - p[1])) - hist[0];
    const T iK = gK * (v[2] - p[2]) - hist[1];
    const T iC = gC * ((v[1] - v[3]) - (p[1] - p[3])) - hist[2];

    const T fG = (x - v[0]) * gs - ig - iGP;
    const T fP = (supply - v[1]) * gp - ip - iC + iGP;
    const T fK = v[2] * gk + iK - ip - ig;
    const T fL = iC - v[3] * gl;

    // aLL = -gC - gl and couplingTerm = gC * gC / aLL: the same values every iteration, formed once.
    const T m00 = -gs - igG - gGP, m01 = -igP + gGP, m02 = -igK;
    const T m10 = -ipG + gGP, m11 = -gp - ipP - gC - gGP - couplingTerm, m12 = -ipK;
    const T m20 = -ipG - igG, m21 = -ipP - igP, m22 = gk + gK - ipK - igK;
    const T f0 = fG, f1 = fP - gC * fL / aLL, f2 = fK;

    // SmallLinearSystem::solve3, by cofactors.
    const T c00 = m11 * m22 - m12 * m21;
    const T c01 = m12 * m20 - m10 * m22;
    const T c02 = m10 * m21 - m11 * m20;
    const T det = m00 * c00 + m01 * c01 + m02 * c02;
    const T c10 = m02 * m21 - m01 * m22;
    const T c11 = m00 * m22 - m02 * m20;
    const T c12 = m01 * m20 - m00 * m21;
    const T c20 = m01 * m12 - m02 * m11;
    const T c21 = m02 * m10 - m00 * m12;
    const T c22 = m00 * m11 - m01 * m10;
    const T r = broadcast<T> (1.0) / det;
    Iteration<T, M> it;
    it.step[0] = (c00 * f0 + c10 * f1 + c20 * f2) * r;
    it.step[1] = (c01 * f0 + c11 * f1 + c21 * f2) * r;
    it.step[2] = (c02 * f0 + c12 * f1 + c22 * f2) * r;
    it.step[3] = (fL - gC * it.step[1]) / aLL;
    it.failed = (det == zero) | lnot (finite (det)) | lnot (finite (it.step[0])) | lnot (finite (it.step[1])) |
                lnot (finite (it.step[2]));
    return it;
}

// What a sample's solve keeps fixed, formed once per call: aLL = -gC - gl and couplingTerm = gC * gC / aLL
// (both forms), and for the short chain the constant parts of the Jacobian's diagonal, q = gC / aLL
// and 1 / aLL.
struct Constants
{
    Lanes aLL, couplingTerm, m00Base, m11Base, m22Base, q, invALL;
    // The short chain's cofactors and determinant of A without grid current (igG = 0; see iterateShort).
    Lanes c00, c01, c11, c22, dA;
};

inline Constants constantsOf (const State& s) noexcept
{
    Constants c;
    c.aLL = -s.gC - s.gl;
    c.couplingTerm = s.gC * s.gC / c.aLL;
    c.m00Base = -s.gs - s.gGP;
    c.m11Base = -s.gp - s.gC - s.gGP - c.couplingTerm;
    c.m22Base = s.gk + s.gK;
    c.q = s.gC / c.aLL;
    c.invALL = broadcast<Lanes> (1.0) / c.aLL;
    // As iterateShort forms them with igG = +0 (a00 = m00Base, a11 = m11Base, a22 = m22Base exactly).
    c.c00 = c.m11Base * c.m22Base;
    c.c01 = -(s.gGP * c.m22Base);
    c.c11 = c.m00Base * c.m22Base;
    c.c22 = c.m00Base * c.m11Base - s.gGP * s.gGP;
    c.dA = c.m00Base * c.c00 + s.gGP * c.c01;
    return c;
}

template<typename T>
struct LaneConstants
{
    T aLL, couplingTerm, m00Base, m11Base, m22Base, q, invALL;
    T c00, c01, c11, c22, dA;
};

inline LaneConstants<double> laneOf (const Constants& c, int lane) noexcept
{
    return {c.aLL[lane], c.couplingTerm[lane], c.m00Base[lane], c.m11Base[lane], c.m22Base[lane], c.q[lane],
            c.invALL[lane], c.c00[lane], c.c01[lane], c.c11[lane], c.c22[lane], c.dA[lane]};
}

inline LaneConstants<Lanes> laneOf (const Constants& c) noexcept
{
    return {c.aLL, c.couplingTerm, c.m00Base, c.m11Base, c.m22Base, c.q, c.invALL, c.c00, c.c01, c.c11, c.c22, c.dA};
}

// The same Newton step by a shorter chain from one iterate to the next. The plate current and its
// derivatives are g^2 sqrt(d) times polynomials (g = 1 / w, w = py + vKnee), and they enter the plate
// and cathode rows alike, so the Jacobian is J = A + sqrt(d) g^2 e b^T with A the Jacobian without the
// plate current, e = (0, 1, 1) and b = (-FG, -FP, FG + FP). The solve of A (adjugate Y = adj(A) f0,
// Z = adj(A) e, determinant dA) and everything but sqrt(d) form while the root is taken; the
// rank-one update then costs two products, a sum and one division (Sherman-Morrison, its fractions
// multiplied through by w^2 dA):
//   step = (Y dA w^2 + sqrt(d) (Y b.Z - Z (b.Y + Fc dA))) / (dA^2 w^2 + sqrt(d) dA b.Z).
// The same equations and Jacobian, so the same solution to rounding; the stopping rule is unchanged.
// px = v[0] - v[2] and py = v[1] - v[2], carried by the caller from one iterate to the next (each
// iteration returns their steps); p01 = p[0] - p[1] and p13 = p[1] - p[3].
//
// noGrid: every lane that counts has px <= 0, so no grid current (ig = i0, igG = +0); A's cofactors and
// determinant are then the block's constants (k.c00 ...), and the terms igG brings are exact zeros:
// the same values without their products (the one difference possible, the sign of a sum that is
// exactly zero).
template<typename T, typename M, bool noGrid = false>
inline Iteration<T, M> iterateShort (const double* grid, const double* plate, const T (&v)[4], T px, T py, T p01,
                                     T p2, T p13, const T (&hist)[3], T x, T supply, T gs, T gp, T gk, T gl, T gGP,
                                     T gK, T gC, const LaneConstants<T>& k) noexcept
{
    const T zero = broadcast<T> (0.0);
    const T a2 = broadcast<T> (grid[0]), a1 = broadcast<T> (grid[1]), i0 = broadcast<T> (grid[2]);
    const T knee = broadcast<T> (grid[3]), slope = broadcast<T> (grid[4]), kneeCurrent = broadcast<T> (grid[5]);
    const T u = px;
    T ig, igG;
    if constexpr (noGrid)
    {
        ig = i0;
        igG = zero;
    }
    else
    {
        const M below = u <= zero, above = u >= knee;
        ig = select (below, i0, select (above, (u - knee) * slope + kneeCurrent, a2 * u * u + a1 * u + i0));
        igG = select (below, zero, select (above, slope, broadcast<T> (2.0) * a2 * u + a1));
    }

    const T mu = broadcast<T> (plate[0]), k1 = broadcast<T> (plate[1]), vKnee = broadcast<T> (plate[2]);
    const T k0 = broadcast<T> (plate[3]), c0 = broadcast<T> (plate[4]), k2 = broadcast<T> (plate[5]);
    const T d = k2 * px * px + (mu * px + (c0 + py));
    const T sqrtD = root (d);
    const T a = k0 + k1 * px;
    const T w = py + vKnee;
    const T pw = py * w;
    // current, d current / d grid and d current / d plate, each over g^2 sqrt(d).
    const T fc = pw * (a * d);
    const T fg = pw * (k1 * d + broadcast<T> (1.5) * a * (broadcast<T> (2.0) * k2 * px + mu));
    const T fp = a * (vKnee * d + broadcast<T> (1.5) * pw);
    const M conducts = (d > zero) & lnot (fc < zero);

    const T iGP = gGP * ((v[0] - v[1]) - p01) - hist[0];
    const T iK = gK * (v[2] - p2) - hist[1];
    const T iC = gC * ((v[1] - v[3]) - p13) - hist[2];
    const T fL = iC - v[3] * gl;
    const T f0 = (x - v[0]) * gs - ig - iGP;
    const T f1 = (((supply - v[1]) * gp - iC) + iGP) - k.q * fL;
    const T f2 = (v[2] * gk + iK) - ig;

    // A: a00 gGP igG / gGP a11 0 / -igG 0 a22; its cofactors.
    T dA, y0, y1, y2, z0, z1, z2;
    if constexpr (noGrid)
    {
        // c02, c12, c20 and c21 are zeros, c10 = c01.
        dA = k.dA;
        y0 = k.c00 * f0 + k.c01 * f1;
        y1 = k.c01 * f0 + k.c11 * f1;
        y2 = k.c22 * f2;
        z0 = k.c01;
        z1 = k.c11;
        z2 = k.c22;
    }
    else
    {
        const T a00 = k.m00Base - igG, a11 = k.m11Base, a22 = k.m22Base + igG;
        const T c00 = a11 * a22, c01 = -(gGP * a22), c02 = a11 * igG;
        const T c10 = -(gGP * a22), c11 = a00 * a22 + igG * igG, c12 = -(gGP * igG);
        const T c20 = -(igG * a11), c21 = igG * gGP, c22 = a00 * a11 - gGP * gGP;
        dA = a00 * c00 + gGP * c01 + igG * c02;
        y0 = c00 * f0 + c10 * f1 + c20 * f2;
        y1 = c01 * f0 + c11 * f1 + c21 * f2;
        y2 = c02 * f0 + c12 * f1 + c22 * f2;
        z0 = c10 + c20;
        z1 = c11 + c21;
        z2 = c12 + c22;
    }
    const T bz = fg * (z2 - z0) + fp * (z2 - z1);
    const T wb = (fg * (y2 - y0) + fp * (y2 - y1)) + fc * dA;
    const T dw2 = dA * (w * w);
    const T p0 = dA * dw2, p1 = dA * bz;
    // Each step's numerator is n + sqrt(d) m.
    const T n0 = y0 * dw2, n1 = y1 * dw2, n2 = y2 * dw2;
    const T m0 = y0 * bz - z0 * wb, m1 = y1 * bz - z1 * wb, m2 = y2 * bz - z2 * wb;

    const T s = select (conducts, sqrtD, zero);
    const T den = p0 + s * p1;
    const T r = broadcast<T> (1.0) / den;
    Iteration<T, M> it;
    it.step[0] = (n0 + s * m0) * r;
    it.step[1] = (n1 + s * m1) * r;
    it.step[2] = (n2 + s * m2) * r;
    it.step[3] = fL * k.invALL - k.q * it.step[1];
    // The differences the next iterate's plate law starts from, each a product after r.
    it.dpx = ((n0 - n2) + s * (m0 - m2)) * r;
    it.dpy = ((n1 - n2) + s * (m1 - m2)) * r;
    // A zero or non-finite den gives non-finite steps, which the caller's checks of the next iterate
    // find, as they find any other; only an infinite den could hide (as zero steps).
    it.failed = lnot (finite (den));
    return it;
}

// One iteration in the chosen arithmetic: DynamicTriodeStage's operations (bit-identical) or the short chain.
template<bool shortChain, typename T, typename M>
inline Iteration<T, M> iterateIn (const double* grid, const double* plate, const T (&v)[4], T px, T py,
                                  const T (&p)[4], const T (&hist)[3], T x, T supply, T gs, T gp, T gk, T gl, T gGP,
                                  T gK, T gC, const LaneConstants<T>& k) noexcept
{
    if constexpr (shortChain)
        return iterateShort<T, M> (grid, plate, v, px, py, p[0] - p[1], p[2], p[1] - p[3], hist, x, supply, gs, gp,
                                   gk, gl, gGP, gK, gC, k);
    else
        return iterate<T, M> (grid, plate, v, p, hist, x, supply, gs, gp, gk, gl, gGP, gK, gC, k.aLL, k.couplingTerm);
}

// One sample of every active lane: the prediction 2 s[n-1] - s[n-2], the solve until each lane
// converged, broke down or used its 100 iterations, then the histories of every lane that did not
// break down, whose output goes to y. Returns the lanes that broke down (their state untouched).
// Inlined into run, so that the state stays in registers from one sample to the next.
template<bool shortChain>
__attribute__ ((always_inline)) inline Mask step (State& s, const Constants& constants, const double* grid,
                                                  const double* plate, const double* x, Mask active, double* y) noexcept
{
    Lanes v[4];
    for (int k = 0; k < 4; ++k)
        v[k] = (s.previous[k] + s.previous[k]) - s.beforePrevious[k]; // 2 s[n-1] exactly, on an adder
    const Lanes p[4] = {s.previous[0], s.previous[1], s.previous[2], s.previous[3]};
    const Lanes in = {x[0], x[1], x[2], x[0]};
    const Mask solving = active;
    const LaneConstants<Lanes> k = laneOf (constants);
    Mask broken{};
    const Lanes tolerance = broadcast<Lanes> (1e-6);
    Lanes px = v[0] - v[2], py = v[1] - v[2];
    for (int iteration = 0; iteration < 100 && !none (active); ++iteration)
    {
        // The short chain without grid current where no active lane has any (the other lanes' steps
        // are not taken).
        const auto it =
            shortChain && none (active & lnot (px <= Lanes{}))
                ? iterateShort<Lanes, Mask, true> (grid, plate, v, px, py, p[0] - p[1], p[2], p[1] - p[3], s.hist, in,
                                                   s.supply, s.gs, s.gp, s.gk, s.gl, s.gGP, s.gK, s.gC, k)
                : iterateIn<shortChain, Lanes, Mask> (grid, plate, v, px, py, p, s.hist, in, s.supply, s.gs, s.gp,
                                                      s.gk, s.gl, s.gGP, s.gK, s.gC, k);
        Lanes next[4];
        for (int k = 0; k < 4; ++k)
            next[k] = v[k] - it.step[k];
        // Each check as a tree rather than a chain, so that the loop's exit is known sooner: x - x is
        // zero for a finite x and NaN otherwise, so the sum of the four is finite exactly when every
        // next value is; a lane's largest step is within the tolerance exactly when all are (a lane
        // with a NaN step has failed and is left out by moved).
        const Lanes spread = ((next[0] - next[0]) + (next[1] - next[1])) + ((next[2] - next[2]) + (next[3] - next[3]));
        const Mask failed = it.failed | lnot (finite (spread));
        broken |= active & failed;
        const Mask moved = active & lnot (failed);
        Lanes size[4];
        for (int k = 0; k < 4; ++k)
            size[k] = magnitude (it.step[k]);
        const Lanes size01 = select (size[0] > size[1], size[0], size[1]);
        const Lanes size23 = select (size[2] > size[3], size[2], size[3]);
        const Mask converged = moved & (select (size01 > size23, size01, size23) <= tolerance);
        // A lane that failed keeps nothing of this solve (its state stays untouched and the scalar path
        // redoes it), so every active lane may take the step before its checks are known: the checks
        // leave the chain from one iteration to the next.
        for (int k = 0; k < 4; ++k)
            v[k] = select (active, next[k], v[k]);
        if constexpr (shortChain)
        {
            px = select (active, px - it.dpx, px);
            py = select (active, py - it.dpy, py);
        }
        active = moved & lnot (converged);
    }

    // Every lane that solved takes its new state before the breakdown checks are known, so the next
    // sample's prediction does not wait for them; a lane that broke down gets its old state back.
    const Mask done = solving & lnot (broken);
    const Lanes oldHist[3] = {s.hist[0], s.hist[1], s.hist[2]};
    const Lanes h0 = s.gGP * ((v[0] - v[1]) - (p[0] - p[1])) - s.hist[0];
    const Lanes h1 = s.gK * (v[2] - p[2]) - s.hist[1];
    const Lanes h2 = s.gC * ((v[1] - v[3]) - (p[1] - p[3])) - s.hist[2];
    const Mask oldHolding = s.holding;
    s.hist[0] = select (solving, h0, s.hist[0]);
    s.hist[1] = select (solving, h1, s.hist[1]);
    s.hist[2] = select (solving, h2, s.hist[2]);
    Lanes oldBeforePrevious[4];
    for (int k = 0; k < 4; ++k)
    {
        oldBeforePrevious[k] = s.beforePrevious[k];
        s.beforePrevious[k] = select (solving, s.previous[k], s.beforePrevious[k]);
        s.previous[k] = select (solving, v[k], s.previous[k]);
    }
    s.holding &= lnot (solving);
    if (__builtin_expect (!none (broken), 0))
    {
        for (int k = 0; k < 3; ++k)
            s.hist[k] = select (broken, oldHist[k], s.hist[k]);
        for (int k = 0; k < 4; ++k)
        {
            s.previous[k] = select (broken, s.beforePrevious[k], s.previous[k]);
            s.beforePrevious[k] = select (broken, oldBeforePrevious[k], s.beforePrevious[k]);
        }
        s.holding = (oldHolding & broken) | (s.holding & lnot (broken));
    }
    const Lanes out = s.scale * v[3];
    for (int i = 0; i < 3; ++i)
        if (done[i] != 0)
            y[i] = out[i];
    return broken;
}

// Steps j = from .. end - 1 of a run: lane i takes part while j < count[i], reading in[i][j] and
// writing out[i][j]. Stops after the first step at which a lane broke down and returns that step, its
// lanes in broken (the other lanes of that step are done); returns end otherwise.
template<bool shortChain>
inline int run (State& s, const double* grid, const double* plate, const double* const in[3], const int count[3],
                double* const out[3], int from, int end, Mask& broken) noexcept
{
    // A local copy: the output stores cannot alias it, so it may stay in registers.
    State local = s;
    const Constants constants = constantsOf (local);
    for (int j = from; j < end; ++j)
    {
        const bool a = j < count[0], b = j < count[1], c = j < count[2];
        const Mask active = {a ? -1LL : 0LL, b ? -1LL : 0LL, c ? -1LL : 0LL, 0LL};
        const double x[3] = {a ? in[0][j] : 0.0, b ? in[1][j] : 0.0, c ? in[2][j] : 0.0};
        double y[3] = {0.0, 0.0, 0.0};
        broken = step<shortChain> (local, constants, grid, plate, x, active, y);
        if (a)
            out[0][j] = y[0];
        if (b)
            out[1][j] = y[1];
        if (c)
            out[2][j] = y[2];
        if (!none (broken))
        {
            s = local;
            return j;
        }
    }
    s = local;
    broken = Mask{};
    return end;
}
} // namespace
} // namespace VantorLib::LeadTriodeKernel

#pragma GCC diagnostic pop
