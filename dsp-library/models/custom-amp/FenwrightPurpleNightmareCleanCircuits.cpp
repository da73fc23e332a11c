#include "dsp-library/models/custom-amp/FenwrightPurpleNightmareCleanCircuits.h"

#include "dsp-library/devices/QuadraticToLinearTriodeGridCurrentModel.h"
#include "dsp-library/devices/VantorTriodePlateCurrentModel.h"

#include <cmath>
#include <emmintrin.h>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace VantorLib
{
namespace
{
// Terminals: a node index, or one of the known voltages below.
constexpr int ground = -1, driven = -2, supply1 = -3, supply2 = -4;

struct Element
{
    int value; // index into the circuit's values
    int p, q;
    int history; // capacitors: index into the histories; resistors: -1
};

struct Tube
{
    int grid, cathode, plate;
};

struct Netlist
{
    const Element* elements;
    int elementCount;
    Tube tubes[2];
    unsigned activeMask;  // Newton unknowns (a clear bit: held fixed in the Jacobian)
    unsigned testedMask;  // unknowns whose step enters the convergence test
    unsigned linearMask;  // unknowns recomputed from their own equation after success
    unsigned cathodeMask; // held-fixed cathodes updated from their own equation after every step
};

// The structure of a netlist's Jacobian over its unknowns (in node order), with the fill-in of an
// elimination in that order: the solve then visits only these entries.
struct SparsePattern
{
    int rows[12][12], rowCount[12]; // rows below each pivot with an entry in its column
    int cols[12][12], colCount[12]; // columns right of each pivot with an entry in its row
};

constexpr SparsePattern buildPattern (const Netlist& net, int nodes) noexcept
{
    int index[12];
    int n = 0;
    for (int k = 0; k < nodes; ++k)
        index[k] = (net.activeMask & (1u << k)) ? n++ : -1;
    auto at = [&] (int t) { return t >= 0 ? index[t] : -1; };
    bool nz[12][12]{};
    auto link = [&] (int a, int b)
    {
        a = at (a);
        b = at (b);
        if (a >= 0)
            nz[a][a] = true;
        if (b >= 0)
            nz[b][b] = true;
        if (a >= 0 && b >= 0)
            nz[a][b] = nz[b][a] = true;
    };
    for (int e = 0; e < net.elementCount; ++e)
        link (net.elements[e].p, net.elements[e].q);
    for (const Tube& t : net.tubes)
    {
        link (t.grid, t.cathode);
        link (t.grid, t.plate);
        link (t.cathode, t.plate);
    }
    for (int c = 0; c < n; ++c)
        for (int r = c + 1; r < n; ++r)
            if (nz[r][c])
                for (int k = c + 1; k < n; ++k)
                    if (nz[c][k])
                        nz[r][k] = true;
    SparsePattern p{};
    for (int c = 0; c < n; ++c)
    {
        for (int r = c + 1; r < n; ++r)
            if (nz[r][c])
                p.rows[c][p.rowCount[c]++] = r;
        for (int k = c + 1; k < n; ++k)
            if (nz[c][k])
                p.cols[c][p.colCount[c]++] = k;
    }
    return p;
}

// a · d = f over n unknowns, eliminated in node order without pivoting over the pattern's entries
// (nodal matrices keep a dominant diagonal); false when a pivot is zero or not finite.
template<int Max>
bool solveSparse (double (&a)[Max][Max], double (&f)[Max], double (&d)[Max], int n, const SparsePattern& p) noexcept
{
    double inverse[Max];
    for (int c = 0; c < n; ++c)
    {
        if (!(a[c][c] != 0.0) || !std::isfinite (a[c][c]))
            return false;
        const double inv = 1.0 / a[c][c];
        inverse[c] = inv;
        for (int ri = 0; ri < p.rowCount[c]; ++ri)
        {
            const int r = p.rows[c][ri];
            const double m = a[r][c] * inv;
            for (int ki = 0; ki < p.colCount[c]; ++ki)
            {
                const int k = p.cols[c][ki];
                a[r][k] -= m * a[c][k];
            }
            f[r] -= m * f[c];
        }
    }
    for (int r = n - 1; r >= 0; --r)
    {
        double s = f[r];
        for (int ki = 0; ki < p.colCount[r]; ++ki)
        {
            const int k = p.cols[r][ki];
            s -= a[r][k] * d[k];
        }
        d[r] = s * inverse[r];
    }
    return true;
}

template<typename Circuit>
struct Solver
{
    static constexpr int N = Circuit::nodeCount;
    Circuit& c;
    const Netlist& net;
    const SparsePattern& sparse;
    double a[N][N]{}; // conductance matrix: F = rhs - a x + tube currents
    double rhs[N]{};
    double g[Circuit::capacitorCount]{};

    double known (int t) const noexcept
    {
        return t == driven ? c.input : t == supply1 ? c.values[0] : t == supply2 ? c.values[1] : 0.0;
    }
    double knownBefore (int t) const noexcept { return t == driven ? c.previousInput : known (t); }
    double before (int t) const noexcept { return t >= 0 ? c.previous[t] : knownBefore (t); }
    double now (int t) const noexcept { return t >= 0 ? c.estimate[t] : known (t); }

    void stampConductance (int p, int q, double conductance) noexcept
    {
        if (p >= 0)
        {
            a[p][p] += conductance;
            if (q >= 0)
                a[p][q] -= conductance;
            else
                rhs[p] += conductance * known (q);
        }
        if (q >= 0)
        {
            a[q][q] += conductance;
            if (p >= 0)
                a[q][p] -= conductance;
            else
                rhs[q] += conductance * known (p);
        }
    }

    void buildLinearPart() noexcept
    {
        const double fs = (double)c.sampleRate;
        for (int e = 0; e < net.elementCount; ++e)
        {
            const Element& el = net.elements[e];
            if (el.history < 0)
            {
                stampConductance (el.p, el.q, c.values[el.value]);
                continue;
            }
            const double gc = 2.0 * c.values[el.value] * fs;
            g[el.history] = gc;
            if (gc == 0.0)
                continue;
            stampConductance (el.p, el.q, gc);
            // The companion's source: g u' + h flows into p and out of q.
            const double j = gc * (before (el.p) - before (el.q)) + c.histories[el.history];
            if (el.p >= 0)
                rhs[el.p] += j;
            if (el.q >= 0)
                rhs[el.q] -= j;
        }
    }

    // Residuals at the estimate (all nodes), Jacobian over the active unknowns, tube currents per node.
    void evaluate (double (&f)[N], double (&jac)[N][N], double (&tubeCurrent)[N]) noexcept
    {
        for (int r = 0; r < N; ++r)
        {
            double s = rhs[r];
            for (int k = 0; k < N; ++k)
            {
                s -= a[r][k] * c.estimate[k];
                jac[r][k] = -a[r][k];
            }
            f[r] = s;
            tubeCurrent[r] = 0.0;
        }
        const TriodeTubeModel* models[2] = {c.tubeA, c.tubeB};
        for (int t = 0; t < 2; ++t)
        {
            const Tube& tube = net.tubes[t];
            const double vg = now (tube.grid), vk = now (tube.cathode), vp = now (tube.plate);
            double ig, igG, igK, igP, ip, ipG, ipK, ipP;
            models[t]->gridLaw->currentAndDerivatives (vg, vk, vp, ig, igG, igK, igP);
            models[t]->plateLaw->currentAndDerivatives (vg, vk, vp, ip, ipG, ipK, ipP);
            const int terminals[3] = {tube.grid, tube.cathode, tube.plate};
            // Into each terminal: grid -ig, cathode ig + ip, plate -ip, and their derivatives.
            const double into[3] = {-ig, ig + ip, -ip};
            const double d[3][3] = {{-igG, -igK, -igP}, {igG + ipG, igK + ipK, igP + ipP}, {-ipG, -ipK, -ipP}};
            for (int r = 0; r < 3; ++r)
            {
                const int row = terminals[r];
                if (row < 0)
                    continue;
                f[row] += into[r];
                tubeCurrent[row] += into[r];
                for (int k = 0; k < 3; ++k)
                    if (terminals[k] >= 0)
                        jac[row][terminals[k]] += d[r][k];
            }
        }
    }

    // The node's own equation solved for its voltage, the others (and the tube currents) as they are.
    double ownSolution (int n, double tubeCurrent) const noexcept
    {
        double s = rhs[n] + tubeCurrent;
        for (int k = 0; k < N; ++k)
            if (k != n)
                s -= a[n][k] * c.estimate[k];
        return s / a[n][n];
    }

    double run (double x) noexcept
    {
        c.input = x;
        buildLinearPart();
        for (int n = 0; n < N; ++n)
            c.estimate[n] = 2.0 * c.previous[n] - c.beforePrevious[n];

        int active[N], activeCount = 0;
        for (int n = 0; n < N; ++n)
            if (net.activeMask & (1u << n))
                active[activeCount++] = n;

        int limit = c.iterationLimit, i = 0, total = 0;
        double scale = 1.0;
        bool failed = false;
        for (;;)
        {
            if (i > limit)
            {
                scale = scale * c.stepFactor;
                for (int n = 0; n < N; ++n)
                    c.estimate[n] = c.previous[n];
                limit = 2 * limit;
                i = 0;
            }
            double f[N], jac[N][N], tubeCurrent[N];
            evaluate (f, jac, tubeCurrent);
            double m[N][N], v[N], delta[N];
            for (int r = 0; r < activeCount; ++r)
            {
                v[r] = f[active[r]];
                for (int k = 0; k < activeCount; ++k)
                    m[r][k] = jac[active[r]][active[k]];
            }
            if (!solveSparse (m, v, delta, activeCount, sparse))
                for (int r = 0; r < activeCount; ++r)
                    delta[r] = std::nan ("");
            ++total;
            bool converged = true;
            for (int r = 0; r < activeCount; ++r)
            {
                const int n = active[r];
                c.estimate[n] = c.estimate[n] - scale * delta[r];
                if ((net.testedMask & (1u << n)) && !(std::abs (delta[r]) <= (double)c.tolerance))
                    converged = false;
            }
            for (int n = 0; n < N; ++n)
                if (net.cathodeMask & (1u << n))
                    c.estimate[n] = ownSolution (n, tubeCurrent[n]);
            if (limit > 39)
            {
                failed = true;
                break;
            }
            ++i;
            if (converged)
                break;
        }
        c.lastIterations = total;

        if (failed)
        {
            c.reset();
            // The rest voltage, not 0 V: the stage behind sees no step.
            return c.restState[c.outputTap];
        }

        for (int n = 0; n < N; ++n)
            if (net.linearMask & (1u << n))
                c.estimate[n] = ownSolution (n, 0.0);
        for (int e = 0; e < net.elementCount; ++e)
        {
            const Element& el = net.elements[e];
            if (el.history < 0)
                continue;
            const double gc = g[el.history];
            if (gc == 0.0)
            {
                c.histories[el.history] = 0.0;
                continue;
            }
            c.histories[el.history] =
                gc * ((now (el.p) - before (el.p)) - (now (el.q) - before (el.q))) - c.histories[el.history];
        }
        for (int n = 0; n < N; ++n)
        {
            c.beforePrevious[n] = c.previous[n];
            c.previous[n] = c.estimate[n];
            c.solution[n] = c.estimate[n];
        }
        c.previousInput = c.input;
        return c.solution[c.outputTap];
    }
};

using In = CleanInputCircuit;
using Out = CleanOutputCircuit;

// Input circuit nodes.
enum
{
    plate1,
    cathode1,
    stackInput,
    trebleTop,
    trebleWiper,
    bassTop,
    slopeNode,
    midTop,
    grid2,
    plate2i,
    cathode2i,
    loadNode
};

constexpr Element inputElements[] = {
    {In::plateConductance1, supply1, plate1, -1},       {In::plateCapacitance1, plate1, ground, 0},
    {In::gridPlateCapacitance1, driven, plate1, 1},     {In::couplingCapacitance, plate1, stackInput, 2},
    {In::cathodeConductance1, cathode1, ground, -1},    {In::cathodeCapacitance1, cathode1, ground, 3},
    {In::slopeConductance, stackInput, slopeNode, -1},  {In::leakConductance, stackInput, ground, -1},
    {In::trebleCapacitance, stackInput, trebleTop, 4},  {In::trebleUpperConductance, trebleTop, trebleWiper, -1},
    {In::gainUpperConductance, trebleWiper, grid2, -1}, {In::trebleLowerConductance, trebleWiper, bassTop, -1},
    {In::brightCapacitance, trebleWiper, grid2, 5},     {In::bassCapacitance, slopeNode, bassTop, 6},
    {In::bassConductance, bassTop, midTop, -1},         {In::midCapacitance, slopeNode, midTop, 7},
    {In::midConductance, midTop, ground, -1},           {In::gainLowerConductance, grid2, ground, -1},
    {In::gridPlateCapacitance2, grid2, plate2i, 8},     {In::plateConductance2, supply2, plate2i, -1},
    {In::plateCapacitance2, plate2i, ground, 9},        {In::outputCapacitance, plate2i, loadNode, 10},
    {In::cathodeConductance2, cathode2i, ground, -1},   {In::cathodeCapacitance2, cathode2i, ground, 11},
    {In::loadConductance, loadNode, ground, -1},
};

constexpr unsigned bit (int n)
{
    return 1u << n;
}

constexpr Netlist inputNetlist{
    inputElements,
    (int)(sizeof (inputElements) / sizeof (inputElements[0])),
    {{driven, cathode1, plate1}, {grid2, cathode2i, plate2i}},
    0xfffu & ~(bit (cathode1) | bit (cathode2i)),
    bit (plate1) | bit (stackInput) | bit (trebleWiper) | bit (bassTop) | bit (slopeNode) | bit (grid2) | bit (plate2i),
    bit (trebleTop) | bit (midTop) | bit (loadNode),
    bit (cathode1) | bit (cathode2i),
};

enum
{
    plate2o,
    cathode2o,
    coupled2,
    volumeTop,
    volumeWiper,
    followerGrid,
    followerCathode,
    followerLoad
};

constexpr Element outputElements[] = {
    {Out::plateConductance, supply1, plate2o, -1},
    {Out::plateCapacitance, plate2o, ground, 0},
    {Out::gridPlateCapacitance, driven, plate2o, 1},
    {Out::couplingCapacitance, plate2o, coupled2, 2},
    {Out::cathodeConductance, cathode2o, ground, -1},
    {Out::cathodeCapacitance, cathode2o, ground, 3},
    {Out::brightConductance, coupled2, volumeTop, -1},
    {Out::brightCapacitance, coupled2, volumeTop, 4},
    {Out::volumeUpperConductance, volumeTop, volumeWiper, -1},
    {Out::volumeLowerConductance, volumeWiper, ground, -1},
    {Out::followerCouplingCapacitance, volumeWiper, followerGrid, 5},
    {Out::dividerUpperConductance, supply2, followerGrid, -1},
    {Out::dividerLowerConductance, followerGrid, ground, -1},
    {Out::followerCathodeConductance, followerCathode, ground, -1},
    {Out::followerOutputCapacitance, followerCathode, followerLoad, 6},
    {Out::loadConductance, followerLoad, ground, -1},
};

constexpr Netlist outputNetlist{
    outputElements,
    (int)(sizeof (outputElements) / sizeof (outputElements[0])),
    {{driven, cathode2o, plate2o}, {followerGrid, followerCathode, supply2}},
    0xffu,
    0xffu,
    0u,
    0u,
};
// Built when the library loads, so the audio thread never meets a guarded first use.
const SparsePattern inputPattern = buildPattern (inputNetlist, 12);
const SparsePattern outputPattern = buildPattern (outputNetlist, 8);

// The structure a netlist gives its matrices: which entries of the conductance matrix can be non-zero
// (element pairs and diagonals, over every node), the unknowns in node order and the filled pattern
// of their Jacobian.
template<int Nodes>
struct Structure
{
    bool linked[Nodes][Nodes]{};
    int active[Nodes]{}, activeCount = 0;
    bool filled[Nodes][Nodes]{}; // over unknowns
    SparsePattern sparse{};
};

template<int Nodes>
constexpr Structure<Nodes> buildStructure (const Netlist& net) noexcept
{
    Structure<Nodes> s{};
    for (int e = 0; e < net.elementCount; ++e)
    {
        const int p = net.elements[e].p, q = net.elements[e].q;
        if (p >= 0)
            s.linked[p][p] = true;
        if (q >= 0)
            s.linked[q][q] = true;
        if (p >= 0 && q >= 0)
            s.linked[p][q] = s.linked[q][p] = true;
    }
    int index[Nodes]{};
    for (int k = 0; k < Nodes; ++k)
    {
        index[k] = (net.activeMask & (1u << k)) ? s.activeCount : -1;
        if (index[k] >= 0)
            s.active[s.activeCount++] = k;
    }
    s.sparse = buildPattern (net, Nodes);
    auto link = [&] (int a, int b)
    {
        a = a >= 0 ? index[a] : -1;
        b = b >= 0 ? index[b] : -1;
        if (a >= 0)
            s.filled[a][a] = true;
        if (b >= 0)
            s.filled[b][b] = true;
        if (a >= 0 && b >= 0)
            s.filled[a][b] = s.filled[b][a] = true;
    };
    for (int e = 0; e < net.elementCount; ++e)
        link (net.elements[e].p, net.elements[e].q);
    for (const Tube& t : net.tubes)
    {
        link (t.grid, t.cathode);
        link (t.grid, t.plate);
        link (t.cathode, t.plate);
    }
    const int n = s.activeCount;
    for (int c = 0; c < n; ++c)
        for (int r = c + 1; r < n; ++r)
            if (s.filled[r][c])
                for (int k = c + 1; k < n; ++k)
                    if (s.filled[c][k])
                        s.filled[r][k] = true;
    return s;
}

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

// The parameters of the two laws the clean channel's triodes use: the quadratic-to-linear grid law and
// the Vantor plate law.
struct InlineLaws
{
    double a2, a1, i0, uKnee, slope, iKnee;
    double mu, k1, vKnee, k0, c0, k2;

    // False for laws of other kinds.
    bool read (const TriodeTubeModel& tube) noexcept
    {
        if (tube.gridLaw == nullptr || tube.plateLaw == nullptr ||
            typeid (*tube.gridLaw) != typeid (QuadraticToLinearTriodeGridCurrentModel) ||
            typeid (*tube.plateLaw) != typeid (VantorTriodePlateCurrentModel))
            return false;
        const auto& grid = static_cast<const QuadraticToLinearTriodeGridCurrentModel&> (*tube.gridLaw);
        const auto& plate = static_cast<const VantorTriodePlateCurrentModel&> (*tube.plateLaw);
        const double* q = grid.QuadraticToLinearTriodeGridCurrentModel::getParameters();
        a2 = q[0];
        a1 = q[1];
        i0 = q[2];
        uKnee = q[3];
        slope = grid.getSlope();
        iKnee = grid.getKneeCurrent();
        const double* p = plate.VantorTriodePlateCurrentModel::getParameters();
        mu = p[0];
        k1 = p[1];
        vKnee = p[2];
        k0 = p[3];
        c0 = p[4];
        k2 = p[5];
        return true;
    }
};

// The two triodes' laws of one circuit side by side in the two lanes of a vector, their branches as
// masks: the currents with the same operations as the laws' classes, the plate law's derivatives with
// their factors of the root formed while it runs (one multiply each after it).
struct PairedLaws
{
    __m128d a2, a1, i0, uKnee, slope, iKnee;
    __m128d mu, k1, vKnee, k0, c0, k2;

    explicit PairedLaws (const InlineLaws (&laws)[2]) noexcept
        : a2 (_mm_setr_pd (laws[0].a2, laws[1].a2)), a1 (_mm_setr_pd (laws[0].a1, laws[1].a1)),
          i0 (_mm_setr_pd (laws[0].i0, laws[1].i0)), uKnee (_mm_setr_pd (laws[0].uKnee, laws[1].uKnee)),
          slope (_mm_setr_pd (laws[0].slope, laws[1].slope)), iKnee (_mm_setr_pd (laws[0].iKnee, laws[1].iKnee)),
          mu (_mm_setr_pd (laws[0].mu, laws[1].mu)), k1 (_mm_setr_pd (laws[0].k1, laws[1].k1)),
          vKnee (_mm_setr_pd (laws[0].vKnee, laws[1].vKnee)), k0 (_mm_setr_pd (laws[0].k0, laws[1].k0)),
          c0 (_mm_setr_pd (laws[0].c0, laws[1].c0)), k2 (_mm_setr_pd (laws[0].k2, laws[1].k2))
    {
    }

    [[gnu::always_inline]] static __m128d select (__m128d mask, __m128d yes, __m128d no) noexcept
    {
        return _mm_or_pd (_mm_and_pd (mask, yes), _mm_andnot_pd (mask, no));
    }

    // Grid law: current and dI/dVg (dI/dVk is its negative, dI/dVp 0). Plate law: current and its
    // three derivatives.
    [[gnu::always_inline]] void evaluate (__m128d vG, __m128d vK, __m128d vP, __m128d& ig, __m128d& igG, __m128d& ip,
                                          __m128d& ipG, __m128d& ipK, __m128d& ipP) const noexcept
    {
        const __m128d zero = _mm_setzero_pd();
        const __m128d u = _mm_sub_pd (vG, vK);
        const __m128d low = _mm_cmple_pd (u, zero), high = _mm_cmpge_pd (u, uKnee);
        const __m128d quadratic = _mm_add_pd (_mm_add_pd (_mm_mul_pd (_mm_mul_pd (a2, u), u), _mm_mul_pd (a1, u)), i0);
        const __m128d quadraticSlope = _mm_add_pd (_mm_mul_pd (_mm_mul_pd (_mm_set1_pd (2.0), a2), u), a1);
        const __m128d linear = _mm_add_pd (_mm_mul_pd (_mm_sub_pd (u, uKnee), slope), iKnee);
        ig = select (low, i0, select (high, linear, quadratic));
        igG = select (low, zero, select (high, slope, quadraticSlope));

        const __m128d x = u;
        const __m128d y = _mm_sub_pd (vP, vK);
        const __m128d d =
            _mm_add_pd (_mm_add_pd (_mm_add_pd (_mm_mul_pd (_mm_mul_pd (k2, x), x), _mm_mul_pd (mu, x)), c0), y);
        const __m128d a = _mm_add_pd (k0, _mm_mul_pd (k1, x));
        const __m128d g = _mm_div_pd (_mm_set1_pd (1.0), _mm_add_pd (y, vKnee));
        const __m128d sqrtD = _mm_sqrt_pd (d);
        const __m128d yg = _mm_mul_pd (y, g);
        const __m128d i = _mm_mul_pd (_mm_mul_pd (_mm_mul_pd (yg, a), d), sqrtD);
        const __m128d ok = _mm_and_pd (_mm_cmpgt_pd (d, zero), _mm_cmpnlt_pd (i, zero));
        const __m128d inner = _mm_add_pd (_mm_mul_pd (_mm_mul_pd (_mm_set1_pd (2.0), k2), x), mu);
        const __m128d byG =
            _mm_mul_pd (yg, _mm_add_pd (_mm_mul_pd (k1, d), _mm_mul_pd (_mm_mul_pd (_mm_set1_pd (1.5), a), inner)));
        const __m128d byP =
            _mm_mul_pd (a, _mm_add_pd (_mm_sub_pd (_mm_mul_pd (g, d), _mm_mul_pd (_mm_mul_pd (yg, g), d)),
                                       _mm_mul_pd (_mm_mul_pd (_mm_set1_pd (1.5), y), g)));
        const __m128d byK = _mm_xor_pd (_mm_add_pd (byG, byP), _mm_set1_pd (-0.0));
        ip = _mm_and_pd (ok, i);
        ipG = _mm_and_pd (ok, _mm_mul_pd (byG, sqrtD));
        ipP = _mm_and_pd (ok, _mm_mul_pd (byP, sqrtD));
        ipK = _mm_and_pd (ok, _mm_mul_pd (byK, sqrtD));
    }
};

// The inline solve's elimination order over the unknowns (active indices): those no triode touches
// first, so their pivots and multipliers and what they leave on the rest (the linear part's Schur
// complement) are formed once per block; then the triode nodes, the second triode's grid last, where
// the two stages meet, so an iteration's dependent divisions are few.
template<int Nodes>
struct Ordering
{
    int order[Nodes]{}, linearCount = 0;
    int rows[Nodes][Nodes]{}, rowCount[Nodes]{}; // later unknowns with an entry in the pivot's column
    int cols[Nodes][Nodes]{}, colCount[Nodes]{}; // later unknowns with an entry in the pivot's row
    bool filled[Nodes][Nodes]{};
    bool nonlinear[Nodes]{};
    // A linear unknown's step as a sum over the linear unknowns' forward-eliminated residuals (fromF)
    // and the triode unknowns' steps (fromD): formed in parallel instead of back-substituted in turn.
    bool fromF[Nodes][Nodes]{}, fromD[Nodes][Nodes]{};
};

template<int Nodes, int Active>
constexpr Ordering<Active> buildOrdering (const Netlist& net) noexcept
{
    Ordering<Active> o{};
    int index[Nodes]{}, n = 0;
    for (int k = 0; k < Nodes; ++k)
        index[k] = (net.activeMask & (1u << k)) ? n++ : -1;
    auto at = [&] (int t) { return t >= 0 ? index[t] : -1; };
    auto link = [&] (int a, int b)
    {
        a = at (a);
        b = at (b);
        if (a >= 0)
            o.filled[a][a] = true;
        if (b >= 0)
            o.filled[b][b] = true;
        if (a >= 0 && b >= 0)
            o.filled[a][b] = o.filled[b][a] = true;
    };
    for (int e = 0; e < net.elementCount; ++e)
        link (net.elements[e].p, net.elements[e].q);
    int lastGrid = -1;
    for (int t = 0; t < 2; ++t)
    {
        const Tube& tube = net.tubes[t];
        link (tube.grid, tube.cathode);
        link (tube.grid, tube.plate);
        link (tube.cathode, tube.plate);
        for (int terminal : {tube.grid, tube.cathode, tube.plate})
            if (at (terminal) >= 0)
                o.nonlinear[at (terminal)] = true;
        if (t == 1)
            lastGrid = at (tube.grid);
    }
    int m = 0;
    for (int k = 0; k < n; ++k)
        if (!o.nonlinear[k])
            o.order[m++] = k;
    o.linearCount = m;
    for (int k = 0; k < n; ++k)
        if (o.nonlinear[k] && k != lastGrid)
            o.order[m++] = k;
    if (lastGrid >= 0)
        o.order[m++] = lastGrid;
    for (int c = 0; c < n; ++c)
        for (int r = c + 1; r < n; ++r)
            if (o.filled[o.order[r]][o.order[c]])
                for (int k = c + 1; k < n; ++k)
                    if (o.filled[o.order[c]][o.order[k]])
                        o.filled[o.order[r]][o.order[k]] = true;
    for (int c = 0; c < n; ++c)
    {
        for (int r = c + 1; r < n; ++r)
            if (o.filled[o.order[r]][o.order[c]])
                o.rows[c][o.rowCount[c]++] = o.order[r];
        for (int k = c + 1; k < n; ++k)
            if (o.filled[o.order[c]][o.order[k]])
                o.cols[c][o.colCount[c]++] = o.order[k];
    }
    for (int at = o.linearCount - 1; at >= 0; --at)
    {
        const int l = o.order[at];
        o.fromF[l][l] = true;
        for (int ki = 0; ki < o.colCount[at]; ++ki)
        {
            const int k = o.cols[at][ki];
            if (!o.nonlinear[k])
                for (int j = 0; j < n; ++j)
                {
                    o.fromF[l][j] = o.fromF[l][j] || o.fromF[k][j];
                    o.fromD[l][j] = o.fromD[l][j] || o.fromD[k][j];
                }
            else
                o.fromD[l][k] = true;
        }
    }
    return o;
}

// Solver written out for one netlist over the entries the netlist can make non-zero only, the laws
// inline, the unknowns eliminated in the Ordering's order and the own-equation updates through
// reciprocals formed once per block: the same residuals and stopping rule as Solver, the values
// agreeing with Solver's to rounding.
// Local: the solve works on its own copy of the circuit, which the caller writes back after a block, so
// the state a sample leaves for the next can stay in registers (through the caller's circuit, every
// output store could alias it).
template<typename Circuit, const Netlist& Net, bool Local = false>
struct InlineSolver
{
    static constexpr int N = Circuit::nodeCount;
    static constexpr Structure<N> S = buildStructure<N> (Net);
    static constexpr int A = S.activeCount;
    static constexpr int E = Net.elementCount;
    static constexpr Ordering<A> O = buildOrdering<N, A> (Net);
    static constexpr int Lc = O.linearCount;

    InlineSolver (Circuit& circuit, const InlineLaws (&tubeLaws)[2]) noexcept : c (circuit), laws (tubeLaws) {}

    std::conditional_t<Local, Circuit, Circuit&> c;
    const InlineLaws (&laws)[2];
    const PairedLaws paired{laws};
    double lawGrid[2], lawGridSlope[2], lawPlate[2], lawPlateByG[2], lawPlateByK[2], lawPlateByP[2];
    double a[N][N]; // the linked entries only
    double rhs[N];
    double source[Net.elementCount]; // the companions' sources of the sample
    double g[Circuit::capacitorCount];
    double kept[Circuit::capacitorCount]; // 1, or 0 for a capacitance of 0: its source and history vanish
    double jac[A][A], v[A], delta[A], tubeCurrent[N];
    double linear[A][A];         // -a, then the linear pivots' rows and the Schur complement
    double mult[A][A];           // the linear pivots' multipliers [row][position]
    double byF[A][A], byD[A][A]; // the linear unknowns' steps over the Ordering's terms
    double inverse[A];           // pivots' reciprocals
    double ownInverse[N];        // 1 / a[R][R] of the rows solved from their own equation
    bool linearOk = true;        // every linear pivot non-zero and finite

    template<int T>
    [[gnu::always_inline]] double known() const noexcept
    {
        if constexpr (T == driven)
            return c.input;
        else if constexpr (T == supply1)
            return c.values[0];
        else if constexpr (T == supply2)
            return c.values[1];
        else
            return 0.0;
    }
    template<int T>
    [[gnu::always_inline]] double before() const noexcept
    {
        if constexpr (T >= 0)
            return c.previous[T];
        else if constexpr (T == driven)
            return c.previousInput;
        else
            return known<T>();
    }
    template<int T>
    [[gnu::always_inline]] double now() const noexcept
    {
        if constexpr (T >= 0)
            return c.estimate[T];
        else
            return known<T>();
    }

    // The matrix part (Matrix) and the right-hand side (Rhs) of one element's stamp.
    template<bool Matrix, bool Rhs, int P, int Q>
    [[gnu::always_inline]] void stampConductance (double conductance) noexcept
    {
        if constexpr (P >= 0)
        {
            if constexpr (Matrix)
                a[P][P] += conductance;
            if constexpr (Q >= 0)
            {
                if constexpr (Matrix)
                    a[P][Q] -= conductance;
            }
            else if constexpr (Rhs && Q != ground) // ground adds nothing
                rhs[P] += conductance * known<Q>();
        }
        if constexpr (Q >= 0)
        {
            if constexpr (Matrix)
                a[Q][Q] += conductance;
            if constexpr (P >= 0)
            {
                if constexpr (Matrix)
                    a[Q][P] -= conductance;
            }
            else if constexpr (Rhs && P != ground) // ground adds nothing
                rhs[Q] += conductance * known<P>();
        }
    }

    // The sample's right-hand side: the known voltages through their conductances, the companions'
    // sources. Each row is summed in a register, in the elements' order.
    static constexpr bool seesInput (int r) noexcept
    {
        for (int e = 0; e < E; ++e)
            if ((Net.elements[e].p == r && Net.elements[e].q == driven) ||
                (Net.elements[e].q == r && Net.elements[e].p == driven))
                return true;
        return false;
    }

    // Rows with (Driven) or without a stamp of the sample's input.
    template<bool Driven>
    [[gnu::always_inline]] void buildRhs() noexcept
    {
        unrolled<N> (
            [&] (auto r)
            {
                if constexpr (seesInput (r) != Driven)
                    return;
                double s = 0.0;
                unrolled<E> (
                    [&] (auto e)
                    {
                        constexpr Element el = Net.elements[e];
                        if constexpr (el.p == r || el.q == r)
                        {
                            constexpr int other = el.p == r ? el.q : el.p;
                            if constexpr (other < 0 && other != ground)
                                s += (el.history < 0 ? c.values[el.value] : g[el.history]) * known<other>();
                            if constexpr (el.history >= 0)
                            {
                                if constexpr (el.p == r)
                                    s += source[e];
                                else
                                    s -= source[e];
                            }
                        }
                    });
                rhs[r] = s;
            });
    }

    // What a sample needs before its input: the companions' sources, the right side of the rows the
    // input does not reach and the extrapolated start. The block solve runs it for the output circuit
    // ahead of the input circuit's solve, so the two overlap.
    [[gnu::always_inline]] void beginSample() noexcept
    {
        unrolled<E> (
            [&] (auto e)
            {
                constexpr Element el = Net.elements[e];
                if constexpr (el.history >= 0)
                    source[e] = kept[el.history] *
                                (g[el.history] * (before<el.p>() - before<el.q>()) + c.histories[el.history]);
            });
        buildRhs<false>();
        unrolled<N> ([&] (auto n) { c.estimate[n] = 2.0 * c.previous[n] - c.beforePrevious[n]; });
    }

    // What stays while the circuit's values and rate do: the conductance matrix, the own-equation
    // reciprocals and the linear nodes' elimination.
    [[gnu::always_inline]] void prepare() noexcept
    {
        unrolled<N> (
            [&] (auto r)
            {
                unrolled<N> (
                    [&] (auto k)
                    {
                        if constexpr (S.linked[r][k])
                            a[r][k] = 0.0;
                    });
            });
        const double fs = (double)c.sampleRate;
        unrolled<E> (
            [&] (auto e)
            {
                constexpr Element el = Net.elements[e];
                if constexpr (el.history < 0)
                    stampConductance<true, false, el.p, el.q> (c.values[el.value]);
                else
                {
                    const double gc = 2.0 * c.values[el.value] * fs;
                    g[el.history] = gc;
                    kept[el.history] = gc == 0.0 ? 0.0 : 1.0;
                    if (gc == 0.0)
                        return;
                    stampConductance<true, false, el.p, el.q> (gc);
                }
            });
        unrolled<N> (
            [&] (auto n)
            {
                if constexpr (((Net.cathodeMask | Net.linearMask) & (1u << n)) != 0)
                    ownInverse[n] = 1.0 / a[n][n];
            });
        unrolled<A> (
            [&] (auto r)
            {
                unrolled<A> (
                    [&] (auto k)
                    {
                        if constexpr (O.filled[r][k])
                        {
                            constexpr int nr = S.active[r], nk = S.active[k];
                            if constexpr (S.linked[nr][nk])
                                linear[r][k] = -a[nr][nk];
                            else
                                linear[r][k] = -0.0;
                        }
                    });
            });
        linearOk = true;
        unrolled<Lc> (
            [&] (auto col)
            {
                constexpr int cc = col, pc = O.order[cc];
                // A bad pivot fails every iteration of the block's samples (linearOk); the rest is
                // formed all the same.
                if (!(linear[pc][pc] != 0.0) || !std::isfinite (linear[pc][pc]))
                    linearOk = false;
                const double inv = 1.0 / linear[pc][pc];
                inverse[pc] = inv;
                unrolled<O.rowCount[cc]> (
                    [&] (auto ri)
                    {
                        constexpr int r = O.rows[cc][ri];
                        const double m = linear[r][pc] * inv;
                        mult[r][cc] = m;
                        unrolled<O.colCount[cc]> (
                            [&] (auto ki)
                            {
                                constexpr int k = O.cols[cc][ki];
                                linear[r][k] -= m * linear[pc][k];
                            });
                    });
            });
        unrolled<Lc> (
            [&] (auto back)
            {
                constexpr int at = Lc - 1 - back, l = O.order[at];
                unrolled<A> (
                    [&] (auto j)
                    {
                        if constexpr (O.fromF[l][j])
                            byF[l][j] = 0.0;
                        if constexpr (O.fromD[l][j])
                            byD[l][j] = 0.0;
                    });
                byF[l][l] = inverse[l];
                unrolled<O.colCount[at]> (
                    [&] (auto ki)
                    {
                        constexpr int k = O.cols[at][ki];
                        const double u = linear[l][k] * inverse[l];
                        if constexpr (!O.nonlinear[k])
                            unrolled<A> (
                                [&] (auto j)
                                {
                                    if constexpr (O.fromF[k][j])
                                        byF[l][j] -= u * byF[k][j];
                                    if constexpr (O.fromD[k][j])
                                        byD[l][j] -= u * byD[k][j];
                                });
                        else
                            byD[l][k] -= u;
                    });
            });
    }

    // rhs - a x over row R, and the row's own solution with the tube current it is given.
    template<int R>
    [[gnu::always_inline]] double rowResidual() const noexcept
    {
        double s = rhs[R];
        unrolled<N> (
            [&] (auto k)
            {
                if constexpr (S.linked[R][k])
                    s -= a[R][k] * c.estimate[k];
            });
        return s;
    }
    template<int R>
    [[gnu::always_inline]] double ownSolution (double current) const noexcept
    {
        double s = rhs[R] + current;
        unrolled<N> (
            [&] (auto k)
            {
                if constexpr (k != R && S.linked[R][k])
                    s -= a[R][k] * c.estimate[k];
            });
        return s * ownInverse[R];
    }

    // Both tubes' laws, lane T for tube T.
    [[gnu::always_inline]] void evaluateLaws() noexcept
    {
        constexpr Tube t0 = Net.tubes[0], t1 = Net.tubes[1];
        const __m128d vG = _mm_setr_pd (now<t0.grid>(), now<t1.grid>());
        const __m128d vK = _mm_setr_pd (now<t0.cathode>(), now<t1.cathode>());
        const __m128d vP = _mm_setr_pd (now<t0.plate>(), now<t1.plate>());
        __m128d ig, igG, ip, ipG, ipK, ipP;
        paired.evaluate (vG, vK, vP, ig, igG, ip, ipG, ipK, ipP);
        _mm_storeu_pd (lawGrid, ig);
        _mm_storeu_pd (lawGridSlope, igG);
        _mm_storeu_pd (lawPlate, ip);
        _mm_storeu_pd (lawPlateByG, ipG);
        _mm_storeu_pd (lawPlateByK, ipK);
        _mm_storeu_pd (lawPlateByP, ipP);
    }

    // The tube's currents into tubeCurrent, its derivatives into the Jacobian.
    template<int T>
    [[gnu::always_inline]] void addTube() noexcept
    {
        constexpr Tube tube = Net.tubes[T];
        const double ig = lawGrid[T], igG = lawGridSlope[T], igK = -igG, igP = 0.0;
        const double ip = lawPlate[T], ipG = lawPlateByG[T], ipK = lawPlateByK[T], ipP = lawPlateByP[T];
        constexpr int terminals[3] = {tube.grid, tube.cathode, tube.plate};
        const double into[3] = {-ig, ig + ip, -ip};
        const double d[3][3] = {{-igG, -igK, -igP}, {igG + ipG, igK + ipK, igP + ipP}, {-ipG, -ipK, -ipP}};
        unrolled<3> (
            [&] (auto r)
            {
                constexpr int row = terminals[r];
                if constexpr (row >= 0)
                {
                    tubeCurrent[row] += into[r];
                    constexpr int ar = indexOf (row);
                    if constexpr (ar >= 0)
                        unrolled<3> (
                            [&] (auto k)
                            {
                                constexpr int col = terminals[k];
                                if constexpr (col >= 0 && indexOf (col) >= 0)
                                    jac[ar][indexOf (col)] += d[r][k];
                            });
                }
            });
    }

    static constexpr int indexOf (int node) noexcept
    {
        for (int r = 0; r < A; ++r)
            if (S.active[r] == node)
                return r;
        return -1;
    }

    // Solver::evaluate and solveSparse over the unknowns; false when a pivot is zero or not finite.
    [[gnu::always_inline]] bool iterate() noexcept
    {
        double f[N];
        unrolled<N> (
            [&] (auto r)
            {
                f[r] = rowResidual<r>();
                tubeCurrent[r] = 0.0;
            });
        unrolled<A> (
            [&] (auto r)
            {
                unrolled<A> (
                    [&] (auto k)
                    {
                        if constexpr (O.filled[r][k] && O.nonlinear[r] && O.nonlinear[k])
                            jac[r][k] = linear[r][k];
                    });
            });
        // The tube currents join the triode rows after the linear pivots' elimination, which need
        // not wait for the laws.
        evaluateLaws();
        addTube<0>();
        addTube<1>();
        unrolled<A> ([&] (auto r) { v[r] = f[S.active[r]]; });
        if (!linearOk)
            return false;
        unrolled<Lc> (
            [&] (auto col)
            {
                constexpr int cc = col, pc = O.order[cc];
                unrolled<O.rowCount[cc]> (
                    [&] (auto ri)
                    {
                        constexpr int r = O.rows[cc][ri];
                        v[r] -= mult[r][cc] * v[pc];
                    });
            });
        unrolled<A> (
            [&] (auto r)
            {
                if constexpr (O.nonlinear[r])
                    v[r] += tubeCurrent[S.active[r]];
            });
        // The triode unknowns eliminated without dividing: a pivot's rows are scaled by the pivot
        // instead of scaled by its reciprocal, so no division waits on the one before it; the
        // reciprocals then form side by side for the back substitution.
        unrolled<A - Lc> (
            [&] (auto at)
            {
                constexpr int cc = Lc + at, pc = O.order[cc];
                const double p = jac[pc][pc];
                unrolled<O.rowCount[cc]> (
                    [&] (auto ri)
                    {
                        constexpr int r = O.rows[cc][ri];
                        const double l = jac[r][pc];
                        unrolled<A - 1 - cc> (
                            [&] (auto later)
                            {
                                constexpr int k = O.order[cc + 1 + later];
                                if constexpr (O.filled[r][k])
                                {
                                    if constexpr (O.filled[pc][k])
                                        jac[r][k] = jac[r][k] * p - l * jac[pc][k];
                                    else
                                        jac[r][k] = jac[r][k] * p;
                                }
                            });
                        v[r] = v[r] * p - l * v[pc];
                    });
            });
        bool ok = true;
        unrolled<A - Lc> (
            [&] (auto at)
            {
                constexpr int pc = O.order[Lc + at];
                ok = ok && jac[pc][pc] != 0.0 && std::isfinite (jac[pc][pc]);
                inverse[pc] = 1.0 / jac[pc][pc];
            });
        if (!ok)
            return false;
        // Each row's newest step subtracted last, so the chain from one step to the next is short.
        unrolled<A - Lc> (
            [&] (auto back)
            {
                constexpr int cc = A - 1 - back, r = O.order[cc];
                double s = v[r];
                unrolled<O.colCount[cc]> (
                    [&] (auto ki)
                    {
                        constexpr int k = O.cols[cc][O.colCount[cc] - 1 - ki];
                        s -= jac[r][k] * delta[k];
                    });
                delta[r] = s * inverse[r];
            });
        unrolled<Lc> (
            [&] (auto at)
            {
                constexpr int l = O.order[at];
                double s = 0.0;
                unrolled<A> (
                    [&] (auto j)
                    {
                        if constexpr (O.fromF[l][j])
                            s += byF[l][j] * v[j];
                    });
                unrolled<A> (
                    [&] (auto j)
                    {
                        if constexpr (O.fromD[l][j])
                            s += byD[l][j] * delta[j];
                    });
                delta[l] = s;
            });
        return true;
    }

    // One sample after prepare().
    [[gnu::always_inline]] double step (double x) noexcept
    {
        beginSample();
        return finishSample (x);
    }

    // The rest of the sample after beginSample().
    [[gnu::always_inline]] double finishSample (double x) noexcept
    {
        c.input = x;
        buildRhs<true>();

        int limit = c.iterationLimit, i = 0, total = 0;
        double scale = 1.0;
        bool failed = false;
        const double tolerance = (double)c.tolerance;
        for (;;)
        {
            if (i > limit)
            {
                scale = scale * c.stepFactor;
                unrolled<N> ([&] (auto n) { c.estimate[n] = c.previous[n]; });
                limit = 2 * limit;
                i = 0;
            }
            if (!iterate())
                unrolled<A> ([&] (auto r) { delta[r] = std::nan (""); });
            ++total;
            bool converged = true;
            unrolled<A> (
                [&] (auto r)
                {
                    constexpr int n = S.active[r];
                    c.estimate[n] = c.estimate[n] - scale * delta[r];
                    if constexpr ((Net.testedMask & (1u << n)) != 0)
                        converged = converged && std::abs (delta[r]) <= tolerance;
                });
            unrolled<N> (
                [&] (auto n)
                {
                    if constexpr ((Net.cathodeMask & (1u << n)) != 0)
                        c.estimate[n] = ownSolution<n> (tubeCurrent[n]);
                });
            if (limit > 39)
            {
                failed = true;
                break;
            }
            ++i;
            if (converged)
                break;
        }
        c.lastIterations = total;

        if (failed)
        {
            c.reset();
            return c.restState[c.outputTap];
        }

        unrolled<N> (
            [&] (auto n)
            {
                if constexpr ((Net.linearMask & (1u << n)) != 0)
                    c.estimate[n] = ownSolution<n> (0.0);
            });
        unrolled<E> (
            [&] (auto e)
            {
                constexpr Element el = Net.elements[e];
                if constexpr (el.history >= 0)
                {
                    const double gc = g[el.history];
                    c.histories[el.history] =
                        kept[el.history] * (gc * ((now<el.p>() - before<el.p>()) - (now<el.q>() - before<el.q>())) -
                                            c.histories[el.history]);
                }
            });
        unrolled<N> (
            [&] (auto n)
            {
                c.beforePrevious[n] = c.previous[n];
                c.previous[n] = c.estimate[n];
                c.solution[n] = c.estimate[n];
            });
        c.previousInput = c.input;
        return c.solution[c.outputTap];
    }
};
} // namespace

CleanInputCircuit::CleanInputCircuit (const TriodeTubeModel* tube, float rate) noexcept
{
    tubeA = tubeB = tube;
    sampleRate = rate;
    const double v[27] = {348.0,        358.0,          1.0 / 220000.0, 120e-12,        2.4e-12,
                          100.0 * 1e-9, 1.0 / 1800.0,   2.3e-5,         1.0 / 100000.0, 1.0 / 2.2e6,
                          220e-12,      1.0 / 125000.0, 1.0 / 900000.0, 1.0 / 125000.0, 0.0,
                          100.0 * 1e-9, 1.0 / 225000.0, 47.0 * 1e-9,    1.0 / 5000.0,   1.0 / 100000.0,
                          2.4e-12,      1.0 / 100000.0, 120e-12,        47.0 * 1e-9,    1.0 / 1800.0,
                          10.0 * 1e-6,  1.0 / 1.47e6};
    const double rest[12] = {
        168.7470996992045,  1.466614638828678, -1.095337e-9, -1e-15, -0.0, 0, -1.095337e-9, -0.0, 1e-15,
        244.11860525240536, 2.049865105458545, 2.26115e-10};
    for (int k = 0; k < 27; ++k)
        values[k] = v[k];
    for (int k = 0; k < 12; ++k)
        restState[k] = rest[k];
    outputTap = 8;
    reset();
}

CleanOutputCircuit::CleanOutputCircuit (const TriodeTubeModel* tube, float rate) noexcept
{
    tubeA = tubeB = tube;
    sampleRate = rate;
    const double v[18] = {358.0,        381.0,       1.0 / 100000.0, 120e-12,        2.4e-12,        47.0 * 1e-9,
                          1.0 / 1800.0, 10.0 * 1e-6, 1.0 / 470000.0, 220e-12,        1.0 / 900000.0, 1.0 / 100000.0,
                          47.0 * 1e-9,  1.0 / 2.2e6, 1.0 / 2.2e6,    1.0 / 100000.0, 47.0 * 1e-9,    1.0 / 55000.0};
    const double rest[8] = {244.11860525229986, 2.049865105456786, 2.60632e-10,       1.84351e-10,
                            4.7022e-11,         190.4999999997906, 191.4935004452024, 3.787e-12};
    for (int k = 0; k < 18; ++k)
        values[k] = v[k];
    for (int k = 0; k < 8; ++k)
        restState[k] = rest[k];
    outputTap = 6;
    reset();
}

double solveCleanInputSampleReference (CleanInputCircuit& circuit, double grid) noexcept
{
    Solver<CleanInputCircuit> s{circuit, inputNetlist, inputPattern};
    return s.run (grid);
}

double solveCleanOutputSampleReference (CleanOutputCircuit& circuit, double grid) noexcept
{
    Solver<CleanOutputCircuit> s{circuit, outputNetlist, outputPattern};
    return s.run (grid);
}
} // namespace VantorLib

namespace VantorLib
{
namespace
{
template<typename Circuit, const Netlist& Net>
double solveInline (Circuit& circuit, double grid, double (*reference) (Circuit&, double)) noexcept
{
    InlineLaws laws[2];
    if (circuit.tubeA == nullptr || circuit.tubeB == nullptr || !laws[0].read (*circuit.tubeA) ||
        !laws[1].read (*circuit.tubeB))
        return reference (circuit, grid);
    InlineSolver<Circuit, Net> s (circuit, laws);
    s.prepare();
    return s.step (grid);
}

template<typename Circuit, const Netlist& Net>
std::int64_t solveInlineBlock (Circuit& circuit, const double* in, double* out, int count,
                               double (*reference) (Circuit&, double)) noexcept
{
    std::int64_t iterations = 0;
    InlineLaws laws[2];
    if (circuit.tubeA == nullptr || circuit.tubeB == nullptr || !laws[0].read (*circuit.tubeA) ||
        !laws[1].read (*circuit.tubeB))
    {
        for (int i = 0; i < count; ++i)
        {
            out[i] = reference (circuit, in[i]);
            iterations += circuit.lastIterations;
        }
        return iterations;
    }
    InlineSolver<Circuit, Net> s (circuit, laws);
    s.prepare();
    for (int i = 0; i < count; ++i)
    {
        out[i] = s.step (in[i]);
        iterations += circuit.lastIterations;
    }
    return iterations;
}
} // namespace

double solveCleanInputSample (CleanInputCircuit& circuit, double grid) noexcept
{
    return solveInline<CleanInputCircuit, inputNetlist> (circuit, grid, &solveCleanInputSampleReference);
}

double solveCleanOutputSample (CleanOutputCircuit& circuit, double grid) noexcept
{
    return solveInline<CleanOutputCircuit, outputNetlist> (circuit, grid, &solveCleanOutputSampleReference);
}

std::int64_t solveCleanInputBlock (CleanInputCircuit& circuit, const double* grid, double* out, int count) noexcept
{
    return solveInlineBlock<CleanInputCircuit, inputNetlist> (circuit, grid, out, count,
                                                              &solveCleanInputSampleReference);
}

std::int64_t solveCleanOutputBlock (CleanOutputCircuit& circuit, const double* grid, double* out, int count) noexcept
{
    return solveInlineBlock<CleanOutputCircuit, outputNetlist> (circuit, grid, out, count,
                                                                &solveCleanOutputSampleReference);
}

namespace
{
[[gnu::always_inline]] inline std::int64_t solveBothInline (CleanInputCircuit& input, CleanOutputCircuit& output,
                                                            const InlineLaws (&inputLaws)[2],
                                                            const InlineLaws (&outputLaws)[2], const double* grid,
                                                            double* out, int count) noexcept
{
    InlineSolver<CleanInputCircuit, inputNetlist, true> first (input, inputLaws);
    InlineSolver<CleanOutputCircuit, outputNetlist, true> second (output, outputLaws);
    first.prepare();
    second.prepare();
    std::int64_t iterations = 0;
    for (int i = 0; i < count; ++i)
    {
        second.beginSample();
        const double v = first.step (grid[i]);
        iterations += first.c.lastIterations;
        out[i] = second.finishSample (v);
        iterations += second.c.lastIterations;
    }
    input = first.c;
    output = second.c;
    return iterations;
}

std::int64_t solveBoth (CleanInputCircuit& input, CleanOutputCircuit& output, const InlineLaws (&inputLaws)[2],
                        const InlineLaws (&outputLaws)[2], const double* grid, double* out, int count) noexcept
{
    return solveBothInline (input, output, inputLaws, outputLaws, grid, out, count);
}

// The same code with the three-operand encodings, which spare the solve most of its register copies:
// the same operations in the same order, so the same values bit for bit.
[[gnu::target ("avx")]] std::int64_t solveBothAvx (CleanInputCircuit& input, CleanOutputCircuit& output,
                                                   const InlineLaws (&inputLaws)[2], const InlineLaws (&outputLaws)[2],
                                                   const double* grid, double* out, int count) noexcept
{
    return solveBothInline (input, output, inputLaws, outputLaws, grid, out, count);
}

// AVX at the same widths with the 32 registers of AVX-512VL, which spare it spills (no fused
// multiply-add: the same operations again). A target attribute, like the AVX build, and no ifunc: the
// choice is the explicit processor check below.
[[gnu::target ("avx512f,avx512vl,prefer-vector-width=256")]] std::int64_t
solveBothAvx512 (CleanInputCircuit& input, CleanOutputCircuit& output, const InlineLaws (&inputLaws)[2],
                 const InlineLaws (&outputLaws)[2], const double* grid, double* out, int count) noexcept
{
    return solveBothInline (input, output, inputLaws, outputLaws, grid, out, count);
}

// Read when the library loads, so the audio thread never meets a guarded first use.
const CleanSolveBuild processorBuild = []
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports ("avx512f") != 0 && __builtin_cpu_supports ("avx512vl") != 0)
        return CleanSolveBuild::avx512;
    return __builtin_cpu_supports ("avx") != 0 ? CleanSolveBuild::avx : CleanSolveBuild::baseline;
}();
} // namespace

bool cleanSolveBuildRuns (CleanSolveBuild build) noexcept
{
    return build == CleanSolveBuild::automatic || build == CleanSolveBuild::baseline ||
           (build == CleanSolveBuild::avx && processorBuild != CleanSolveBuild::baseline) ||
           (build == CleanSolveBuild::avx512 && processorBuild == CleanSolveBuild::avx512);
}

std::int64_t solveCleanBlock (CleanInputCircuit& input, CleanOutputCircuit& output, const double* grid, double* out,
                              int count, CleanSolveBuild build) noexcept
{
    InlineLaws inputLaws[2], outputLaws[2];
    const bool inlineLaws = input.tubeA != nullptr && input.tubeB != nullptr && output.tubeA != nullptr &&
                            output.tubeB != nullptr && inputLaws[0].read (*input.tubeA) &&
                            inputLaws[1].read (*input.tubeB) && outputLaws[0].read (*output.tubeA) &&
                            outputLaws[1].read (*output.tubeB);
    if (!inlineLaws)
        return solveCleanInputBlock (input, grid, out, count) + solveCleanOutputBlock (output, out, out, count);
    if (build == CleanSolveBuild::automatic || !cleanSolveBuildRuns (build))
        build = processorBuild;
    return build == CleanSolveBuild::avx512 ? solveBothAvx512 (input, output, inputLaws, outputLaws, grid, out, count)
           : build == CleanSolveBuild::avx  ? solveBothAvx (input, output, inputLaws, outputLaws, grid, out, count)
                                            : solveBoth (input, output, inputLaws, outputLaws, grid, out, count);
}
} // namespace VantorLib
