#include "dsp-library/models/peavey5150II/LeadTriodeLanes.h"

#include "dsp-library/devices/QuadraticToLinearTriodeGridCurrentModel.h"
#include "dsp-library/devices/VantorTriodePlateCurrentModel.h"

#include <cmath>
#include <cstring>
#include <emmintrin.h>

// The lane helpers are internal and inlined; the vector ABI note does not concern them.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace VantorLib
{
namespace
{
// Four lanes of doubles; without AVX the compiler runs them as two SSE2 halves.
typedef double Lanes __attribute__ ((vector_size (32)));
typedef long long Mask __attribute__ ((vector_size (32)));

// Scalar and lane forms of the few operations the solve needs beyond arithmetic.
inline double select (bool m, double a, double b) noexcept { return m ? a : b; }
inline Lanes select (Mask m, Lanes a, Lanes b) noexcept { return m ? a : b; }
inline bool finite (double x) noexcept { return std::isfinite (x); }
inline Mask finite (Lanes x) noexcept { return (x - x) == Lanes{}; }
inline double magnitude (double x) noexcept { return std::abs (x); }
inline Lanes magnitude (Lanes x) noexcept
{
    const Mask bits = (Mask) x & (Mask){0x7fffffffffffffffLL, 0x7fffffffffffffffLL, 0x7fffffffffffffffLL,
                                        0x7fffffffffffffffLL};
    return (Lanes) bits;
}
inline double root (double x) noexcept { return std::sqrt (x); }
inline Lanes root (Lanes x) noexcept
{
    __m128d halves[2];
    std::memcpy (halves, &x, sizeof (x));
    halves[0] = _mm_sqrt_pd (halves[0]);
    halves[1] = _mm_sqrt_pd (halves[1]);
    Lanes r;
    std::memcpy (&r, halves, sizeof (r));
    return r;
}
inline bool lnot (bool m) noexcept { return !m; }
inline Mask lnot (Mask m) noexcept { return ~m; }
inline bool none (bool m) noexcept { return !m; }
inline bool none (Mask m) noexcept { return (m[0] | m[1] | m[2] | m[3]) == 0; }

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
};

template<typename T, typename M>
inline Iteration<T, M> iterate (const double* grid, const double* plate, const T (&v)[4], const T (&p)[4],
                                const T (&hist)[3], T x, T supply, T gs, T gp, T gk, T gl, T gGP, T gK,
                                T gC) noexcept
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

    const T aLL = -gC - gl;
    const T m00 = -gs - igG - gGP, m01 = -igP + gGP, m02 = -igK;
    const T m10 = -ipG + gGP, m11 = -gp - ipP - gC - gGP - gC * gC / aLL, m12 = -ipK;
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
} // namespace

LeadTriodeLanes::LeadTriodeLanes (const TriodeTubeModel& tube, const double* const circuits[laneCount],
                                  double rate)
{
    const auto& gridLaw = static_cast<const QuadraticToLinearTriodeGridCurrentModel&> (*tube.gridLaw);
    const double* g = gridLaw.getParameters();
    const double gridValues[6] = {g[0], g[1], g[2], g[3], gridLaw.getSlope(), gridLaw.getKneeCurrent()};
    std::memcpy (grid, gridValues, sizeof (grid));
    std::memcpy (plate, tube.plateLaw->getParameters(), sizeof (plate));
    for (int i = 0; i < laneCount; ++i)
    {
        Stage& s = stages[i];
        const double* c = circuits[i];
        s.supply = c[0];
        s.gs = 1.0 / c[1];
        s.gp = 1.0 / c[2];
        s.gk = 1.0 / c[3];
        s.gl = 1.0 / c[4];
        s.couplingCapacitance = c[7];
        s.cathodeCapacitance = c[9];
        s.gridPlateCapacitance = tube.cGP;
        const double parallel = c[2] * tube.rp / (c[2] + tube.rp);
        s.outputScale = (parallel + c[4]) / c[4];
        s.rest = {0.0, 300.0, 2.0, 0.0};
        resetLane (s);
    }
    setSampleRate (rate);
}

void LeadTriodeLanes::setSampleRate (double rate) noexcept
{
    sampleRate = rate;
    for (auto& s : stages)
    {
        s.gGP = 2.0 * sampleRate * s.gridPlateCapacitance;
        s.gK = 2.0 * sampleRate * s.cathodeCapacitance;
        s.gC = 2.0 * sampleRate * s.couplingCapacitance;
    }
}

void LeadTriodeLanes::setInitialState (int lane, const double state[4]) noexcept
{
    stages[lane].rest = {state[0], state[1], state[2], state[3]};
    resetLane (stages[lane]);
}

void LeadTriodeLanes::reset() noexcept
{
    for (auto& s : stages)
        resetLane (s);
}

void LeadTriodeLanes::resetLane (Stage& s) noexcept
{
    s.previous = s.beforePrevious = s.rest;
    s.gridPlateCurrent = s.cathodeCapacitorCurrent = s.couplingCurrent = 0.0;
    s.holding = false;
}

double LeadTriodeLanes::commit (Stage& s, const NodeVoltages& v) noexcept
{
    const NodeVoltages& p = s.previous;
    s.holding = false;
    s.gridPlateCurrent = s.gGP * ((v.grid - v.plate) - (p.grid - p.plate)) - s.gridPlateCurrent;
    s.cathodeCapacitorCurrent = s.gK * (v.cathode - p.cathode) - s.cathodeCapacitorCurrent;
    s.couplingCurrent = s.gC * ((v.plate - v.load) - (p.plate - p.load)) - s.couplingCurrent;
    s.beforePrevious = s.previous;
    s.previous = v;
    return s.outputScale * v.load;
}

double LeadTriodeLanes::processLane (int lane, double x) noexcept
{
    Stage& s = stages[lane];
    const NodeVoltages& p = s.previous;
    const double pv[4] = {p.grid, p.plate, p.cathode, p.load};
    double v[4] = {2.0 * p.grid - s.beforePrevious.grid, 2.0 * p.plate - s.beforePrevious.plate,
                   2.0 * p.cathode - s.beforePrevious.cathode, 2.0 * p.load - s.beforePrevious.load};
    const double hist[3] = {s.gridPlateCurrent, s.cathodeCapacitorCurrent, s.couplingCurrent};
    bool brokeDown = false;
    for (int iteration = 0; iteration < 100; ++iteration)
    {
        const auto it = iterate<double, bool> (grid, plate, v, pv, hist, x, s.supply, s.gs, s.gp, s.gk, s.gl, s.gGP,
                                               s.gK, s.gC);
        if (it.failed)
        {
            brokeDown = true;
            break;
        }
        double next[4];
        bool stopped = false;
        for (int k = 0; k < 4; ++k)
        {
            next[k] = v[k] - it.step[k];
            stopped = stopped || !finite (next[k]);
        }
        if (stopped)
        {
            brokeDown = true;
            break;
        }
        bool converged = true;
        for (int k = 0; k < 4; ++k)
        {
            v[k] = next[k];
            converged = converged && magnitude (it.step[k]) <= 1e-6;
        }
        if (converged)
            break;
    }
    if (brokeDown)
    {
        // DynamicTriodeStage's hold: a second breakdown from a held state with a finite input
        // returns to rest.
        if (s.holding && std::isfinite (x))
            resetLane (s);
        else
            s.beforePrevious = s.previous;
        s.holding = true;
        return s.outputScale * s.previous.load;
    }
    return commit (s, {v[0], v[1], v[2], v[3]});
}

void LeadTriodeLanes::process (unsigned laneMask, const double* x, double* y) noexcept
{
    // Lanes not asked for (and the fourth) carry lane 0's values but never move.
    int source[4];
    for (int i = 0; i < 4; ++i)
        source[i] = i < laneCount && (laneMask & (1u << i)) != 0 ? i : -1;
    int any = -1;
    for (int i = 0; i < laneCount && any < 0; ++i)
        if (source[i] >= 0)
            any = i;
    if (any < 0)
        return;

    Lanes v[4], p[4], hist[3], in, supply, gs, gp, gk, gl, gGP, gK, gC;
    Mask active;
    for (int i = 0; i < 4; ++i)
    {
        const int l = source[i] >= 0 ? source[i] : any;
        const Stage& s = stages[l];
        const NodeVoltages& q = s.previous;
        const NodeVoltages& b = s.beforePrevious;
        p[0][i] = q.grid;
        p[1][i] = q.plate;
        p[2][i] = q.cathode;
        p[3][i] = q.load;
        v[0][i] = 2.0 * q.grid - b.grid;
        v[1][i] = 2.0 * q.plate - b.plate;
        v[2][i] = 2.0 * q.cathode - b.cathode;
        v[3][i] = 2.0 * q.load - b.load;
        hist[0][i] = s.gridPlateCurrent;
        hist[1][i] = s.cathodeCapacitorCurrent;
        hist[2][i] = s.couplingCurrent;
        in[i] = x[l];
        supply[i] = s.supply;
        gs[i] = s.gs;
        gp[i] = s.gp;
        gk[i] = s.gk;
        gl[i] = s.gl;
        gGP[i] = s.gGP;
        gK[i] = s.gK;
        gC[i] = s.gC;
        active[i] = source[i] >= 0 ? -1 : 0;
    }

    Mask broken{};
    const Lanes tolerance = broadcast<Lanes> (1e-6);
    for (int iteration = 0; iteration < 100 && !none (active); ++iteration)
    {
        const auto it = iterate<Lanes, Mask> (grid, plate, v, p, hist, in, supply, gs, gp, gk, gl, gGP, gK, gC);
        Lanes next[4];
        Mask stopped{};
        for (int k = 0; k < 4; ++k)
        {
            next[k] = v[k] - it.step[k];
            stopped |= lnot (finite (next[k]));
        }
        const Mask failed = it.failed | stopped;
        broken |= active & failed;
        const Mask moved = active & lnot (failed);
        Mask converged = moved;
        for (int k = 0; k < 4; ++k)
        {
            v[k] = select (moved, next[k], v[k]);
            converged &= magnitude (it.step[k]) <= tolerance;
        }
        active = moved & lnot (converged);
    }

    for (int i = 0; i < laneCount; ++i)
    {
        if (source[i] < 0)
            continue;
        if (broken[i] != 0)
            y[i] = processLane (i, x[i]);
        else
            y[i] = commit (stages[i], {v[0][i], v[1][i], v[2][i], v[3][i]});
    }
}
} // namespace VantorLib
