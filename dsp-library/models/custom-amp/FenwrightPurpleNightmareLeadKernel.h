#pragma once

// The lead circuit's netlist and its per-sample Newton solve written out for it: the four lanes as
// one vector, the two laws inline, the elimination over the compile-time structure of the Jacobian,
// the linear nodes eliminated once per block. The residuals, law currents and stopping rule are the
// generic reference solve's (solveLeadPreampSampleReference); the elimination and the order of the
// laws' derivatives differ, so the two agree to rounding, not bit for bit. Everything here has
// internal linkage and uses compiler builtins only, so a translation unit may compile it for another
// instruction set (AVX, AVX-512) without sharing a symbol with the baseline build. Included by
// FenwrightPurpleNightmareLeadCircuit.cpp and FenwrightPurpleNightmareLeadKernelAvx*.cpp only.
#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareLeadCircuit.h"

#include <cstdint>
#include <immintrin.h>
#include <initializer_list>
#include <utility>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace VantorLib::FenwrightLeadKernel
{
namespace
{
constexpr int L = 4, N = LeadPreampCircuit::nodeCount, H = LeadPreampCircuit::capacitorCount;
constexpr int ground = -1, gridA = -2, supplyA = -3, supplyB = -4;
enum
{
    plateA,
    cathodeA,
    coupledA,
    potTop,
    potWiper,
    gridB,
    plateB,
    cathodeB,
    bypassB,
    loadB
};

using Field = LeadLanes LeadPreampCircuit::*;
struct Element
{
    Field value;
    int p, q;
    int history; // capacitors: their history index; resistors: -1
};

using C = LeadPreampCircuit;
constexpr Element elements[] = {
    {&C::plateLoadConductanceA, supplyA, plateA, -1},   {&C::cathodeConductanceA, cathodeA, ground, -1},
    {&C::plateShuntCapacitanceA, plateA, ground, 0},    {&C::gridPlateCapacitanceA, gridA, plateA, 1},
    {&C::couplingCapacitanceA, plateA, coupledA, 2},    {&C::cathodeCapacitanceA, cathodeA, ground, 3},
    {&C::couplingConductanceA, plateA, coupledA, -1},   {&C::coupledLeakConductance, coupledA, ground, -1},
    {&C::seriesConductance, coupledA, potTop, -1},      {&C::seriesCapacitance, coupledA, potTop, 4},
    {&C::potTopLeakConductance, potTop, ground, -1},    {&C::gainUpperConductance, potTop, potWiper, -1},
    {&C::gainUpperCapacitance, potTop, potWiper, 5},    {&C::gainLowerConductance, potWiper, ground, -1},
    {&C::gridStopperConductanceB, potWiper, gridB, -1}, {&C::gridPlateCapacitanceB, gridB, plateB, 6},
    {&C::gridShuntCapacitanceB, gridB, ground, 7},      {&C::plateLoadConductanceB, supplyB, plateB, -1},
    {&C::plateShuntCapacitanceB, plateB, ground, 8},    {&C::outputCapacitanceB, plateB, loadB, 9},
    {&C::cathodeConductanceB, cathodeB, ground, -1},    {&C::cathodeCapacitanceB, cathodeB, bypassB, 10},
    {&C::bypassConductanceB, bypassB, ground, -1},      {&C::bypassCapacitanceB, bypassB, ground, 11},
    {&C::loadConductanceB, loadB, ground, -1},
};
constexpr int elementCount = (int)(sizeof (elements) / sizeof (elements[0]));

// The structure of the window's Jacobian after elimination in a given node order (fill-in included):
// the elements' node pairs and the two triodes' terminals. Node ids throughout; position c of the
// order eliminates node order[c].
struct Pattern
{
    int order[N];                      // the node eliminated at each position
    int rows[N][N], rowCount[N];       // nodes eliminated after position c with an entry in its column
    int cols[N][N], colCount[N];       // nodes eliminated after position c with an entry in its row
    int entries[N * N][2], entryCount; // every entry the solve reads
};

constexpr Pattern buildPattern (const int (&order)[N]) noexcept
{
    bool nz[N][N]{};
    auto link = [&] (int a, int b)
    {
        if (a >= 0 && b >= 0)
            nz[a][b] = nz[b][a] = true;
        if (a >= 0)
            nz[a][a] = true;
        if (b >= 0)
            nz[b][b] = true;
    };
    for (const Element& el : elements)
        link (el.p, el.q);
    link (cathodeA, plateA);
    link (gridB, cathodeB);
    link (gridB, plateB);
    link (cathodeB, plateB);
    for (int c = 0; c < N; ++c)
        for (int r = c + 1; r < N; ++r)
            if (nz[order[r]][order[c]])
                for (int k = c + 1; k < N; ++k)
                    if (nz[order[c]][order[k]])
                        nz[order[r]][order[k]] = true;
    Pattern q{};
    for (int c = 0; c < N; ++c)
    {
        q.order[c] = order[c];
        q.rowCount[c] = q.colCount[c] = 0;
        for (int r = c + 1; r < N; ++r)
            if (nz[order[r]][order[c]])
                q.rows[c][q.rowCount[c]++] = order[r];
        for (int k = c + 1; k < N; ++k)
            if (nz[order[c]][order[k]])
                q.cols[c][q.colCount[c]++] = order[k];
    }
    q.entryCount = 0;
    for (int r = 0; r < N; ++r)
        for (int k = 0; k < N; ++k)
            if (nz[r][k])
            {
                q.entries[q.entryCount][0] = r;
                q.entries[q.entryCount][1] = k;
                ++q.entryCount;
            }
    return q;
}

// Node order: the reference solve's elimination.
constexpr int nodeOrder[N] = {plateA, cathodeA, coupledA, potTop, potWiper, gridB, plateB, cathodeB, bypassB, loadB};
constexpr Pattern pattern = buildPattern (nodeOrder);

// The inline solve's order: the five nodes without a triode first, so their pivots, multipliers and
// what they leave on the triode nodes (the linear part's Schur complement) are formed once per block
// and every iteration eliminates five nodes only; then each window's cathode and plate, window A's
// and window B's independent of each other, and gridB last, where the two meet. A Newton iteration
// then waits on two dependent divisions instead of ten.
constexpr int linearCount = 5;
constexpr int solveOrder[N] = {coupledA, potTop, potWiper, bypassB, loadB, cathodeA, plateA, cathodeB, plateB, gridB};
constexpr Pattern reduced = buildPattern (solveOrder);

// The triode nodes' solve (Solve::eliminate) is written for this structure: after the linear nodes,
// each window's cathode and plate couple to each other, to gridB (plateA; cathodeB and plateB) and to
// nothing else.
constexpr bool triodeStructureIs (int at, std::initializer_list<int> later) noexcept
{
    if (reduced.colCount[at] != (int)later.size() || reduced.rowCount[at] != (int)later.size())
        return false;
    int i = 0;
    for (int node : later)
    {
        if (reduced.cols[at][i] != node || reduced.rows[at][i] != node)
            return false;
        ++i;
    }
    return true;
}
static_assert (triodeStructureIs (5, {plateA}) && triodeStructureIs (6, {gridB}) &&
               triodeStructureIs (7, {plateB, gridB}) && triodeStructureIs (8, {gridB}) && triodeStructureIs (9, {}));

constexpr bool isLinearNode (int node) noexcept
{
    for (int c = 0; c < linearCount; ++c)
        if (solveOrder[c] == node)
            return true;
    return false;
}

// A linear node's step as a sum over the forward-eliminated residuals of the linear nodes (fromF) and
// the triode nodes' steps (fromD), so an iteration forms the five in parallel once the triode nodes'
// steps are known instead of back-substituting them one after another.
struct Reach
{
    bool fromF[N][N], fromD[N][N];
};

constexpr Reach buildReach() noexcept
{
    Reach q{};
    for (int at = linearCount - 1; at >= 0; --at)
    {
        const int l = reduced.order[at];
        q.fromF[l][l] = true;
        for (int ki = 0; ki < reduced.colCount[at]; ++ki)
        {
            const int k = reduced.cols[at][ki];
            if (isLinearNode (k))
                for (int j = 0; j < N; ++j)
                {
                    q.fromF[l][j] = q.fromF[l][j] || q.fromF[k][j];
                    q.fromD[l][j] = q.fromD[l][j] || q.fromD[k][j];
                }
            else
                q.fromD[l][k] = true;
        }
    }
    return q;
}

constexpr Reach reach = buildReach();

// f (index) for index = 0 .. Count-1, in order, each index a constant expression.
template<int Count, typename F>
[[gnu::always_inline]] inline void unrolled (F&& f) noexcept
{
    [&]<int... I> (std::integer_sequence<int, I...>) __attribute__ ((always_inline))
    {
        (f (std::integral_constant<int, I>{}), ...);
    }
    (std::make_integer_sequence<int, Count>{});
}

// Four lanes of doubles; without AVX the compiler runs them as two SSE2 halves.
typedef double V __attribute__ ((vector_size (32)));
typedef long long M __attribute__ ((vector_size (32)));

[[gnu::always_inline]] inline V load (const double* x) noexcept
{
    V v;
    __builtin_memcpy (&v, x, sizeof v);
    return v;
}
[[gnu::always_inline]] inline void store (double* x, V v) noexcept
{
    __builtin_memcpy (x, &v, sizeof v);
}
[[gnu::always_inline]] inline V splat (double x) noexcept
{
    return V{x, x, x, x};
}
[[gnu::always_inline]] inline V select (M m, V a, V b) noexcept
{
#if defined(__AVX__)
    // The vector ternary would compare the mask as integers, which AVX does not have at this width.
    return (V)_mm256_blendv_pd ((__m256d)b, (__m256d)a, (__m256d)m);
#else
    return (V)(((M)a & m) | ((M)b & ~m));
#endif
}
// max(x, 0) lane-wise, 0 for NaN and for -0 (the maximum instruction returns its second operand
// then): select (x > 0, x, 0) in one instruction.
[[gnu::always_inline]] inline V positivePart (V x) noexcept
{
#ifdef __AVX__
    return (V)__builtin_ia32_maxpd256 ((__v4df)x, (__v4df)V{});
#else
    typedef double Half __attribute__ ((vector_size (16)));
    const Half low = {x[0], x[1]}, high = {x[2], x[3]};
    const Half a = (Half)__builtin_ia32_maxpd ((__v2df)low, (__v2df)Half{}),
               b = (Half)__builtin_ia32_maxpd ((__v2df)high, (__v2df)Half{});
    return V{a[0], a[1], b[0], b[1]};
#endif
}
[[gnu::always_inline]] inline V keep (M m, V a) noexcept
{
    return (V)((M)a & m);
}
[[gnu::always_inline]] inline V magnitude (V x) noexcept
{
    return (V)((M)x & (M){0x7fffffffffffffffLL, 0x7fffffffffffffffLL, 0x7fffffffffffffffLL, 0x7fffffffffffffffLL});
}
[[gnu::always_inline]] inline V root (V x) noexcept
{
#ifdef __AVX__
    return (V)__builtin_ia32_sqrtpd256 ((__v4df)x);
#else
    typedef double Half __attribute__ ((vector_size (16)));
    const Half low = {x[0], x[1]}, high = {x[2], x[3]};
    const Half a = (Half)__builtin_ia32_sqrtpd ((__v2df)low), b = (Half)__builtin_ia32_sqrtpd ((__v2df)high);
    return V{a[0], a[1], b[0], b[1]};
#endif
}
[[gnu::always_inline]] inline bool all (M m) noexcept
{
#ifdef __AVX__
    return _mm256_testc_si256 ((__m256i)m, (__m256i)(M){-1, -1, -1, -1}) != 0;
#else
    return (m[0] & m[1] & m[2] & m[3]) == -1;
#endif
}

// g++ 12 -O2 merges the first two of these conversions into one vector move and drops the rounding;
// the empty asm keeps each value in single precision.
[[gnu::always_inline]] inline double throughSingle (double x) noexcept
{
    float f = (float)x;
    asm("" : "+x"(f));
    return (double)f;
}

// The two laws' constants, lane-wise (the Vantor plate law V2 and the quadratic-to-linear grid law).
struct Law
{
    V mu, k1, vKnee, k0, c0, a2, a1, i0, uKnee, slope, iKnee;
};

[[gnu::always_inline]] inline Law loadLaw (const LeadLawLanes& l) noexcept
{
    return {load (l.mu.v), load (l.k1.v), load (l.vKnee.v), load (l.k0.v),    load (l.c0.v),   load (l.a2.v),
            load (l.a1.v), load (l.i0.v), load (l.uKnee.v), load (l.slope.v), load (l.iKnee.v)};
}

struct Solve
{
    explicit Solve (LeadPreampCircuit& circuit) noexcept : c (circuit) {}

    LeadPreampCircuit& c;
    V known[4], knownBefore[4]; // ground, gridA, supplyA, supplyB
    V est[N], prev[N];
    V g[H], hist[H];
    // What the samples carry (the record's previous, beforePrevious, histories, previousInput (as
    // knownBefore[1]) and laneInputs) lives here from pickUp to putBack, so a block's samples do not
    // pass it to each other through the record.
    V older[N];
    double lane0, laneIn[3];
    bool moved;     // a sample solved since pickUp
    int iterations; // the last sample's
    int taps[3], outTap;
    bool fixedTaps; // the taps gridB, gridB, gridB and cathodeB, read without an index
    M live[H];              // companions with a non-zero conductance
    V negA[N][N];           // -A; after the per-sample elimination, the linear rows' U and the Schur complement
    V mult[N][linearCount]; // the linear pivots' multipliers
    V byF[N][N], byD[N][N]; // the linear nodes' steps over reach's terms
    V jac[N][N], f[N], d[N], inverse[N];
    Law lawA, lawB;
    V stepFactor, tolerance;
    M toleranceBits; // what a magnitude's bits may be at most; -1 for a negative or NaN tolerance

    template<int T>
    [[gnu::always_inline]] V now() const noexcept
    {
        if constexpr (T >= 0)
            return est[T];
        else
            return known[-T - 1];
    }
    template<int T>
    [[gnu::always_inline]] V before() const noexcept
    {
        if constexpr (T >= 0)
            return prev[T];
        else
            return knownBefore[-T - 1];
    }

    // g ((vp - vp') - (vq - vq')) - h, or 0 for an open companion.
    template<int E>
    [[gnu::always_inline]] V companionCurrent() const noexcept
    {
        constexpr Element el = elements[E];
        const V x =
            g[el.history] * ((now<el.p>() - before<el.p>()) - (now<el.q>() - before<el.q>())) - hist[el.history];
        return keep (live[el.history], x);
    }

    template<int P, int Q>
    [[gnu::always_inline]] void stamp (V (&a)[N][N], V gv) noexcept
    {
        if constexpr (P >= 0)
        {
            a[P][P] += gv;
            if constexpr (Q >= 0)
                a[P][Q] -= gv;
        }
        if constexpr (Q >= 0)
        {
            a[Q][Q] += gv;
            if constexpr (P >= 0)
                a[Q][P] -= gv;
        }
    }

    [[gnu::always_inline]] void buildLinearPart() noexcept
    {
        V a[N][N];
        unrolled<reduced.entryCount> ([&] (auto e) { a[reduced.entries[e][0]][reduced.entries[e][1]] = V{}; });
        const V zero{};
        known[0] = knownBefore[0] = zero;
        known[2] = knownBefore[2] = load (c.supplyA.v);
        known[3] = knownBefore[3] = load (c.supplyB.v);
        const double twoFs = 2.0 * (double)c.sampleRate;
        unrolled<elementCount> (
            [&] (auto e)
            {
                constexpr Element el = elements[e];
                const V value = load ((c.*(el.value)).v);
                if constexpr (el.history < 0)
                    stamp<el.p, el.q> (a, value);
                else
                {
                    const V gc = value * splat (twoFs);
                    g[el.history] = gc;
                    live[el.history] = gc != zero;
                    stamp<el.p, el.q> (a, gc);
                }
            });
        unrolled<reduced.entryCount> (
            [&] (auto e)
            {
                constexpr int r = reduced.entries[e][0], k = reduced.entries[e][1];
                negA[r][k] = -a[r][k];
            });
        // The linear nodes' part of the elimination: constant over the sample's iterations.
        unrolled<linearCount> (
            [&] (auto col)
            {
                constexpr int cc = col, pc = reduced.order[cc];
                inverse[pc] = splat (1.0) / negA[pc][pc];
                unrolled<reduced.rowCount[cc]> (
                    [&] (auto ri)
                    {
                        constexpr int r = reduced.rows[cc][ri];
                        const V m = negA[r][pc] * inverse[pc];
                        mult[r][cc] = m;
                        unrolled<reduced.colCount[cc]> (
                            [&] (auto ki)
                            {
                                constexpr int k = reduced.cols[cc][ki];
                                negA[r][k] -= m * negA[pc][k];
                            });
                    });
            });
        unrolled<linearCount> (
            [&] (auto back)
            {
                constexpr int at = linearCount - 1 - back, l = reduced.order[at];
                unrolled<N> (
                    [&] (auto j)
                    {
                        if constexpr (reach.fromF[l][j])
                            byF[l][j] = V{};
                        if constexpr (reach.fromD[l][j])
                            byD[l][j] = V{};
                    });
                byF[l][l] = inverse[l];
                unrolled<reduced.colCount[at]> (
                    [&] (auto ki)
                    {
                        constexpr int k = reduced.cols[at][ki];
                        const V u = negA[l][k] * inverse[l];
                        if constexpr (isLinearNode (k))
                            unrolled<N> (
                                [&] (auto j)
                                {
                                    if constexpr (reach.fromF[k][j])
                                        byF[l][j] -= u * byF[k][j];
                                    if constexpr (reach.fromD[k][j])
                                        byD[l][j] -= u * byD[k][j];
                                });
                        else
                            byD[l][k] -= u;
                    });
            });
    }

    [[gnu::always_inline]] void residuals() noexcept
    {
        unrolled<N> ([&] (auto r) { f[r] = V{}; });
        unrolled<elementCount> (
            [&] (auto e)
            {
                constexpr Element el = elements[e];
                V i;
                if constexpr (el.history < 0)
                    i = load ((c.*(el.value)).v) * (now<el.p>() - now<el.q>());
                else
                    i = companionCurrent<e>();
                if constexpr (el.p >= 0)
                    f[el.p] -= i;
                if constexpr (el.q >= 0)
                    f[el.q] += i;
            });
    }

    template<int Grid, int Cathode, int Plate>
    [[gnu::always_inline]] void addTriode (const Law& law) noexcept
    {
        const V vg = now<Grid>(), vk = est[Cathode], vp = est[Plate];
        // Grid law over u = max(0, vG - vK).
        const V rawU = vg - vk;
        const V u = positivePart (rawU);
        const M linear = u >= law.uKnee;
        const V quadraticI = law.a2 * u * u + law.a1 * u + law.i0;
        const V linearI = (u - law.uKnee) * law.slope + law.iKnee;
        const V quadraticD = splat (2.0) * law.a2 * u + law.a1;
        const V ig = select (linear, linearI, quadraticI);
        const V igG = select (linear, law.slope, quadraticD);
        const V igK = -igG;
        // Plate law.
        const V x = vg - vk;
        const V y = vp - vk;
        // The current as the reference forms it; its derivatives as products of sqrt(D) and factors
        // formed while the root is under way, so only one product waits on it.
        const V raw = law.mu * x + law.c0 + y;
        const V dd = positivePart (raw);
        const V sqrtD = root (dd);
        const V d15 = dd * sqrtD;
        const V a = law.k0 + law.k1 * x;
        const V gg = splat (1.0) / (y + law.vKnee);
        const V yg = y * gg;
        const V ip = yg * a * d15;
        const V ipG = (yg * (law.k1 * dd + splat (1.5) * a * law.mu)) * sqrtD;
        // 1 - y gg = vKnee gg, without the cancellation.
        const V ipP = (a * (gg * dd * (law.vKnee * gg) + splat (1.5) * yg)) * sqrtD;
        const V ipSum = ipG + ipP; // -dIp/dvK

        f[Cathode] += ig + ip;
        f[Plate] -= ip;
        // The grid law's share first, so the plate law's (on the chain after the root) comes last.
        // The grid current does not depend on the plate (igP is 0).
        jac[Cathode][Cathode] = (jac[Cathode][Cathode] + igK) - ipSum;
        jac[Cathode][Plate] += ipP;
        jac[Plate][Cathode] += ipSum;
        jac[Plate][Plate] -= ipP;
        if constexpr (Grid >= 0)
        {
            f[Grid] -= ig;
            jac[Grid][Grid] -= igG;
            jac[Grid][Cathode] -= igK;
            jac[Cathode][Grid] += igG + ipG;
            jac[Plate][Grid] -= ipG;
        }
    }

    [[gnu::always_inline]] void eliminate() noexcept
    {
        unrolled<linearCount> (
            [&] (auto col)
            {
                constexpr int cc = col, pc = reduced.order[cc];
                unrolled<reduced.rowCount[cc]> (
                    [&] (auto ri)
                    {
                        constexpr int r = reduced.rows[cc][ri];
                        f[r] -= mult[r][cc] * f[pc];
                    });
            });
        // The triode nodes: each window's cathode and plate as a 2x2 block through its determinant's
        // reciprocal, both blocks' parts folded into gridB, gridB's step, then the blocks' steps.
        const V one = splat (1.0);
        const V detA = jac[cathodeA][cathodeA] * jac[plateA][plateA] - jac[cathodeA][plateA] * jac[plateA][cathodeA];
        const V detB = jac[cathodeB][cathodeB] * jac[plateB][plateB] - jac[cathodeB][plateB] * jac[plateB][cathodeB];
        const V idA = one / detA, idB = one / detB;
        // inverse(A) (f_kA, f_pA) and inverse(A) (0, J[pA][gB])
        const V zkA = (jac[plateA][plateA] * f[cathodeA] - jac[cathodeA][plateA] * f[plateA]) * idA;
        const V zpA = (jac[cathodeA][cathodeA] * f[plateA] - jac[plateA][cathodeA] * f[cathodeA]) * idA;
        const V wkA = -(jac[cathodeA][plateA] * jac[plateA][gridB]) * idA;
        const V wpA = (jac[cathodeA][cathodeA] * jac[plateA][gridB]) * idA;
        // inverse(B) (f_kB, f_pB) and inverse(B) (J[kB][gB], J[pB][gB])
        const V zkB = (jac[plateB][plateB] * f[cathodeB] - jac[cathodeB][plateB] * f[plateB]) * idB;
        const V zpB = (jac[cathodeB][cathodeB] * f[plateB] - jac[plateB][cathodeB] * f[cathodeB]) * idB;
        const V wkB = (jac[plateB][plateB] * jac[cathodeB][gridB] - jac[cathodeB][plateB] * jac[plateB][gridB]) * idB;
        const V wpB =
            (jac[cathodeB][cathodeB] * jac[plateB][gridB] - jac[plateB][cathodeB] * jac[cathodeB][gridB]) * idB;
        // gridB's pivot and right side times detA detB: its division then waits on the determinants
        // only, not on their reciprocals as well (one division less on an iteration's chain).
        const V nwpA = jac[cathodeA][cathodeA] * jac[plateA][gridB];
        const V nzpA = jac[cathodeA][cathodeA] * f[plateA] - jac[plateA][cathodeA] * f[cathodeA];
        const V nwkB = jac[plateB][plateB] * jac[cathodeB][gridB] - jac[cathodeB][plateB] * jac[plateB][gridB];
        const V nwpB = jac[cathodeB][cathodeB] * jac[plateB][gridB] - jac[plateB][cathodeB] * jac[cathodeB][gridB];
        const V nzkB = jac[plateB][plateB] * f[cathodeB] - jac[cathodeB][plateB] * f[plateB];
        const V nzpB = jac[cathodeB][cathodeB] * f[plateB] - jac[plateB][cathodeB] * f[cathodeB];
        const V pivot = (jac[gridB][gridB] * detA - jac[gridB][plateA] * nwpA) * detB -
                        (jac[gridB][cathodeB] * nwkB + jac[gridB][plateB] * nwpB) * detA;
        const V rest = (f[gridB] * detA - jac[gridB][plateA] * nzpA) * detB -
                       (jac[gridB][cathodeB] * nzkB + jac[gridB][plateB] * nzpB) * detA;
        d[gridB] = rest / pivot;
        d[cathodeA] = zkA - wkA * d[gridB];
        d[plateA] = zpA - wpA * d[gridB];
        d[cathodeB] = zkB - wkB * d[gridB];
        d[plateB] = zpB - wpB * d[gridB];
        unrolled<linearCount> (
            [&] (auto at)
            {
                constexpr int l = reduced.order[at];
                V s{};
                unrolled<N> (
                    [&] (auto j)
                    {
                        if constexpr (reach.fromF[l][j])
                            s += byF[l][j] * f[j];
                    });
                unrolled<N> (
                    [&] (auto j)
                    {
                        if constexpr (reach.fromD[l][j])
                            s += byD[l][j] * d[j];
                    });
                d[l] = s;
            });
    }

    // Every step's magnitude within the tolerance, in every lane (false for NaN).
    [[gnu::always_inline]] bool converges() const noexcept
    {
#ifdef __AVX512VL__
        // A magnitude's bits as a signed integer order like the magnitude, NaN above infinity: the
        // largest of them against the tolerance's bits decides the same, through a tree of maxima
        // instead of a chain of masked compares on the iteration's way out.
        M b[N];
        unrolled<N> ([&] (auto n) { b[n] = (M)magnitude (d[n]); });
        static_assert (N == 10);
        const auto most = [] (M x, M y) { return (M)_mm256_max_epi64 ((__m256i)x, (__m256i)y); };
        const M top = most (most (most (b[0], b[1]), most (b[2], b[3])),
                            most (most (b[4], b[5]), most (most (b[6], b[7]), most (b[8], b[9]))));
        return _mm256_cmpgt_epi64_mask ((__m256i)top, (__m256i)toleranceBits) == 0;
#else
        M converged = (M){-1, -1, -1, -1};
        unrolled<N> ([&] (auto n) { converged &= magnitude (d[n]) <= tolerance; });
        return all (converged);
#endif
    }

    // What stays while the circuit's values, laws and settings do: a block's samples share it.
    [[gnu::always_inline]] void prepare() noexcept
    {
        buildLinearPart();
        lawA = loadLaw (c.laws[0]);
        lawB = loadLaw (c.laws[1]);
        stepFactor = load (c.stepFactor.v);
        tolerance = splat ((double)c.tolerance);
        const double t = (double)c.tolerance;
        const long long bits = t >= 0.0 ? __builtin_bit_cast (long long, t + 0.0) : -1; // -0 as +0
        toleranceBits = (M){bits, bits, bits, bits};
        for (int k = 0; k < 3; ++k)
            taps[k] = c.inputTaps[k];
        outTap = c.outputTap;
        fixedTaps = taps[0] == gridB && taps[1] == gridB && taps[2] == gridB && outTap == cathodeB;
    }

    // The carried state from the record (after prepare(), and again after a failed sample's reset).
    [[gnu::always_inline]] void pickUp() noexcept
    {
        knownBefore[1] = load (c.previousInput.v);
        unrolled<H> ([&] (auto h) { hist[h] = load (c.histories[h].v); });
        unrolled<N> (
            [&] (auto n)
            {
                prev[n] = load (c.previous[n].v);
                older[n] = load (c.beforePrevious[n].v);
            });
        lane0 = c.laneInputs[0];
        for (int k = 0; k < 3; ++k)
            laneIn[k] = c.laneInputs[k + 1];
        moved = false;
    }

    // The record as the per-sample calls leave it (the solution being the last solved sample's).
    [[gnu::always_inline]] void putBack() noexcept
    {
        if (!moved)
            return;
        unrolled<H> ([&] (auto h) { store (c.histories[h].v, hist[h]); });
        unrolled<N> (
            [&] (auto n)
            {
                store (c.beforePrevious[n].v, older[n]);
                store (c.previous[n].v, prev[n]);
                store (c.solution[n].v, prev[n]);
            });
        store (c.previousInput.v, knownBefore[1]);
        c.laneInputs[0] = lane0;
        for (int k = 0; k < 3; ++k)
            c.laneInputs[k + 1] = laneIn[k];
        c.lastIterations = iterations;
    }

    // One sample's solve after pickUp(); false when every attempt failed (the caller returns the
    // circuit to rest). Reads and writes the carried state only, never the record.
    [[gnu::always_inline]] bool step (double sample) noexcept
    {
        known[1] = V{sample, laneIn[0], laneIn[1], laneIn[2]};
        unrolled<N> ([&] (auto n) { est[n] = splat (2.0) * prev[n] - older[n]; });

        int limit = c.iterationLimit, i = 0, total = 0, attempt = 0;
        V scale = splat (1.0);
        for (;;)
        {
            if (i > limit)
            {
                ++attempt;
                scale = scale * stepFactor;
                unrolled<N> ([&] (auto n) { est[n] = prev[n]; });
                limit = 2 * limit;
                i = 0;
            }
            residuals();
            unrolled<reduced.entryCount> (
                [&] (auto e)
                {
                    constexpr int r = reduced.entries[e][0], k = reduced.entries[e][1];
                    if constexpr (!isLinearNode (r) && !isLinearNode (k))
                        jac[r][k] = negA[r][k];
                });
            addTriode<gridA, cathodeA, plateA> (lawA);
            addTriode<gridB, cathodeB, plateB> (lawB);
            eliminate();
            ++total;
            // The first attempt's scale is 1 (the same values without the product on the chain).
            if (attempt == 0)
                unrolled<N> ([&] (auto n) { est[n] = est[n] - d[n]; });
            else
                unrolled<N> ([&] (auto n) { est[n] = est[n] - scale * d[n]; });
            if (converges())
                break;
            ++i;
            if (!(limit < 40))
                break;
        }
        iterations = total;
        if (!(limit < 40))
            return false;

        // Each companion reads its own history only.
        unrolled<elementCount> (
            [&] (auto e)
            {
                constexpr Element el = elements[e];
                if constexpr (el.history >= 0)
                    hist[el.history] = companionCurrent<e>();
            });
        unrolled<N> (
            [&] (auto n)
            {
                older[n] = prev[n];
                prev[n] = est[n];
            });
        knownBefore[1] = known[1];
        lane0 = sample;
        moved = true;
        return true;
    }

    // handOver's work on the solved sample without the record; call after a step that solved.
    [[gnu::always_inline]] double handOverHere() noexcept
    {
        if (fixedTaps)
        {
            unrolled<3> ([&] (auto k) { laneIn[k] = throughSingle (prev[gridB][(int)k]); });
            return prev[cathodeB][3];
        }
        double solution[N][4];
        unrolled<N> ([&] (auto n) { __builtin_memcpy (solution[n], &prev[n], sizeof prev[n]); });
        for (int k = 0; k < 3; ++k)
            laneIn[k] = throughSingle (solution[taps[k]][k]);
        return solution[outTap][3];
    }
};

[[gnu::always_inline]] inline bool solveSample (LeadPreampCircuit& circuit, double sample) noexcept
{
    Solve s (circuit);
    s.prepare();
    s.pickUp();
    const bool solved = s.step (sample);
    s.putBack();
    circuit.lastIterations = s.iterations;
    return solved;
}

// A failed solve's way back: the record at rest, the rest voltages as the solution, so the lanes and
// the coupling filter behind see no step.
inline void returnToRest (LeadPreampCircuit& c) noexcept
{
    c.reset();
    for (int n = 0; n < N; ++n)
        c.solution[n] = c.restState[n];
}

// Lane k's next input from lane k-1's tap (through single precision); the preamp output.
[[gnu::always_inline]] inline double handOver (LeadPreampCircuit& c) noexcept
{
    for (int k = 1; k < 4; ++k)
        c.laneInputs[k] = throughSingle (c.solution[c.inputTaps[k - 1]].v[k - 1]);
    return c.solution[c.outputTap].v[3];
}

// A failed sample's way back and hand-over, out of the loop's way.
[[gnu::noinline, gnu::cold]] inline double restAndHandOver (LeadPreampCircuit& c) noexcept
{
    returnToRest (c);
    return handOver (c);
}

// A block's failed sample: the record as the per-sample calls leave it (at rest, handed over; reset
// writes everything the block carries), and the block carries on from it.
[[gnu::always_inline]] inline double failedSample (Solve& s) noexcept
{
    s.c.lastIterations = s.iterations;
    const double out = restAndHandOver (s.c);
    s.pickUp();
    return out;
}

// Samples solved and handed over one after another, the constant part formed once; the iterations.
inline std::int64_t solveBlock (LeadPreampCircuit& circuit, const double* in, double* out, int count) noexcept
{
    Solve s (circuit);
    s.prepare();
    s.pickUp();
    std::int64_t iterations = 0;
    for (int i = 0; i < count; ++i)
    {
        const bool solved = s.step (in[i]);
        iterations += s.iterations;
        out[i] = solved ? s.handOverHere() : failedSample (s);
    }
    s.putBack();
    return iterations;
}

// The same with the side job's sample i issued before the circuit's: the solve's chain waits on its
// root and divisions, and the clipper's own chain fills that time.
inline std::int64_t solveBlock (LeadPreampCircuit& circuit, const double* in, double* out, int count,
                                const LeadSideClip& side) noexcept
{
    Solve s (circuit);
    s.prepare();
    s.pickUp();
    std::int64_t iterations = 0;
    const int shared = side.count < count ? side.count : count;
    for (int i = 0; i < count; ++i)
    {
        if (i < shared)
            side.samples[i] = side.clipper->processSample (side.samples[i]);
        const bool solved = s.step (in[i]);
        iterations += s.iterations;
        out[i] = solved ? s.handOverHere() : failedSample (s);
    }
    s.putBack();
    for (int i = shared; i < side.count; ++i)
        side.samples[i] = side.clipper->processSample (side.samples[i]);
    return iterations;
}
} // namespace
} // namespace VantorLib::FenwrightLeadKernel

#pragma GCC diagnostic pop
